#pragma once

#include <optional>

namespace morvessa {

struct Linea {
    double Zc;     // characteristic impedance in ohms
    double kv;     // velocity factor
    double EpsEff; // effective permittivity, as the tables give it
};

// Grid interval holding the ratio r = w/h: i for bound i <= r < bound i+1 (0 to 35), 36 for
// r == 10. Meant for 0.1 <= r <= 10; outside it the nearest end interval is returned.
int IndiceIntervallo(double r);

// Zc and kv from the tables, interpolated linearly over w/h. No result when r is not within
// 0.1 ... 10, when er is not finite, or when the effective permittivity is zero or negative.
std::optional<Linea> CalcolaLinea(double r, double er);

} // namespace morvessa
