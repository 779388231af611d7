// A field's text, cursor, anchor and history, edited as Qt's line edit edits them.
#include "testo_lungo.hpp"

#include <algorithm>
#include <array>

namespace morvessa::finestra {

namespace {

bool Alta(char16_t c) {
    return c >= 0xD800 && c < 0xDC00;
}
bool Bassa(char16_t c) {
    return c >= 0xDC00 && c < 0xE000;
}

// Unicode's white space, as Qt's QChar::isSpace takes it.
constexpr bool Spazio(char16_t c) {
    return (c >= 9 && c <= 13) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// Blanks, the punctuation Qt's field stops a word at, and everything else: found for ASCII in
// a table, since a word can be megabytes long.
int Classe(char16_t c) {
    static constexpr auto Ascii = [] {
        std::array<signed char, 128> classi{};
        for (char16_t i = 0; i < 128; ++i) {
            classi[i] = Spazio(i) ? 0 : 2;
        }
        // This runs after the blanks and overwrites class 2. The underscore is not listed, so
        // "foo_bar" is one word.
        for (char p : std::string_view(".,?!@#$:;-<>[](){}=/+%&^*'\"`~|\\")) {
            classi[static_cast<unsigned char>(p)] = 1;
        }
        return classi;
    }();
    return c < 128 ? Ascii[c] : Spazio(c) ? 0 : 2;
}

int Quanti(std::u16string_view testo) {
    return static_cast<int>(testo.size());
}

// Where Qt's field moves or deletes a word to: back past the blanks and then a run of
// punctuation or of other characters; on past such a run and then the blanks.
int Parola(std::u16string_view testo, int i, int verso) {
    const int n = Quanti(testo);
    const auto salta = [&](int classe) {
        while (verso < 0 ? i > 0 && Classe(testo[i - 1]) == classe
                         : i < n && Classe(testo[i]) == classe) {
            i += verso;
        }
    };
    // Blanks go first on the way back and last on the way on. In "ab, cd", going back from 6 stops
    // at 4, then at 2; going on from 0 stops at 2, then at 4.
    if (verso < 0) {
        salta(0);
    }
    // Skipping blanks may have reached the start, where there is no character left to classify.
    if (verso < 0 ? i > 0 : i < n) {
        salta(Classe(testo[verso < 0 ? i - 1 : i]));
    }
    if (verso > 0) {
        salta(0);
    }
    return i;
}

} // namespace

int Intero(std::u16string_view testo, int i) {
    return i > 0 && i < Quanti(testo) && Bassa(testo[i]) ? i - 1 : i;
}

namespace {

// Where a key leaves the cursor and the anchor, with estendi the anchor staying.
Punti Muovi(std::u16string_view testo, Punti punti, Moto moto, bool estendi) {
    const int c = punti.cursore, n = Quanti(testo);
    if (moto == Moto::Tutto) {
        return {n, 0};
    }
    // Without Shift, over a selection, Left and Right go to its start and its end.
    const bool ai = punti.cursore != punti.ancora && !estendi;
    // Left steps back one unit and Intero one more if that lands inside a pair; Right steps over
    // both halves at once. Word moves start from the cursor even when there is a selection.
    const int meta = moto == Moto::Inizio ? 0
                     : moto == Moto::Fine ? n
                     : moto == Moto::Sinistra
                         ? (ai ? punti.Inizio() : Intero(testo, std::max(0, c - 1)))
                     : moto == Moto::Destra
                         ? (ai ? punti.Fine() : std::min(n, c + (c < n && Alta(testo[c]) ? 2 : 1)))
                         : Parola(testo, c, moto == Moto::ParolaPrima ? -1 : 1);
    return {meta, estendi ? punti.ancora : meta};
}

// The range a deleting key removes; its ends may come in either order, since Cambia reads them
// through Inizio and Fine.
Punti Tolto(std::u16string_view testo, Punti punti, Moto moto) {
    if (punti.cursore != punti.ancora && moto != Moto::Fine && moto != Moto::Tutto) {
        return punti;
    }
    const int c = punti.cursore;
    // Cursor and anchor are both passed as c, so that Left and Right move by a character instead
    // of collapsing a selection. At the text's edge the range is empty and Cambia returns false.
    return moto == Moto::Tutto ? Punti{0, Quanti(testo)}
                               : Punti{c, Muovi(testo, {c, c}, moto, false).cursore};
}

} // namespace

void TestoLungo::Ricomincia(std::u16string testo) {
    // The old text is taken out before assign destroys it, because Differenza compares it with the
    // new one. The history is empty only when the constructor calls.
    const std::u16string prima =
        storia_.empty() ? std::u16string() : std::move(storia_[ora_].testo);
    const int n = Quanti(testo);
    storia_.assign(1, Stato{std::move(testo), {n, n}});
    ora_ = 0;
    ultimo_ = Modo::Altro;
    Differenza(prima);
}

void TestoLungo::Svuota() {
    Ricomincia({});
    storia_.shrink_to_fit();
}

void TestoLungo::Registra(Stato stato, Modo modo) {
    cambio_ = {}; // told by whoever made it
    const int n = Quanti(stato.testo);
    stato.punti = {std::clamp(stato.punti.cursore, 0, n), std::clamp(stato.punti.ancora, 0, n)};
    // Merging overwrites the current state, so undo returns to the one before the run: typing a,
    // b, c into an empty field leaves "" and "abc". State 0 is never overwritten this way, as
    // nothing would remain to undo to.
    if (modo != Modo::Altro && modo == ultimo_ && ora_ > 0) {
        storia_[ora_] = std::move(stato);
    } else {
        // A new step discards the states that redo could have reached.
        storia_.resize(ora_ + 1);
        storia_.push_back(std::move(stato));
        ++ora_;
    }
    ultimo_ = modo;
    std::size_t totale = 0;
    for (const Stato &s : storia_) {
        totale += s.testo.size() * sizeof(char16_t);
    }
    // The current state is the last one here, and it stays even if it exceeds the limit alone.
    // ora_ goes down with each erased state to keep pointing at it.
    while (totale > memoria_ && ora_ > 0) {
        totale -= storia_.front().testo.size() * sizeof(char16_t);
        storia_.erase(storia_.begin());
        --ora_;
    }
}

void TestoLungo::Punta(Punti punti, bool fine) {
    const int n = Lunghezza();
    // The move is written into the current state and adds no step, so undo and redo come back to a
    // state with the cursor where it was last left.
    storia_[ora_].punti = {std::clamp(punti.cursore, 0, n), std::clamp(punti.ancora, 0, n)};
    if (fine) {
        ultimo_ = Modo::Altro;
    }
}

bool TestoLungo::Muovi(Moto moto, bool estendi) {
    // The qualified name is needed because this method hides the free function. A key that moves
    // nothing returns before Punta, so it does not end a typing step.
    const Punti punti = finestra::Muovi(Testo(), Ora().punti, moto, estendi);
    if (punti == Ora().punti) {
        return false;
    }
    Punta(punti);
    return true;
}

// Replacing 1 to 3 of "abcd" with "X" gives "aXd", the cursor at 2, and a change of "bc" removed
// at 1 with one character put in.
bool TestoLungo::Cambia(Punti via, std::u16string_view testo, Modo modo) {
    const std::u16string &ora = Ora().testo;
    const auto da = static_cast<std::size_t>(via.Inizio());
    const auto a = static_cast<std::size_t>(via.Fine());
    if (testo.empty() && da == a) {
        return false;
    }
    std::u16string nuovo;
    nuovo.reserve(ora.size() - (a - da) + testo.size());
    nuovo.append(ora, 0, da).append(testo).append(ora, a);
    const int dopo = via.Inizio() + Quanti(testo);
    // Copied before Registra, which may overwrite or move the state that ora refers to. It is
    // stored in cambio_ only afterwards, because Registra clears that field.
    Cambio cambio{via.Inizio(), ora.substr(da, a - da), Quanti(testo)};
    Registra({std::move(nuovo), {dopo, dopo}}, modo);
    cambio_ = std::move(cambio);
    return true;
}

bool TestoLungo::Taglia(Moto moto) {
    // Only single characters deleted without a selection merge into one step; Left and Right share
    // the mode, so a run may mix them.
    const bool uno = Ora().punti.cursore == Ora().punti.ancora &&
                     (moto == Moto::Sinistra || moto == Moto::Destra);
    return Cambia(Tolto(Testo(), Ora().punti, moto), {}, uno ? Modo::Cancella : Modo::Altro);
}

bool TestoLungo::Vai(int passo) {
    if (passo < 0 ? !PuoiAnnullare() : !PuoiRipetere()) {
        return false;
    }
    const std::size_t prima = ora_;
    ora_ = passo < 0 ? ora_ - 1 : ora_ + 1;
    // Typing after an undo must open a new step instead of overwriting the state just reached.
    ultimo_ = Modo::Altro;
    Differenza(storia_[prima].testo);
    return true;
}

void TestoLungo::Differenza(std::u16string_view prima) {
    const std::u16string_view dopo = Testo();
    const std::size_t m = std::min(prima.size(), dopo.size());
    std::size_t p = 0, s = 0;
    while (p < m && prima[p] == dopo[p]) {
        ++p;
    }
    // The common ending may not overlap the common beginning. From "aa" to "aaa", p is 2 and s
    // stays 0, giving one character put in at 2; without the limit s would be 2 and the count -1.
    while (s < m - p && prima[prima.size() - 1 - s] == dopo[dopo.size() - 1 - s]) {
        ++s;
    }
    cambio_ = {static_cast<int>(p), std::u16string(prima.substr(p, prima.size() - s - p)),
               static_cast<int>(dopo.size() - s - p)};
}

} // namespace morvessa::finestra
