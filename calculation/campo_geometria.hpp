#pragma once

// A cross-section turned into what the mesh is built from: the half of it right of the
// symmetry plane x = 0, lengths in units of h, the lines every interface and copper edge lies
// on, and which dielectric fills each point.

#include "campo.hpp"

#include <vector>

namespace morvessa::campo {

// A mesh column: straight and vertical below and above the copper layer, a straight segment
// from x = basso to x = alto across it, so that a trapezoid's flank is a mesh line.
struct Colonna {
    double basso = 0;
    double alto = 0;
    bool singolare = false; // the field is singular on it: the mesh is graded toward it
};

struct Riga {
    double y = 0;
    bool singolare = false;
};

enum Materiale : int { Aria = 0, Scheda = 1, Maschera = 2, NumeroMateriali = 3 };

struct Dominio {
    std::vector<Colonna> colonne; // from x = 0 to the far side, increasing at both ends
    std::vector<Riga> righe;      // from y = 0 (a ground plane) to the top
    // The copper of the one strip in this half: between columns rameSinistra and rameDestra
    // (indices into colonne) and rows rameSotto and rameSopra (equal for t = 0).
    int rameSinistra = 0, rameDestra = 0, rameSotto = 0, rameSopra = 0;
    bool sopraSimmetria = false; // the top side is a symmetry plane; else at 0 V
    // Capacitance per length of one strip = fattore * the energy u'Ku of this part at 1 V.
    double fattore = 2;
    double eps[NumeroMateriali] = {1, 1, 1};

    // What makes up the section, for the dielectric test.
    Geometria geometria = Geometria::Microstriscia;
    bool coppia = false;
    double xb0 = 0, xb1 = 0, xt0 = 0, xt1 = 0; // copper bottom and top, left and right
    double y0 = 1, y1 = 1;                     // copper layer
    double m = 0;                              // mask thickness
    bool fessuraPiena = false;                 // a pair's gap filled by the mask
};

// The section (already checked) as its half domain. For a pair, the same domain serves both
// modes: only the condition on x = 0 changes.
Dominio CostruisciDominio(const Sezione &sezione);

// The dielectric at a point of the domain outside the copper.
Materiale MaterialeIn(const Dominio &dominio, double x, double y);

} // namespace morvessa::campo
