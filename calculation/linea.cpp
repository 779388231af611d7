#include "linea.hpp"

#include "tabelle.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace morvessa {

using tabelle::FattoreRiempimento;
using tabelle::Limiti;
using tabelle::ZcInAria;

int IndiceIntervallo(double r) {
    // The first bound above r closes the interval; an r equal to a bound opens the next one.
    const auto sopra = std::upper_bound(Limiti.begin(), Limiti.end(), r);
    const auto indice = static_cast<int>(sopra - Limiti.begin()) - 1;
    return std::clamp(indice, 0, tabelle::Punti - 1);
}

std::optional<Linea> CalcolaLinea(double r, double er) {
    if (!(r >= Limiti.front() && r <= Limiti.back()) || !std::isfinite(er)) {
        return std::nullopt;
    }
    const int i = IndiceIntervallo(r);

    // Every step is rounded on its own and in this order, so the bits do not depend on the
    // compiler or the CPU (the core is built without contraction into fused multiply-adds).
    const auto k = static_cast<std::size_t>(i);
    double epsEff;
    double z;
    if (i < tabelle::Punti - 1) {
        // The grid point and step are formed from these literals, not read from Limiti: the
        // results' bits depend on this very arithmetic (0.1 + 0.05 * i is not always the
        // bound's own double), so it must stay as it is.
        const bool passoFine = i < 18;
        const double g = passoFine ? 0.1 + 0.05 * i : 1 + 0.5 * (i - 18);
        const double s = passoFine ? 0.05 : 0.5;
        const double q = FattoreRiempimento[k] +
                         (r - g) * ((FattoreRiempimento[k + 1] - FattoreRiempimento[k]) / s);
        epsEff = 1 + (er - 1) * q;
        z = ZcInAria[k] + (r - g) * ((ZcInAria[k + 1] - ZcInAria[k]) / s);
    } else {
        epsEff = 1 + (er - 1) * FattoreRiempimento[k];
        z = ZcInAria[k];
    }

    if (!(epsEff > 0)) {
        return std::nullopt;
    }
    const double radice = std::sqrt(epsEff);
    return Linea{z / radice, 1 / radice, epsEff};
}

} // namespace morvessa
