#include "campo_ricerca.hpp"

#include "calcolo.hpp"
#include "campo_sintesi.hpp"
#include "formato.hpp"
#include "messaggi.hpp"
#include "sintesi.hpp"
#include "tolleranze.hpp"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace morvessa::campo {

namespace {

namespace m = messaggi;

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

// "Con questa sezione, per il risolutore di campo Zc può andare soltanto da A a B Ω": both ends
// can be typed back as targets, the low one rounded up, the high one down.
std::string Portata(std::string_view nome, double minima, double massima, std::string_view s) {
    std::string frase(m::CampoPortataInizio);
    frase += nome;
    frase += m::CampoPortataDopoNome;
    frase += FormattaNumero(std::ceil(minima * 100) / 100, SchemaZc, s);
    frase += m::CampoPortataMezzo;
    frase += FormattaNumero(std::floor(massima * 100) / 100, SchemaZc, s);
    frase += m::CampoPortataFine;
    return frase;
}

std::string NonNumero(std::string_view nome) {
    std::string frase(m::CampoNumeroInizio);
    frase += nome;
    frase += m::CampoNumeroFine;
    return frase;
}

void Rifiuto(EsitoRicercaTesti &esito, EsitoCampo campo) {
    esito.Messaggio = Frase(campo);
    esito.Codice = Codice(campo);
}

} // namespace

EsitoRicercaTesti TrovaLarghezzaTesti(const TestiSezione &testi, std::string_view obiettivo,
                                      std::string_view s) {
    EsitoRicercaTesti esito;
    Sezione letta;
    // The target is read as the section's fields are: with w standing in for it.
    TestiSezione conObiettivo = testi;
    conObiettivo.w = obiettivo;
    if (EsitoTestiCampo e = LeggiSezione(conObiettivo, letta); !e.Messaggio.empty()) {
        esito.Messaggio = std::move(e.Messaggio);
        esito.Codice = e.Codice;
        // When the rest reads with any width, it is the target that is not a number.
        TestiSezione conUno = testi;
        conUno.w = "1";
        if (Sezione altra; LeggiSezione(conUno, altra).Messaggio.empty()) {
            esito.Messaggio = NonNumero("la Zc voluta");
        }
        return esito;
    }
    Griglia griglia;
    esito.tabelle = GrigliaTabelle(testi.h, testi.er, letta.h, griglia);
    if (esito.tabelle != morvessa::Esito::Ok) {
        esito.Messaggio = FraseCompleta(esito.tabelle);
        esito.Codice = Codice(esito.tabelle);
        return esito;
    }
    const LarghezzaCampo trovata = TrovaLarghezzaCampo(letta.w, letta, griglia);
    if (trovata.esito != EsitoCampo::Ok) {
        Rifiuto(esito, trovata.esito);
        return esito;
    }
    if (trovata.fuoriPortata) {
        esito.Messaggio =
            Portata(letta.coppia ? "Zdiff" : "Zc", trovata.minima, trovata.massima, s);
        esito.Codice = CodiceCampoFuoriPortata;
        return esito;
    }
    esito.Trovata = trovata.TestoW;
    return esito;
}

EsitoRicercaTesti TrovaDistanzaTesti(const TestiSezione &testi, std::string_view obiettivo,
                                     std::string_view s) {
    EsitoRicercaTesti esito;
    TestiSezione coppia = testi;
    coppia.s = "1";
    Sezione letta;
    if (EsitoTestiCampo e = LeggiSezione(coppia, letta); !e.Messaggio.empty()) {
        esito.Messaggio = std::move(e.Messaggio);
        esito.Codice = e.Codice;
        return esito;
    }
    // The target is read as the gap's field is: with it standing in for the gap.
    coppia.s = obiettivo;
    Sezione conObiettivo;
    if (obiettivo.empty() || !LeggiSezione(coppia, conObiettivo).Messaggio.empty()) {
        esito.Messaggio = NonNumero("la Zdiff voluta");
        esito.Codice = CodiceCampoNumero;
        return esito;
    }
    // The tables' Zc stands beside the pair's figures: the gap does not change it.
    esito.tabelle = CalcolaValori(testi.w, testi.h, testi.er).esito;
    if (esito.tabelle != morvessa::Esito::Ok) {
        esito.Messaggio = FraseCompleta(esito.tabelle);
        esito.Codice = Codice(esito.tabelle);
        return esito;
    }
    const DistanzaCampo trovata = TrovaDistanzaCampo(conObiettivo.s, letta);
    if (trovata.esito != EsitoCampo::Ok) {
        Rifiuto(esito, trovata.esito);
        return esito;
    }
    if (trovata.fuoriPortata) {
        esito.Messaggio = Portata("Zdiff", trovata.minima, trovata.massima, s);
        esito.Codice = CodiceCampoFuoriPortata;
        return esito;
    }
    esito.Trovata = trovata.TestoS;
    return esito;
}

EsitoScatolaTesti CalcolaScatolaTolleranze(const TestiSezione &testi, std::string_view dw,
                                           std::string_view dh, std::string_view der,
                                           std::string_view s) {
    EsitoScatolaTesti esito;
    const EsitoTolleranze tabelle = CalcolaTolleranze(testi.w, testi.h, testi.er, dw, dh, der);
    esito.tabelle = tabelle.esito;
    if (tabelle.esito != morvessa::Esito::Ok) {
        esito.scatola.Messaggio = FraseCompleta(tabelle.esito);
        esito.scatola.Codice = Codice(tabelle.esito);
        return esito;
    }
    // The tables' corners of the lowest and highest Zc: w high, h low, er high, and the other
    // way round.
    const auto &[wAlta, hBassa, erAlta] = tabelle.angoloBasso;
    const auto &[wBassa, hAlta, erBassa] = tabelle.angoloAlto;
    esito.scatola =
        CalcolaScatolaCampo(testi, {wBassa, hBassa, erBassa}, {wAlta, hAlta, erAlta}, s);
    return esito;
}

} // namespace morvessa::campo
