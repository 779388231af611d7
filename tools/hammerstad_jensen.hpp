#pragma once

// The Hammerstad-Jensen (1980) closed form for a microstrip of zero thickness: the yardstick
// against which the program's measured tables are checked and charted.

#include <cmath>
#include <numbers>

namespace morvessa::riferimento {

inline constexpr double Eta0 = 376.730313668; // impedance of free space, ohms

// Impedance with air as dielectric, for u = w/h.
inline double ZcInAria(double u) {
    const double f = 6 + (2 * std::numbers::pi - 6) * std::exp(-std::pow(30.666 / u, 0.7528));
    return Eta0 / (2 * std::numbers::pi) * std::log(f / u + std::sqrt(1 + std::pow(2 / u, 2)));
}

inline double EpsEff(double u, double er) {
    const double u4 = std::pow(u, 4);
    const double a = 1 + std::log((u4 + std::pow(u / 52, 2)) / (u4 + 0.432)) / 49 +
                     std::log(1 + std::pow(u / 18.1, 3)) / 18.7;
    const double b = 0.564 * std::pow((er - 0.9) / (er + 3), 0.053);
    return (er + 1) / 2 + (er - 1) / 2 * std::pow(1 + 10 / u, -a * b);
}

inline double Zc(double u, double er) {
    return ZcInAria(u) / std::sqrt(EpsEff(u, er));
}

} // namespace morvessa::riferimento
