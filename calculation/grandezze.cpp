#include "grandezze.hpp"

#include "calcolo.hpp"
#include "formato.hpp"

#include <cmath>
#include <utility>

namespace morvessa {

Derivate CalcolaDerivate(const Linea &linea) {
    // Per metre first, in SI units, then scaled: s/m is 1e9 ps/mm, H/m 1e6 nH/mm, F/m 1e9 pF/mm.
    const double radice = std::sqrt(linea.EpsEff);
    const double ritardo = radice / VelocitaLuce;
    const double induttanza = linea.Zc * radice / VelocitaLuce;
    const double capacita = radice / (linea.Zc * VelocitaLuce);
    return {ritardo * 1e9, induttanza * 1e6, capacita * 1e9};
}

Grandezze CalcolaGrandezze(std::string_view w, std::string_view h, std::string_view er,
                           std::string_view separatoreDecimale) {
    auto esito = CalcolaValori(w, h, er);
    if (!esito.Messaggio.empty()) {
        Grandezze fermata;
        fermata.Messaggio = std::move(esito.Messaggio);
        return fermata;
    }
    const Linea &linea = esito.Valori;
    const Derivate derivate = CalcolaDerivate(linea);
    const auto s = separatoreDecimale;
    return {{},
            FormattaNumero(linea.Zc, SchemaZc, s),
            FormattaNumero(linea.kv, SchemaKv, s),
            FormattaNumero(linea.EpsEff, "#0.0000", s),
            FormattaNumero(derivate.RitardoPsMm, "#0.000", s),
            FormattaNumero(derivate.InduttanzaNhMm, "#0.00000", s),
            FormattaNumero(derivate.CapacitaPfMm, "#0.00000", s)};
}

} // namespace morvessa
