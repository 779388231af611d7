#include "calcolo.hpp"

#include "controllo.hpp"
#include "formato.hpp"
#include "lettura.hpp"
#include "messaggi.hpp"

#include <cmath>
#include <utility>

namespace morvessa {

namespace {

EsitoLinea Fermata(std::string_view messaggio) {
    return {std::string(messaggio), {}};
}

} // namespace

bool RapportoAmmesso(double r) {
    // An overflowing ratio is infinite and so fails as well. The line model checks its domain
    // again on its own, because it is called directly too; this one is the window's rule and
    // chooses the message.
    return !(r > 10 || r < 0.1);
}

EsitoLinea CalcolaValori(std::string_view w, std::string_view h, std::string_view er) {
    namespace m = messaggi;

    // Only the first field that fails is reported.
    if (auto messaggio = PrimoCampoSbagliato({{w, m::WVuoto, m::WCarattere},
                                              {h, m::HVuoto, m::HCarattere},
                                              {er, m::ErVuoto, m::ErCarattere}})) {
        return {std::move(*messaggio), {}};
    }

    const double larghezza = LeggiNumero(w);
    const double spessore = LeggiNumero(h);
    const double costante = LeggiNumero(er);
    if (std::isinf(larghezza)) {
        return Fermata(m::WTroppoGrande);
    }
    if (std::isinf(spessore)) {
        return Fermata(m::HTroppoGrande);
    }
    if (std::isinf(costante)) {
        return Fermata(m::ErTroppoGrande);
    }
    if (spessore == 0) {
        return Fermata(m::HZero);
    }

    const double r = larghezza / spessore;
    if (!RapportoAmmesso(r)) {
        return Fermata(m::FuoriIntervallo);
    }

    const auto linea = CalcolaLinea(r, costante);
    if (!linea) {
        return Fermata(m::EpsEffNonPositiva);
    }
    return {{}, *linea};
}

EsitoCalcolo CalcolaZcKv(std::string_view w, std::string_view h, std::string_view er,
                         std::string_view separatoreDecimale) {
    auto esito = CalcolaValori(w, h, er);
    if (!esito.Messaggio.empty()) {
        return {std::move(esito.Messaggio), {}, {}};
    }
    return {{},
            FormattaNumero(esito.Valori.Zc, SchemaZc, separatoreDecimale),
            FormattaNumero(esito.Valori.kv, SchemaKv, separatoreDecimale)};
}

} // namespace morvessa
