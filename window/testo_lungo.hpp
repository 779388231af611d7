#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace morvessa::finestra {

// A one-line field's text as its keys edit it, with no toolkit: UTF-16, as Qt counts, so that
// positions are Qt's. The cursor and the anchor make the selection, as in Qt's field.
struct Punti {
    int cursore = 0, ancora = 0;
    int Inizio() const { return cursore < ancora ? cursore : ancora; }
    int Fine() const { return cursore < ancora ? ancora : cursore; }
    bool operator==(const Punti &) const = default;
};
struct Stato {
    std::u16string testo;
    Punti punti;
};

// Where a key takes the cursor: the start or end, a character (a surrogate pair is one), a word
// as Qt's field finds it, or all.
enum class Moto { Inizio, Fine, Sinistra, Destra, ParolaPrima, ParolaDopo, Tutto };

// A position that does not split a surrogate pair.
int Intero(std::u16string_view testo, int i);

// The one history of whole states, short and long texts alike: undo walks through real states
// only; past `memoria` bytes the oldest states go whole. Typing and deleting one character at a
// time merge into one step.
class TestoLungo {
public:
    enum class Modo { Altro, Scrive, Cancella };
    // What the last edit changed: `tolto` went from `da`, and `messi` characters came there.
    struct Cambio {
        int da = 0;
        std::u16string tolto;
        int messi = 0;
    };
    static constexpr std::size_t Memoria = std::size_t(256) << 20;

    explicit TestoLungo(std::size_t memoria = Memoria) : memoria_(memoria) { Ricomincia({}); }

    const Stato &Ora() const { return storia_[ora_]; }
    std::u16string_view Testo() const { return storia_[ora_].testo; }
    int Lunghezza() const { return static_cast<int>(storia_[ora_].testo.size()); }
    bool PuoiAnnullare() const { return ora_ > 0; }
    bool PuoiRipetere() const { return ora_ + 1 < storia_.size(); }

    void Ricomincia(std::u16string testo); // the cursor at its end, the history anew
    void Svuota();                         // and gives back what the history held
    // A new state as a step, or as the last step's continuation, whose change is told elsewhere.
    void Registra(Stato stato, Modo modo);
    // The cursor and the anchor elsewhere: with fine, a move that ends the step typing builds.
    void Punta(Punti punti, bool fine = true);
    bool Muovi(Moto moto, bool estendi); // with estendi (Shift) the anchor stays
    // The selection's place taken by testo, as one step (typing over none merges); false when
    // nothing changed.
    bool Metti(std::u16string_view testo, Modo modo = Modo::Altro) {
        return Cambia(Ora().punti, testo, modo);
    }
    void Scrivi(std::u16string_view testo) {
        Metti(testo, Ora().punti.cursore == Ora().punti.ancora ? Modo::Scrive : Modo::Altro);
    }
    // What a deleting key takes: from the cursor to where the same move would go, or the
    // selection if any, except for the keys to the end and the whole line.
    bool Taglia(Moto moto);
    bool Annulla() { return Vai(-1); }
    bool Ripeti() { return Vai(1); }
    // The change since the last call, once.
    Cambio PrendiCambio() { return std::exchange(cambio_, {}); }

private:
    bool Cambia(Punti via, std::u16string_view testo, Modo modo);
    bool Vai(int passo);                        // a state back or on, if there is one
    void Differenza(std::u16string_view prima); // the change from prima to the text now

    std::vector<Stato> storia_;
    std::size_t ora_ = 0, memoria_;
    Modo ultimo_ = Modo::Altro;
    Cambio cambio_;
};

} // namespace morvessa::finestra
