#include "calcolo.hpp"

#include "formato.hpp"
#include "ingressi.hpp"

namespace morvessa {

bool RapportoAmmesso(double r) {
    // An overflowing ratio is infinite and so fails as well. The line model checks its domain
    // again on its own, because it is called directly too; this one is the window's rule and
    // chooses the message.
    return !(r > 10 || r < 0.1);
}

EsitoLinea CalcolaValori(std::string_view w, std::string_view h, std::string_view er) {
    const Ingressi letti = LeggiIngressi(PrimoCampo::Larghezza, w, h, er);
    if (letti.esito != Esito::Ok) {
        return {letti.esito};
    }
    const double r = letti.primo / letti.spessore;
    if (!RapportoAmmesso(r)) {
        return {Esito::FuoriIntervallo};
    }
    const auto linea = CalcolaLinea(r, letti.costante);
    if (!linea) {
        return {Esito::EpsEffNonPositiva};
    }
    return {Esito::Ok, *linea};
}

EsitoCalcolo CalcolaZcKv(std::string_view w, std::string_view h, std::string_view er,
                         std::string_view separatoreDecimale) {
    const auto esito = CalcolaValori(w, h, er);
    if (esito.esito != Esito::Ok) {
        return {std::string(Frase(esito.esito)), {}, {}, esito.esito};
    }
    return {{},
            FormattaNumero(esito.Valori.Zc, SchemaZc, separatoreDecimale),
            FormattaNumero(esito.Valori.kv, SchemaKv, separatoreDecimale),
            Esito::Ok};
}

} // namespace morvessa
