#include "calcolo.hpp"

#include "controllo.hpp"
#include "formato.hpp"
#include "lettura.hpp"
#include "linea.hpp"
#include "messaggi.hpp"

#include <cmath>
#include <utility>

namespace morvessa {

namespace {

EsitoCalcolo Fermata(std::string_view messaggio) {
    return {std::string(messaggio), {}, {}};
}

} // namespace

EsitoCalcolo CalcolaZcKv(std::string_view w, std::string_view h, std::string_view er,
                         std::string_view separatoreDecimale) {
    namespace m = messaggi;

    // Only the first field that fails is reported.
    const struct {
        std::string_view testo, vuoto, carattere;
    } campi[] = {
        {w, m::WVuoto, m::WCarattere},
        {h, m::HVuoto, m::HCarattere},
        {er, m::ErVuoto, m::ErCarattere},
    };
    for (const auto &campo : campi) {
        auto controllo = ControlloCasellaTesto(campo.testo, campo.vuoto, campo.carattere);
        if (controllo.Bandierina != 0) {
            return {std::move(controllo.Messaggio), {}, {}};
        }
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

    // An overflowing ratio is infinite and so fails this test as well.
    const double r = larghezza / spessore;
    if (r > 10 || r < 0.1) {
        return Fermata(m::FuoriIntervallo);
    }

    const auto linea = CalcolaLinea(r, costante);
    if (!linea) {
        return Fermata(m::EpsEffNonPositiva);
    }
    return {{},
            FormattaNumero(linea->Zc, "###0.00", separatoreDecimale),
            FormattaNumero(linea->kv, "#0.000", separatoreDecimale)};
}

} // namespace morvessa
