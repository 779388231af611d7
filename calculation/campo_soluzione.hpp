#pragma once

// One mesh solved: Laplace's equation for the potential with the copper at 1 V, assembled from
// biquadratic elements and solved by a sparse LDL' factorisation; the capacitance from the
// field's energy, which over-estimates it (the discrete potential minimises the energy).

#include "campo_geometria.hpp"
#include "campo_maglia.hpp"

namespace morvessa::campo {

struct Capacita {
    double C = 0;  // per length of one strip, in units of eps0
    double C0 = 0; // the same in air
    int Incognite = 0;
};

// sinistraZero: x = 0 at 0 V (a pair's odd mode); else a symmetry plane.
Capacita RisolviMaglia(const Dominio &dominio, const Maglia &maglia, bool sinistraZero);

} // namespace morvessa::campo
