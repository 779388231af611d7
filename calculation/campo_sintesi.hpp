#pragma once

// A dimension for a target impedance on the field solver, on the 0.001 mm grid, by bisection:
// the width whose solved Zc (a pair's Zdiff) lies nearest the target, since it falls with w,
// and a pair's gap whose solved Zdiff lies nearest the target, since it rises with s.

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
    int Risoluzioni = 0;               // sections solved on the way
};

// Widths (gaps), in thousandths of a mm, to keep the search within besides the solver's own
// limits (a caller that shows other figures for the same width keeps to where they exist).
struct Griglia {
    std::int64_t minimo = 1;
    std::int64_t massimo = std::numeric_limits<std::int64_t>::max();
};

// The section's w is not read: every other input is. Lengths in mm.
LarghezzaCampo TrovaLarghezzaCampo(double obiettivo, const Sezione &sezione,
                                   const Griglia &griglia = {}, const Opzioni &opzioni = {});

// The widest gap searched, over h: there a pair has all but stopped coupling, its Zdiff within
// about 0.5 % of twice one strip's Zc (a microstrip's coupling fades as a power of h / s, a
// stripline's exponentially, on the planes' spacing). Past it a grid step changes Zdiff by far
// less than the solver's own error, and the order the bisection relies on is not there.
inline constexpr double DistanzaMassimaMicrostriscia = 10;
inline constexpr double DistanzaMassimaStripline = 3;

struct DistanzaCampo {
    EsitoCampo esito = EsitoCampo::Ok; // the solver's own refusal, at the narrowest gap it takes
    bool fuoriPortata = false;         // the target lies outside minima ... massima
    double minima = 0, massima = 0;    // the reachable Zdiff: at the narrowest and widest grid s
    std::int64_t millesimi = 0;        // the gap found, in thousandths of a mm
    std::string TestoS;                // the same as a field text, "0.127"
    int Risoluzioni = 0;               // sections solved on the way
};

// The gap of a pair of the section's w (the section is taken as a pair whatever it says) whose
// Zdiff is nearest the target, from the narrowest grid gap the solver takes up to
// DistanzaMassimaMicrostriscia h (a stripline: DistanzaMassimaStripline h). On a tie, as for the
// width, the larger: the wider gap. The section's s is not read. Lengths in mm.
DistanzaCampo TrovaDistanzaCampo(double obiettivo, const Sezione &sezione,
                                 const Griglia &griglia = {}, const Opzioni &opzioni = {});

// A grid width as a field text: 3025 is "3.025".
std::string TestoMillesimi(std::int64_t millesimi);

} // namespace morvessa::campo
