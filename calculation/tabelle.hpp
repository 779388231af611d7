#pragma once

#include <array>

// The measured tables of the line model over 37 grid points of w/h.
namespace morvessa::tabelle {

inline constexpr int Punti = 37;

// Interval bounds, written as decimals so that each is the double nearest to the grid value
// (0.1 + 0.05 * i would be one ulp high at 0.15, 0.3, 0.45, 0.7 and 0.95).
inline constexpr std::array<double, Punti> Limiti = {
    0.1,  0.15, 0.2,  0.25, 0.3,  0.35, 0.4, 0.45, 0.5, 0.55, 0.6, 0.65, 0.7,
    0.75, 0.8,  0.85, 0.9,  0.95, 1,    1.5, 2,    2.5, 3,    3.5, 4,    4.5,
    5,    5.5,  6,    6.5,  7,    7.5,  8,   8.5,  9,   9.5,  10,
};

// Impedance of the strip with air as dielectric, in ohms.
inline constexpr std::array<double, Punti> ZcInAria = {
    260, 235, 220, 205, 198, 187, 180, 173, 168, 160, 156, 150, 147, 140, 138, 135, 132, 128, 126,
    105, 88,  78,  70,  62,  58,  50,  48,  42,  41,  40,  38,  35,  32,  31,  30,  29,  28,
};

// Share of the board's permittivity that the wave sees.
inline constexpr std::array<double, Punti> FattoreRiempimento = {
    0.55,  0.56,  0.57, 0.575, 0.58,  0.59, 0.595, 0.598, 0.599, 0.6,   0.601, 0.603, 0.605,
    0.608, 0.61,  0.63, 0.635, 0.638, 0.64, 0.66,  0.68,  0.72,  0.74,  0.75,  0.76,  0.77,
    0.78,  0.785, 0.8,  0.805, 0.81,  0.82, 0.83,  0.835, 0.84,  0.845, 0.85,
};

} // namespace morvessa::tabelle
