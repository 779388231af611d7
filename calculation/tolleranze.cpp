#include "tolleranze.hpp"

#include "calcolo.hpp"
#include "decimale.hpp"
#include "ingressi.hpp"
#include "lettura.hpp"

#include <cmath>
#include <optional>

namespace morvessa {

Decimale Tolleranza::Attorno(const Decimale &nominale) const {
    return percento ? (nominale.Assoluto() * valore).Diviso10(2) : valore;
}

std::optional<Tolleranza> LeggiTolleranza(std::string_view testo) {
    const bool percento = testo.ends_with('%');
    if (percento) {
        testo.remove_suffix(1);
    }
    const auto valore = Decimale::Leggi(testo);
    if (!valore || valore->Negativo() || valore->Lunghezza() > 1000) {
        return std::nullopt;
    }
    return Tolleranza{*valore, percento};
}

std::optional<Decimale> LeggiTolleranza(std::string_view testo, const Decimale &nominale) {
    const auto tolleranza = LeggiTolleranza(testo);
    if (!tolleranza) {
        return std::nullopt;
    }
    return tolleranza->Attorno(nominale);
}

namespace {

// The box around a nominal line that "Calcola" has already accepted.
EsitoTolleranze Scatola(std::string_view w, std::string_view h, std::string_view er,
                        const Tolleranza &dw, const Tolleranza &dh, const Tolleranza &der) {
    EsitoTolleranze esito;
    const Decimale larghezza = Decimale::DaCampo(w);
    const Decimale spessore = Decimale::DaCampo(h);
    const Decimale costante = Decimale::DaCampo(er);
    const auto aw = dw.Attorno(larghezza);
    const auto ah = dh.Attorno(spessore);
    const auto aer = der.Attorno(costante);

    const Decimale hBasso = spessore - ah;
    const Decimale erBasso = costante - aer;
    esito.angoloBasso = {(larghezza + aw).Testo(), hBasso.Testo(), (costante + aer).Testo()};
    esito.angoloAlto = {(larghezza - aw).Testo(), (spessore + ah).Testo(), erBasso.Testo()};
    const auto &[wMax, hMin, erMax] = esito.angoloBasso;
    const auto &[wMin, hMax, erMin] = esito.angoloAlto;

    // The limits, each read as the window reads the corner's texts.
    if (!(LeggiNumero(hMin) > 0)) {
        esito.esito = Esito::TolHNonPositiva;
    } else if (!(LeggiNumero(erMin) >= 1)) {
        esito.esito = Esito::TolErSottoUno;
    } else if (const double basso = LeggiNumero(wMin) / LeggiNumero(hMax);
               basso < 0.1 && !RapportoDeiCampi(wMin, hMax, basso)) {
        esito.esito = Esito::TolRapportoBasso;
    } else if (const double alto = LeggiNumero(wMax) / LeggiNumero(hMin);
               alto > 10 && !RapportoDeiCampi(wMax, hMin, alto)) {
        esito.esito = Esito::TolRapportoAlto;
    }
    if (esito.esito != Esito::Ok) {
        return esito;
    }

    const auto bassa = CalcolaValori(wMax, hMin, erMax);
    const auto alta = CalcolaValori(wMin, hMax, erMin);
    // Inside these limits neither corner can fail; any that did would be reported, not hidden.
    esito.esito = bassa.esito != Esito::Ok ? bassa.esito : alta.esito;
    esito.bassa = bassa.Valori;
    esito.alta = alta.Valori;

    // One join breaks the order by an ulp or two: at w/h = 0.7 the grid point of the upper
    // interval is one ulp above 0.7, so Zc there is a hair above Zc just below. A box that
    // holds 0.7 takes both sides of it too, so that no point inside shows more or less.
    const double rMin = LeggiNumero(wMin) / LeggiNumero(hMax);
    const double rMax = LeggiNumero(wMax) / LeggiNumero(hMin);
    if (esito.esito == Esito::Ok && rMin <= GiuntoFuoriOrdine && GiuntoFuoriOrdine <= rMax) {
        const double sotto = std::nextafter(GiuntoFuoriOrdine, 0.0);
        if (const auto l = CalcolaLinea(GiuntoFuoriOrdine, LeggiNumero(erMin));
            l && l->Zc > esito.alta.Zc) {
            esito.alta.Zc = l->Zc;
        }
        if (const auto l = CalcolaLinea(sotto, LeggiNumero(erMax));
            l && sotto >= rMin && l->Zc < esito.bassa.Zc) {
            esito.bassa.Zc = l->Zc;
        }
    }
    return esito;
}

} // namespace

EsitoTolleranze CalcolaTolleranze(std::string_view w, std::string_view h, std::string_view er,
                                  std::string_view dw, std::string_view dh, std::string_view der) {
    EsitoTolleranze esito;
    // The nominal line first, with every check of "Calcola"; then the three tolerances.
    if (const auto nominale = CalcolaValori(w, h, er); nominale.esito != Esito::Ok) {
        esito.esito = nominale.esito;
        return esito;
    }
    const auto tw = LeggiTolleranza(dw);
    const auto th = LeggiTolleranza(dh);
    const auto ter = LeggiTolleranza(der);
    if (!tw || !th || !ter) {
        esito.esito = !tw ? Esito::TolleranzaW : (!th ? Esito::TolleranzaH : Esito::TolleranzaEr);
        return esito;
    }
    return Scatola(w, h, er, *tw, *th, *ter);
}

EsitoTolleranze CalcolaTolleranze(std::string_view w, std::string_view h, std::string_view er,
                                  const Tolleranza &dw, const Tolleranza &dh,
                                  const Tolleranza &der) {
    if (const auto nominale = CalcolaValori(w, h, er); nominale.esito != Esito::Ok) {
        EsitoTolleranze esito;
        esito.esito = nominale.esito;
        return esito;
    }
    return Scatola(w, h, er, dw, dh, der);
}

} // namespace morvessa
