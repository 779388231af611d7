#include "grandezze.hpp"

#include "calcolo.hpp"
#include "formato.hpp"

#include <cmath>

namespace morvessa {

Derivate CalcolaDerivate(const Linea &linea) {
    // Per metre first, in SI units, then scaled: s/m is 1e9 ps/mm, H/m 1e6 nH/mm, F/m 1e9 pF/mm.
    const double radice = std::sqrt(linea.EpsEff);
    const double ritardo = radice / VelocitaLuce;
    const double induttanza = linea.Zc * radice / VelocitaLuce;
    const double capacita = radice / (linea.Zc * VelocitaLuce);
    return {ritardo * 1e9, induttanza * 1e6, capacita * 1e9};
}

Grandezze ScriviGrandezze(const Linea &linea, std::string_view s) {
    const Derivate derivate = CalcolaDerivate(linea);
    return {{},
            FormattaNumero(linea.Zc, SchemaZc, s),
            FormattaNumero(linea.kv, SchemaKv, s),
            FormattaNumero(linea.EpsEff, SchemaEpsEff, s),
            FormattaNumero(derivate.RitardoPsMm, SchemaRitardo, s),
            FormattaNumero(derivate.InduttanzaNhMm, SchemaInduttanza, s),
            FormattaNumero(derivate.CapacitaPfMm, SchemaCapacita, s),
            Esito::Ok};
}

Grandezze CalcolaGrandezze(std::string_view w, std::string_view h, std::string_view er,
                           std::string_view separatoreDecimale) {
    const auto esito = CalcolaValori(w, h, er);
    if (esito.esito != Esito::Ok) {
        Grandezze fermata;
        fermata.Messaggio = Frase(esito.esito);
        fermata.esito = esito.esito;
        return fermata;
    }
    return ScriviGrandezze(esito.Valori, separatoreDecimale);
}

} // namespace morvessa
