#pragma once

// The zero-thickness stripline and edge-coupled stripline pair by conformal mapping (Cohn), with
// the complete elliptic integral of the first kind from the arithmetic-geometric mean: the exact
// answers the field solver is checked against.

#include <cmath>
#include <numbers>

namespace morvessa::riferimento {

// The arithmetic-geometric mean of a and b, to the last bit.
inline double MediaAritmeticoGeometrica(double a, double b) {
    for (int i = 0; i < 64 && a != b; ++i) {
        const double m = (a + b) / 2;
        b = std::sqrt(a * b);
        a = m;
    }
    return a;
}

// K(k) / K(k') from k and its complement k' = sqrt(1 - k^2), each given directly so that
// neither loses digits near 1: K(k) = pi / (2 AGM(1, k')).
inline double RapportoK(double k, double kComplementare) {
    return MediaAritmeticoGeometrica(1, k) / MediaAritmeticoGeometrica(1, kComplementare);
}

inline constexpr double Eta0Stripline = 376.730313668; // impedance of free space, ohms

// One strip of width w midway between planes b apart, in a dielectric er:
// Z = eta0 / (4 sqrt(er)) K(k) / K(k'), k = sech(pi w / 2b).
inline double ZcStripline(double w, double b, double er) {
    const double a = std::numbers::pi * w / (2 * b);
    return Eta0Stripline / (4 * std::sqrt(er)) * RapportoK(1 / std::cosh(a), std::tanh(a));
}

// A pair of such strips with edge-to-edge gap s: each strip's odd- and even-mode impedance,
// Z = eta0 / (4 sqrt(er)) K(k') / K(k), k_e = tanh(pi w / 2b) tanh(pi (w + s) / 2b),
// k_o = tanh(pi w / 2b) coth(pi (w + s) / 2b).
inline double ZcCoppiaStripline(double w, double s, double b, double er, bool dispari) {
    const double a = std::tanh(std::numbers::pi * w / (2 * b));
    const double c = std::tanh(std::numbers::pi * (w + s) / (2 * b));
    const double k = dispari ? a / c : a * c;
    return Eta0Stripline / (4 * std::sqrt(er)) * RapportoK(std::sqrt((1 - k) * (1 + k)), k);
}

} // namespace morvessa::riferimento
