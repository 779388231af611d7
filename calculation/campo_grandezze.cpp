#include "campo_grandezze.hpp"

#include <algorithm>

namespace morvessa::campo {

// The error of a figure: Zc's relative estimate, or for kv = eps_eff^(-1/2) half of eps_eff's;
// a pair's Zdiff and Zcomm carry their mode's.

Stima ZcCampoDi(const Risultato &r) {
    return {r.singolo.Zc, r.singolo.Zc * r.singolo.ErroreZc};
}

Stima EpsEffCampoDi(const Risultato &r) {
    return {r.singolo.EpsEff, r.singolo.EpsEff * r.singolo.ErroreEpsEff};
}

Stima KvCampoDi(const Risultato &r) {
    return {r.singolo.kv, r.singolo.kv * r.singolo.ErroreEpsEff / 2};
}

// Only the modes solved have an error: one strip's, or a pair's two.
Stima ErroreCampoDi(const Risultato &r) {
    return {100 * std::max({r.singolo.ErroreZc, r.dispari.ErroreZc, r.pari.ErroreZc}), 0};
}

// Per metre first, then scaled: H/m is 1e6 nH/mm, F/m 1e9 pF/mm. L comes from the air line's
// capacitance, C from the line's own; eps_eff's error, the sum of both, bounds each.
Stima InduttanzaCampoDi(const Risultato &r) {
    return {r.singolo.L * 1e6, r.singolo.L * 1e6 * r.singolo.ErroreEpsEff};
}

Stima CapacitaCampoDi(const Risultato &r) {
    return {r.singolo.C * 1e9, r.singolo.C * 1e9 * r.singolo.ErroreEpsEff};
}

Stima ZoddDi(const Risultato &r) {
    return {r.dispari.Zc, r.dispari.Zc * r.dispari.ErroreZc};
}

Stima ZevenDi(const Risultato &r) {
    return {r.pari.Zc, r.pari.Zc * r.pari.ErroreZc};
}

Stima ZdiffDi(const Risultato &r) {
    return {r.Zdiff, r.Zdiff * r.dispari.ErroreZc};
}

Stima ZcommDi(const Risultato &r) {
    return {r.Zcomm, r.Zcomm * r.pari.ErroreZc};
}

} // namespace morvessa::campo
