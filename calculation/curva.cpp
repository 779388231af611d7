#include "curva.hpp"

#include "calcolo.hpp"
#include "controllo.hpp"
#include "decimale.hpp"
#include "formato.hpp"
#include "lettura.hpp"
#include "tolleranze.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace morvessa {

namespace {

std::string ConSeparatore(std::string testo, std::string_view separatore) {
    if (separatore == ".") {
        return testo;
    }
    const auto punto = testo.find('.');
    if (punto != std::string::npos) {
        testo.replace(punto, 1, separatore);
    }
    return testo;
}

} // namespace

EsitoCurva CalcolaCurva(std::string_view w, std::string_view h, std::string_view er,
                        Parametro parametro, int passi, std::string_view zcObiettivo,
                        std::string_view tolleranzaZc, std::string_view separatoreDecimale) {
    EsitoCurva curva;
    if (const auto nominale = CalcolaValori(w, h, er); nominale.esito != Esito::Ok) {
        curva.esito = nominale.esito;
        return curva;
    }
    switch (ControllaCampo(zcObiettivo)) {
    case StatoCampo::Vuoto:
        curva.esito = Esito::ZcVuoto;
        return curva;
    case StatoCampo::Carattere:
        curva.esito = Esito::ZcCarattere;
        return curva;
    case StatoCampo::Buono:
        break;
    }
    const Decimale obiettivo = Decimale::DaCampo(zcObiettivo);
    const auto ampiezza = LeggiTolleranza(tolleranzaZc, obiettivo);
    if (!ampiezza) {
        curva.esito = Esito::TolleranzaZc;
        return curva;
    }
    const Decimale bassa = obiettivo - *ampiezza;
    const Decimale alta = obiettivo + *ampiezza;
    curva.bandaBassa = LeggiNumero(bassa.Testo());
    curva.bandaAlta = LeggiNumero(alta.Testo());
    if (std::isinf(curva.bandaAlta) || std::isinf(curva.bandaBassa)) {
        curva.esito = Esito::ZcTroppoGrande;
        return curva;
    }
    curva.testoBandaBassa = FormattaNumero(curva.bandaBassa, SchemaZc, separatoreDecimale);
    curva.testoBandaAlta = FormattaNumero(curva.bandaAlta, SchemaZc, separatoreDecimale);

    // From half the value to twice it: each step 3/2 of the value over the steps, exact in
    // decimal for the counts a chart uses (30, 100, 1000 ...).
    passi = std::clamp(passi, 19, 100000);
    std::array<std::string, 3> testi{std::string(w), std::string(h), std::string(er)};
    const auto k = static_cast<std::size_t>(parametro);
    const Decimale centro = Decimale::DaCampo(testi[k]);
    const Decimale passo =
        (centro * Decimale::DaCampo("3")).DivisoIntero(2 * static_cast<unsigned>(passi));
    Decimale x = centro.DivisoIntero(2);
    curva.punti.reserve(static_cast<std::size_t>(passi) + 1);
    for (int i = 0; i <= passi; ++i, x = x + passo) {
        testi[k] = x.Testo();
        PuntoCurva punto;
        punto.x = LeggiNumero(testi[k]);
        punto.testoX = ConSeparatore(testi[k], separatoreDecimale);
        const auto linea = CalcolaValori(testi[0], testi[1], testi[2]);
        punto.valido = linea.esito == Esito::Ok;
        if (punto.valido) {
            punto.zc = linea.Valori.Zc;
            punto.testoZc = FormattaNumero(punto.zc, SchemaZc, separatoreDecimale);
            punto.dentro = punto.zc >= curva.bandaBassa && punto.zc <= curva.bandaAlta;
        }
        if (punto.dentro) {
            curva.ultimoDentro = i;
            if (curva.primoDentro < 0) {
                curva.primoDentro = i;
            }
        }
        curva.punti.push_back(std::move(punto));
    }
    return curva;
}

} // namespace morvessa
