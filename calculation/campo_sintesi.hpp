#pragma once

// The width for a target impedance on the field solver: on the 0.001 mm grid, the width whose
// solved Zc (a pair's Zdiff) lies nearest the target, by bisection, since it falls with w.

#include "campo.hpp"

#include <cstdint>
#include <limits>
#include <string>

namespace morvessa::campo {

struct LarghezzaCampo {
    EsitoCampo esito = EsitoCampo::Ok; // the solver's own refusal, at the widest strip it takes
    bool fuoriPortata = false;         // the target lies outside minima ... massima
    double minima = 0, massima = 0;    // the reachable range: at the widest and narrowest grid w
    std::int64_t millesimi = 0;        // the width found, in thousandths of a mm
    std::string TestoW;                // the same as a field text, "3.025"
};

// Widths, in thousandths of a mm, to keep the search within besides the solver's own limits
// (a caller that shows other figures for the same width keeps to where they exist).
struct Griglia {
    std::int64_t minimo = 1;
    std::int64_t massimo = std::numeric_limits<std::int64_t>::max();
};

// The section's w is not read: every other input is. Lengths in mm.
LarghezzaCampo TrovaLarghezzaCampo(double obiettivo, const Sezione &sezione,
                                   const Griglia &griglia = {}, const Opzioni &opzioni = {});

// A grid width as a field text: 3025 is "3.025".
std::string TestoMillesimi(std::int64_t millesimi);

} // namespace morvessa::campo
