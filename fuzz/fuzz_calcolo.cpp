// Any bytes, cut at newlines into w, h, er and the decimal separator, must give exactly one
// of the outcomes that "Calcola" can give, worded by the message table, or two well-formed
// result texts. Read as Zc, h, er, the inverse must give one of its own outcomes or a width that
// the window confirms to the last digit.
#include "calcolo.hpp"
#include "esiti.hpp"
#include "esiti_possibili.hpp"
#include "sintesi.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void Verifica(bool condizione) {
    if (!condizione) {
        std::abort();
    }
}

bool SoloCifre(std::string_view testo) {
    return std::all_of(testo.begin(), testo.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// At least one integer digit, the separator, then exactly `decimali` digits.
bool RisultatoBenFormato(std::string_view testo, std::string_view separatore,
                         std::size_t decimali) {
    if (testo.size() < 1 + separatore.size() + decimali) {
        return false;
    }
    const auto intere = testo.substr(0, testo.size() - separatore.size() - decimali);
    const auto sep = testo.substr(intere.size(), separatore.size());
    const auto dopo = testo.substr(testo.size() - decimali);
    return SoloCifre(intere) && sep == separatore && SoloCifre(dopo);
}

using morvessa::Esito;

using morvessa::prove::EsitiCalcolo;
using morvessa::prove::EsitiSintesi;
using morvessa::prove::Tra;

std::string_view Taglia(std::string_view &resto) {
    const auto a_capo = resto.find('\n');
    const auto pezzo = resto.substr(0, a_capo);
    resto = a_capo == std::string_view::npos ? std::string_view{} : resto.substr(a_capo + 1);
    return pezzo;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *dati, std::size_t dimensione) {
    std::string_view resto(reinterpret_cast<const char *>(dati), dimensione);
    const auto w = Taglia(resto);
    const auto h = Taglia(resto);
    const auto er = Taglia(resto);
    const auto separatore = resto.empty() ? std::string_view(".") : resto;

    const auto esito = morvessa::CalcolaZcKv(w, h, er, separatore);
    if (esito.esito != Esito::Ok) {
        Verifica(esito.TestoZc.empty() && esito.TestoKv.empty());
        Verifica(Tra(EsitiCalcolo, esito.esito) && !morvessa::Frase(esito.esito).empty());
    } else {
        Verifica(RisultatoBenFormato(esito.TestoZc, separatore, 2));
        Verifica(RisultatoBenFormato(esito.TestoKv, separatore, 3));
    }

    const auto sintesi = morvessa::CalcolaLarghezza(w, h, er, separatore);
    Verifica(sintesi.Valutazioni <= 64);
    if (sintesi.esito != Esito::Ok) {
        Verifica(sintesi.TestoW.empty() && sintesi.TestoZc.empty() && sintesi.TestoKv.empty());
        Verifica(Tra(EsitiSintesi, sintesi.esito) && !morvessa::Frase(sintesi.esito).empty());
        // A range that can be reached names its two ends, the lower first.
        Verifica(sintesi.esito != Esito::ZcFuoriPortata || sintesi.ZcMinima <= sintesi.ZcMassima);
    } else {
        const auto conferma = morvessa::CalcolaZcKv(sintesi.TestoW, h, er, separatore);
        Verifica(conferma.esito == Esito::Ok && conferma.TestoZc == sintesi.TestoZc &&
                 conferma.TestoKv == sintesi.TestoKv);
    }
    return 0;
}
