#pragma once

// The field solver's sections as the tests and the benchmark write them: a strip from the few
// inputs a case names, then made a pair or given a mask.

#include "campo.hpp"

namespace morvessa::prove {

inline campo::Sezione Sez(campo::Geometria g, double w, double h, double er, double t = 0) {
    campo::Sezione s;
    s.geometria = g;
    s.w = w;
    s.h = h;
    s.er = er;
    s.t = t;
    return s;
}

inline campo::Sezione Coppia(campo::Sezione s, double gap) {
    s.coppia = true;
    s.s = gap;
    return s;
}

// A common solder mask: 20 µm of er 3.5.
inline campo::Sezione ConMaschera(campo::Sezione s) {
    s.maschera = 0.02;
    s.erMaschera = 3.5;
    return s;
}

} // namespace morvessa::prove
