#pragma once

#include "esiti.hpp"
#include "linea.hpp"

#include <string>
#include <string_view>

namespace morvessa {

// Thickest board the inverse works for: up to it, one step of 0.001 mm in w always moves Zc by
// far more than the rounding of a double, and the grid fits 2^53 comfortably.
inline constexpr double SpessoreMassimoSintesi = 1e6;

// The inverse before anything but the width is written.
struct EsitoLarghezza {
    Esito esito = Esito::Ok;
    std::string TestoW; // a field text: always with the point, ready to be typed into w
    Linea Valori{};     // what "Calcola" works out for TestoW, h and er
    // With ZcFuoriPortata: the lowest and highest Zc with two decimals that can be reached,
    // each the double of its two-decimal text.
    double ZcMinima = 0;
    double ZcMassima = 0;
    int Valutazioni = 0; // how often the line model was asked, for the tests of the bound
};

// The width on a 0.001 mm grid whose Zc, as CalcolaZcKv works it out from the written width,
// lies nearest the target; on a tie the wider strip (the larger |w|: with a negative h the
// width is negative, as the window accepts it). Fields are checked in the order Zc, h, er
// with the window's rules.
EsitoLarghezza TrovaLarghezza(std::string_view zc, std::string_view h, std::string_view er);

// Outcome of the inverse as the page shows it: the outcome, and when it is Ok the width and
// the two results that the window shows for it (else all three empty). With ZcFuoriPortata the
// reachable range, for the surface's sentence (FraseCompleta).
struct EsitoSintesi {
    Esito esito = Esito::Ok;
    std::string TestoW;
    std::string TestoZc;
    std::string TestoKv;
    double ZcMinima = 0;
    double ZcMassima = 0;
    int Valutazioni = 0;
};

// TrovaLarghezza with the results written with the given separator. The Zc and kv texts are
// CalcolaZcKv's for (TestoW, h, er).
EsitoSintesi CalcolaLarghezza(std::string_view zc, std::string_view h, std::string_view er,
                              std::string_view separatoreDecimale = ".");

} // namespace morvessa
