#include "calcolo.hpp"

#include "decimale.hpp"
#include "formato.hpp"
#include "ingressi.hpp"

#include <cmath>
#include <cstddef>
#include <utility>

namespace morvessa {

bool RapportoAmmesso(double r) {
    // An overflowing ratio is infinite and so fails as well. The line model checks its domain
    // again on its own, because it is called directly too; this one is the window's rule and
    // chooses the message.
    return !(r > 10 || r < 0.1);
}

std::optional<double> RapportoDeiCampi(std::string_view w, std::string_view h, double r) {
    if (RapportoAmmesso(r)) {
        return r;
    }
    // Only a quotient within a hair of an end can be that end in the typed decimals; far from
    // them the exact texts are not looked at.
    const bool versoBasso = std::fabs(r - 0.1) < 1e-12;
    const bool versoAlto = std::fabs(r - 10) < 1e-9;
    if (!versoBasso && !versoAlto) {
        return std::nullopt;
    }
    const Decimale larghezza = Decimale::DaCampo(w);
    const Decimale spessore = Decimale::DaCampo(h);
    if (spessore.Zero()) {
        return std::nullopt;
    }
    if (versoBasso && larghezza.Confronta(spessore.Diviso10(1)) == 0) {
        return 0.1;
    }
    if (versoAlto && larghezza.Diviso10(1).Confronta(spessore) == 0) {
        return 10.0;
    }
    return std::nullopt;
}

EsitoLinea CalcolaValori(std::string_view w, std::string_view h, std::string_view er) {
    const Ingressi letti = LeggiIngressi(PrimoCampo::Larghezza, w, h, er);
    if (letti.esito != Esito::Ok) {
        return {letti.esito};
    }
    const auto r = RapportoDeiCampi(w, h, letti.primo / letti.spessore);
    if (!r) {
        return {Esito::FuoriIntervallo};
    }
    const auto linea = CalcolaLinea(*r, letti.costante);
    if (!linea) {
        return {Esito::EpsEffNonPositiva};
    }
    return {Esito::Ok, *linea};
}

EsitoRiquadri CalcolaRiquadri(std::string_view w, std::string_view h, std::string_view er,
                              std::string_view separatoreDecimale) {
    const auto esito = CalcolaValori(w, h, er);
    EsitoRiquadri riquadri{esito.esito, {}};
    if (esito.esito != Esito::Ok) {
        return riquadri;
    }
    // Only the figures shown, each worked out once.
    for (std::size_t k = 0; k < NumeroRiquadri; ++k) {
        const std::size_t i = Riquadri[k];
        riquadri.Testi[k] =
            ScriviGrandezza(i, Grandezze[i].calcola(esito.Valori), separatoreDecimale);
    }
    return riquadri;
}

EsitoCalcolo CalcolaZcKv(std::string_view w, std::string_view h, std::string_view er,
                         std::string_view separatoreDecimale) {
    static_assert(RiquadroDi(GrandezzaZc) < NumeroRiquadri &&
                  RiquadroDi(GrandezzaKv) < NumeroRiquadri);
    auto riquadri = CalcolaRiquadri(w, h, er, separatoreDecimale);
    return {riquadri.esito, std::move(riquadri.Testi[RiquadroDi(GrandezzaZc)]),
            std::move(riquadri.Testi[RiquadroDi(GrandezzaKv)])};
}

} // namespace morvessa
