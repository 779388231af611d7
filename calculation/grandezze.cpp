/*
 * Derives a line's delay, inductance and capacitance per millimetre from its impedance and
 * effective permittivity, and runs the table of quantities over it. Results keep the table's
 * order, so an index also selects the pattern used to write the value.
 */
#include "grandezze.hpp"

#include "formato.hpp"

#include <cmath>

namespace morvessa {

// Per metre first, in SI units, then scaled: s/m is 1e9 ps/mm, H/m 1e6 nH/mm, F/m 1e9 pF/mm.

double ZcDi(const Linea &linea) {
    return linea.Zc;
}

double KvDi(const Linea &linea) {
    return linea.kv;
}

double EpsEffDi(const Linea &linea) {
    return linea.EpsEff;
}

double RitardoDi(const Linea &linea) {
    return std::sqrt(linea.EpsEff) / VelocitaLuce * 1e9;
}

double InduttanzaDi(const Linea &linea) {
    // For Zc 50 and EpsEff 4 this is about 0.334 nH/mm; CapacitaDi gives about 0.133 pF/mm.
    return linea.Zc * std::sqrt(linea.EpsEff) / VelocitaLuce * 1e6;
}

double CapacitaDi(const Linea &linea) {
    return std::sqrt(linea.EpsEff) / (linea.Zc * VelocitaLuce) * 1e9;
}

Valori CalcolaGrandezze(const Linea &linea) {
    Valori valori;
    for (std::size_t i = 0; i < NumeroGrandezze; ++i) {
        valori[i] = Grandezze[i].calcola(linea);
    }
    return valori;
}

ValoriLimitati CalcolaLimitate(const Linea &linea) {
    ValoriLimitati valori;
    for (std::size_t k = 0; k < NumeroLimitate; ++k) {
        // k is the place in the result; ScriviGrandezza needs Limitate[k] instead.
        valori[k] = Grandezze[Limitate[k]].calcola(linea);
    }
    return valori;
}

std::string ScriviGrandezza(std::size_t indice, double valore,
                            std::string_view separatoreDecimale) {
    return FormattaNumero(valore, Grandezze[indice].schema, separatoreDecimale);
}

} // namespace morvessa
