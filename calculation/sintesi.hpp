#pragma once

#include <string>
#include <string_view>

namespace morvessa {

// Outcome of the inverse calculation: either Messaggio, or the width and the two results that
// the window shows for it.
struct EsitoSintesi {
    std::string Messaggio;
    std::string TestoW; // a field text: always with the point, ready to be typed into w
    std::string TestoZc;
    std::string TestoKv;
    int Valutazioni = 0; // how often the line model was asked, for the tests of the bound
};

// Thickest board the inverse works for: up to it, one step of 0.001 mm in w always moves Zc by
// far more than the rounding of a double, and the grid fits 2^53 comfortably.
inline constexpr double SpessoreMassimoSintesi = 1e6;

// The width on a 0.001 mm grid whose Zc, as CalcolaZcKv works it out from the written width,
// lies nearest the target; on a tie the wider strip (the larger |w|: with a negative h the
// width is negative, as the window accepts it). Fields are checked in the order Zc, h, er
// with the window's rules. The Zc and kv texts are CalcolaZcKv's for (TestoW, h, er).
EsitoSintesi CalcolaLarghezza(std::string_view zc, std::string_view h, std::string_view er,
                              std::string_view separatoreDecimale = ".");

} // namespace morvessa
