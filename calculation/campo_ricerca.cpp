#include "campo_ricerca.hpp"

#include "calcolo.hpp"
#include "campo_sintesi.hpp"
#include "sintesi.hpp"
#include "tolleranze.hpp"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace morvessa::campo {

namespace {

// The grid widths the tables answer for too (w/h from 0.1 to 10, by their own rule on the
// texts); their outcome where they answer for none.
morvessa::Esito GrigliaTabelle(std::string_view h, std::string_view er, double hMm,
                               Griglia &griglia) {
    if (!(hMm > 0) || hMm > SpessoreMassimoSintesi) {
        return morvessa::Esito::Ok; // the solver or the tables say why, at the width
    }
    const auto buona = [&](std::int64_t n) {
        return CalcolaValori(TestoMillesimi(n), h, er).esito;
    };
    const std::int64_t centro = std::max<std::int64_t>(1, std::llround(hMm * 1000));
    if (const morvessa::Esito esito = buona(centro); esito != morvessa::Esito::Ok) {
        return esito;
    }
    // Both limits lie on one side of w = h each: halving finds them.
    const auto limite = [&](std::int64_t accettato, std::int64_t rifiutato) {
        if (buona(rifiutato) == morvessa::Esito::Ok) {
            return rifiutato;
        }
        while (std::llabs(rifiutato - accettato) > 1) {
            const std::int64_t mezzo = accettato + (rifiutato - accettato) / 2;
            (buona(mezzo) == morvessa::Esito::Ok ? accettato : rifiutato) = mezzo;
        }
        return accettato;
    };
    griglia.minimo = limite(centro, 1);
    griglia.massimo = limite(centro, 10 * centro + 1000);
    return morvessa::Esito::Ok;
}

EsitoTesti Rifiuto(EsitoCampo campo) {
    EsitoTesti esito;
    esito.tipo = TipoEsitoTesti::Risolutore;
    esito.risolutore = campo;
    return esito;
}

EsitoTesti Tabelle(morvessa::Esito tabelle) {
    EsitoTesti esito;
    esito.tipo = TipoEsitoTesti::Tabelle;
    esito.tabelle = tabelle;
    return esito;
}

EsitoTesti Portata(bool coppia, double minima, double massima) {
    EsitoTesti esito;
    esito.tipo = TipoEsitoTesti::FuoriPortata;
    esito.coppia = coppia;
    esito.minima = minima;
    esito.massima = massima;
    return esito;
}

} // namespace

EsitoRicercaTesti TrovaLarghezzaTesti(const TestiSezione &testi, std::string_view obiettivo) {
    EsitoRicercaTesti esito;
    Sezione letta;
    // The target is read as the section's fields are: with w standing in for it.
    TestiSezione conObiettivo = testi;
    conObiettivo.w = obiettivo;
    if (esito.esito = LeggiSezione(conObiettivo, letta); !esito.esito.Ok()) {
        // When the rest reads with any width, it is the target that is not a number.
        TestiSezione conUno = testi;
        conUno.w = "1";
        if (Sezione altra; LeggiSezione(conUno, altra).Ok()) {
            esito.esito.campo = CampoTesto::ZcVoluta;
        }
        return esito;
    }
    Griglia griglia;
    if (const morvessa::Esito tabelle = GrigliaTabelle(testi.h, testi.er, letta.h, griglia);
        tabelle != morvessa::Esito::Ok) {
        esito.esito = Tabelle(tabelle);
        return esito;
    }
    const LarghezzaCampo trovata = TrovaLarghezzaCampo(letta.w, letta, griglia);
    if (trovata.esito != EsitoCampo::Ok) {
        esito.esito = Rifiuto(trovata.esito);
        return esito;
    }
    if (trovata.fuoriPortata) {
        esito.esito = Portata(letta.coppia, trovata.minima, trovata.massima);
        return esito;
    }
    esito.Trovata = trovata.TestoW;
    return esito;
}

EsitoRicercaTesti TrovaDistanzaTesti(const TestiSezione &testi, std::string_view obiettivo) {
    EsitoRicercaTesti esito;
    TestiSezione coppia = testi;
    coppia.s = "1";
    Sezione letta;
    if (esito.esito = LeggiSezione(coppia, letta); !esito.esito.Ok()) {
        return esito;
    }
    // The target is read as the gap's field is: with it standing in for the gap.
    coppia.s = obiettivo;
    Sezione conObiettivo;
    if (obiettivo.empty() || !LeggiSezione(coppia, conObiettivo).Ok()) {
        esito.esito.tipo = TipoEsitoTesti::Numero;
        esito.esito.campo = CampoTesto::ZdiffVoluta;
        return esito;
    }
    // The tables' Zc stands beside the pair's figures: the gap does not change it.
    if (const morvessa::Esito tabelle = CalcolaValori(testi.w, testi.h, testi.er).esito;
        tabelle != morvessa::Esito::Ok) {
        esito.esito = Tabelle(tabelle);
        return esito;
    }
    const DistanzaCampo trovata = TrovaDistanzaCampo(conObiettivo.s, letta);
    if (trovata.esito != EsitoCampo::Ok) {
        esito.esito = Rifiuto(trovata.esito);
        return esito;
    }
    if (trovata.fuoriPortata) {
        esito.esito = Portata(true, trovata.minima, trovata.massima);
        return esito;
    }
    esito.Trovata = trovata.TestoS;
    return esito;
}

EsitoTestiScatola CalcolaScatolaTolleranze(const TestiSezione &testi, std::string_view dw,
                                           std::string_view dh, std::string_view der,
                                           std::string_view s,
                                           const TestiTolleranzeSezione &sezione) {
    const EsitoTolleranze tabelle = CalcolaTolleranze(testi.w, testi.h, testi.er, dw, dh, der);
    if (tabelle.esito != morvessa::Esito::Ok) {
        EsitoTestiScatola esito;
        esito.esito = Tabelle(tabelle.esito);
        return esito;
    }
    // The tables' corners of the lowest and highest Zc: w high, h low, er high, and the other
    // way round.
    const auto &[wAlta, hBassa, erAlta] = tabelle.angoloBasso;
    const auto &[wBassa, hAlta, erBassa] = tabelle.angoloAlto;
    constexpr std::array<CampoTesto, NumeroTolleranzeSezione> campi{
        CampoTesto::T, CampoTesto::S, CampoTesto::Maschera, CampoTesto::ErMaschera,
        CampoTesto::Incisione};
    TolleranzeSezione tolleranze;
    for (std::size_t k = 0; k < NumeroTolleranzeSezione; ++k) {
        const std::string testo = TestoConPunto(sezione[k]);
        if (testo.empty()) {
            continue;
        }
        tolleranze[k] = LeggiTolleranza(testo);
        if (!tolleranze[k]) {
            EsitoTestiScatola esito;
            esito.esito.tipo = TipoEsitoTesti::Tolleranza;
            esito.esito.campo = campi[k];
            return esito;
        }
    }
    return CalcolaScatolaCampo(testi, {wBassa, hBassa, erBassa}, {wAlta, hAlta, erAlta}, s,
                               tolleranze);
}

} // namespace morvessa::campo
