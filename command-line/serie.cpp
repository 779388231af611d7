#include "serie.hpp"

#include "decimale.hpp"
#include "figure.hpp"
#include "flussi.hpp"
#include "righe.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace morvessa::riga {

namespace {

constexpr std::string_view Programma = "morvessa-linea: ";

// One series: its values from START to STOP (included when the steps land on it), each an
// exact decimal text; or a single field text, as it is.
class Serie {
public:
    explicit Serie(std::string_view testo) {
        const auto parti = Parti(testo);
        if (!parti) {
            singolo_ = std::string(testo);
            return;
        }
        inizio_ = *Decimale::Leggi((*parti)[0]);
        fine_ = *Decimale::Leggi((*parti)[1]);
        passo_ = *Decimale::Leggi((*parti)[2]);
    }

    void Ricomincia() {
        valore_ = inizio_;
        finita_ = false;
        testo_ = singolo_ ? *singolo_ : valore_.Testo();
    }
    bool Finita() const { return finita_; }
    const std::string &Testo() const { return testo_; }
    void Avanza() {
        if (singolo_) {
            finita_ = true;
            return;
        }
        valore_ = valore_ + passo_;
        finita_ = valore_.Confronta(fine_) > 0;
        testo_ = valore_.Testo();
    }

    // START:STOP:STEP split in three, or nothing when the text has no colon.
    static std::optional<std::array<std::string_view, 3>> Parti(std::string_view testo) {
        const auto primo = testo.find(':');
        if (primo == std::string_view::npos) {
            return std::nullopt;
        }
        const auto secondo = testo.find(':', primo + 1);
        const auto resto =
            testo.substr(secondo == std::string_view::npos ? testo.size() : secondo + 1);
        return std::array<std::string_view, 3>{
            testo.substr(0, primo), testo.substr(primo + 1, secondo - primo - 1),
            secondo == std::string_view::npos ? std::string_view{} : resto};
    }

private:
    std::optional<std::string> singolo_;
    Decimale inizio_, fine_, passo_, valore_;
    std::string testo_;
    bool finita_ = false;
};

// More values than this in one series is no sweep anyone means.
constexpr std::string_view ValoriMassimi = "1000000000";

} // namespace

EsitoSerie ControllaSerie(std::string_view testo) {
    const auto parti = Serie::Parti(testo);
    if (!parti) {
        return {};
    }
    const auto inizio = Decimale::Leggi((*parti)[0]);
    const auto fine = Decimale::Leggi((*parti)[1]);
    const auto passo = Decimale::Leggi((*parti)[2]);
    const std::string nome(testo);
    if (!inizio || !fine || !passo || (*parti)[2].find(':') != std::string_view::npos) {
        return {true, "la serie " + nome + " non è INIZIO:FINE:PASSO con tre numeri"};
    }
    if (passo->Negativo() || passo->Zero()) {
        return {true, "nella serie " + nome + " il passo deve essere maggiore di zero"};
    }
    if (fine->Confronta(*inizio) < 0) {
        return {true, "nella serie " + nome + " la fine viene prima dell'inizio"};
    }
    // Texts this long are no sweep anyone types, and the arithmetic below would grow with them.
    if (inizio->Lunghezza() > 1000 || fine->Lunghezza() > 1000 || passo->Lunghezza() > 1000) {
        return {true, "la serie " + nome + " ha numeri di più di 1000 cifre"};
    }
    // The values are floor((STOP - START) / STEP) + 1, more than the limit exactly when
    // STOP - START reaches limit * STEP: counted on the decimals, never in doubles.
    if ((*fine - *inizio).Confronta(*passo * *Decimale::Leggi(ValoriMassimi)) >= 0) {
        return {true, "la serie " + nome + " ha più di un miliardo di valori"};
    }
    return {true, {}};
}

int UnCalcolo(Formato formato, const Modo &modo, const std::array<std::string_view, 3> &numeri) {
    Scrittore scrittore(formato, modo);
    Uscita uscita;
    const bool serie = std::any_of(numeri.begin(), numeri.end(),
                                   [](std::string_view n) { return Serie::Parti(n).has_value(); });
    if (formato == Formato::Persona && !serie) {
        Figure figure;
        Calcola(figure, modo, numeri[0], numeri[1], numeri[2]);
        if (!figure.Buone()) {
            ScriviErrore(std::string(Programma) + std::string(CodiceDi(figure)) + ": " +
                         Messaggio(figure, "."));
            return StatoMessaggio;
        }
        scrittore.Persona(uscita, figure);
        if (!uscita.Svuota()) {
            return ErroreDiScrittura(uscita.Errore());
        }
        // A note beside the figures, as a message is told.
        if (figure.Nota()) {
            ScriviErrore(std::string(Programma) + std::string(CodiceDi(figure)) + ": " +
                         Messaggio(figure, "."));
            return StatoMessaggio;
        }
        return StatoBuono;
    }

    // One row for each combination, streamed: w outermost, then h, then er.
    std::array<Serie, 3> valori{Serie(numeri[0]), Serie(numeri[1]), Serie(numeri[2])};
    std::vector<Campo> campi(3);
    bool messaggi = false;
    scrittore.Intestazione(uscita);
    for (valori[0].Ricomincia(); !valori[0].Finita(); valori[0].Avanza()) {
        for (valori[1].Ricomincia(); !valori[1].Finita(); valori[1].Avanza()) {
            for (valori[2].Ricomincia(); !valori[2].Finita(); valori[2].Avanza()) {
                bool testo = true;
                for (std::size_t k = 0; k < 3; ++k) {
                    campi[k].grezzo = campi[k].dentro = valori[k].Testo();
                    testo = testo && Utf8Valido(valori[k].Testo());
                }
                Figure figure;
                Calcola(figure, modo, valori[0].Testo(), valori[1].Testo(), valori[2].Testo());
                messaggi = messaggi || !figure.Buone() || figure.Nota();
                scrittore.RigaDiCampi(uscita, campi, std::nullopt, false, !testo, figure);
                if (uscita.Piena() && !uscita.Svuota()) {
                    return ErroreDiScrittura(uscita.Errore());
                }
            }
        }
    }
    if (!uscita.Svuota()) {
        return ErroreDiScrittura(uscita.Errore());
    }
    return messaggi ? StatoMessaggio : StatoBuono;
}

} // namespace morvessa::riga
