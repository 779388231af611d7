#pragma once

// One mesh solved: Laplace's equation for the potential with the copper at 1 V, assembled from
// biquadratic elements and solved by a sparse LDL' factorisation; the capacitance from the
// field's energy, which over-estimates it (the discrete potential minimises the energy).

#include "campo_geometria.hpp"
#include "campo_maglia.hpp"

#include <vector>

namespace morvessa::campo {

struct Capacita {
    double C = 0;  // per length of one strip, in units of eps0
    double C0 = 0; // the same in air
    int Incognite = 0;
};

// sinistraZero: x = 0 at 0 V (a pair's odd mode); else a symmetry plane. With potenziale, also
// the potential with the dielectrics at every node of the nine-node lattice (NodiX() NodiY(),
// row by row), 1 inside the copper and the elements' centres recovered from their condensation.
Capacita RisolviMaglia(const Dominio &dominio, const Maglia &maglia, bool sinistraZero,
                       std::vector<double> *potenziale = nullptr);

} // namespace morvessa::campo
