#pragma once

// The solved potential drawn as lines: the strip at 1 V and the ground at 0 (a pair in its odd
// mode, its strips at +1 V and -1 V), its equipotentials traced over the whole section.

#include "campo.hpp"
#include "campo_geometria.hpp"
#include "campo_maglia.hpp"

#include <span>
#include <vector>

namespace morvessa::campo {

// One mesh's potential over the half domain, with what places it in the section.
struct Potenziale {
    Dominio dominio;
    Maglia maglia;
    std::vector<double> valori; // at the nodes of the nine-node lattice, row by row
    double h = 1;               // the section's unit: lengths below are in it
    bool dispari = false;       // a pair: the left half at minus the right's potential
};

// The section (already checked) solved once on the mesh of the given fineness.
Potenziale RisolviPotenziale(const Sezione &sezione, const Finezza &finezza);

// The potential at (x, y), x from the middle of the section, y from the (lower) ground plane,
// both in the section's unit; 1 (a pair: +1 or -1) on and inside the copper, NaN outside the
// solved domain.
double ValoreIn(const Potenziale &potenziale, double x, double y);

struct Equipotenziale {
    double livello = 0;        // the potential of the line, as a fraction of the strip's
    std::vector<double> punti; // x0, y0, x1, y1, ... in the section's unit, as ValoreIn takes them
};

// The lines at each level (0 < livello < 1) over the part of the section a drawing shows (a few
// h around the copper), mirrored into every half the symmetry leaves out; for a pair, the odd
// mode's lines at +livello and -livello, both given as livello. Nothing for a section that
// Controlla refuses.
std::vector<Equipotenziale> Equipotenziali(const Sezione &sezione, std::span<const double> livelli);

} // namespace morvessa::campo
