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

// The quadratic shape function a (nodes -1, 0, 1 for a = 0, 1, 2) at s of [-1, 1].
double Forma(int a, double s);

// sinistraZero: x = 0 at 0 V (a pair's odd mode); else a symmetry plane. With potenziale, also
// the potential with the dielectrics at every node of the nine-node lattice (NodiX() NodiY(),
// row by row), 1 inside the copper and the elements' centres recovered from their condensation.
Capacita RisolviMaglia(const Dominio &dominio, const Maglia &maglia, bool sinistraZero,
                       std::vector<double> *potenziale = nullptr);

// A pair's two modes on one mesh. The odd mode's system is the even one's without the unknowns
// on x = 0, which the numbering puts last: the even mode's factorisation holds the odd one's as
// its leading block, and both come from it, the same to the last bit as solved apart.
struct DueModi {
    Capacita pari, dispari;
};
DueModi RisolviModi(const Dominio &dominio, const Maglia &maglia);

} // namespace morvessa::campo
