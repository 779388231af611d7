#pragma once

// The mesh: a tensor product of graded lines that holds every interface and copper edge, cut
// into quadrilaterals, each a nine-node (biquadratic) element on its own bilinear map.

#include "campo_geometria.hpp"

#include <vector>

namespace morvessa::campo {

// How fine a mesh is: far from the copper, each element is about kappa times its distance
// from the nearest singular line.
struct Finezza {
    double kappa = 0.5;
};

// Points from a to b (both included, through every fisso) spaced as finezza says, toward the
// given singular points.
std::vector<double> GrigliaGraduata(const std::vector<double> &fissi,
                                    const std::vector<double> &singolari, const Finezza &finezza);

struct Maglia {
    // Element corners: column i runs from (basso[i], y0) to (alto[i], y1) across the copper
    // layer y0 ... y1 and is vertical outside it.
    std::vector<double> basso, alto, y;
    double y0 = 0, y1 = 0;
    // The copper as element indices: columns rameSinistra ... rameDestra, rows rameSotto ...
    // rameSopra of the corner lattice.
    int rameSinistra = 0, rameDestra = 0, rameSotto = 0, rameSopra = 0;

    int ElementiX() const { return static_cast<int>(basso.size()) - 1; }
    int ElementiY() const { return static_cast<int>(y.size()) - 1; }
    // Nodes of the nine-node lattice: 2 n + 1 along each side.
    int NodiX() const { return 2 * ElementiX() + 1; }
    int NodiY() const { return 2 * ElementiY() + 1; }
    double NodoY(int J) const;
    double NodoX(int I, int J) const;
};

Maglia CostruisciMaglia(const Dominio &dominio, const Finezza &finezza);

} // namespace morvessa::campo
