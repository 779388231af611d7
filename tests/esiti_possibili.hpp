#pragma once

// The outcomes each path may give, written down apart from the code that gives them, for the
// tests and the fuzzer that check that nothing else comes out.

#include "esiti.hpp"

#include <algorithm>
#include <array>

namespace morvessa::prove {

// What "Calcola" can refuse: the fields, then the line.
inline constexpr std::array EsitiCalcolo = {
    Esito::WVuoto,        Esito::WCarattere,     Esito::HVuoto,          Esito::HCarattere,
    Esito::ErVuoto,       Esito::ErCarattere,    Esito::FuoriIntervallo, Esito::WTroppoGrande,
    Esito::HTroppoGrande, Esito::ErTroppoGrande, Esito::HZero,           Esito::EpsEffNonPositiva,
};

// What the inverse can refuse: its fields, then what only the inverse can.
inline constexpr std::array EsitiSintesi = {
    Esito::ZcVuoto,
    Esito::ZcCarattere,
    Esito::HVuoto,
    Esito::HCarattere,
    Esito::ErVuoto,
    Esito::ErCarattere,
    Esito::ZcTroppoGrande,
    Esito::HTroppoGrande,
    Esito::ErTroppoGrande,
    Esito::HZero,
    Esito::EpsEffNonPositiva,
    Esito::HTroppoGrandePerSintesi,
    Esito::NessunaLarghezza,
    Esito::ZcNonMonotona,
    Esito::ZcFuoriPortata,
    Esito::ZcIrraggiungibile,
};

template <typename Elenco> bool Tra(const Elenco &elenco, Esito esito) {
    return std::find(elenco.begin(), elenco.end(), esito) != elenco.end();
}

} // namespace morvessa::prove
