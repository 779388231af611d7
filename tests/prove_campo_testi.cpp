#include "calcolo.hpp"
#include "campo.hpp"
#include "campo_ricerca.hpp"
#include "campo_testi.hpp"
#include "esiti.hpp"
#include "grandezze.hpp"
#include "tolleranze.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace c = morvessa::campo;
using c::CalcolaCampo;
using c::EsitoCampo;
using c::TestiSezione;

double Letto(const std::string &testo) {
    double valore = 0;
    const auto [fine, errore] = std::from_chars(testo.data(), testo.data() + testo.size(), valore);
    EXPECT_TRUE(errore == std::errc{} && fine == testo.data() + testo.size()) << testo;
    return valore;
}

// A text the panel takes is read as the solver's own input: with the comma, with blanks, an
// empty optional field as that feature's absence; and each figure is the solver's, rounded.
TEST(CampoTesti, ITestiSonoINumeriDelRisolutore) {
    struct Caso {
        TestiSezione testi;
        c::Sezione sezione;
    };
    const c::Sezione base{c::Geometria::Microstriscia, 3, 1.6, 4.5, 0, false, 0, 0, 1, 0};
    c::Sezione rame = base;
    rame.t = 0.035;
    rame.maschera = 0.02;
    rame.erMaschera = 3.5;
    rame.incisione = 2;
    c::Sezione coppia = base;
    coppia.coppia = true;
    coppia.s = 0.5;
    c::Sezione stripline = base;
    stripline.geometria = c::Geometria::Stripline;
    const Caso casi[] = {
        {{"microstriscia", "3", "1,6", " 4.5 ", "", "", "", "", ""}, base},
        {{"microstriscia", "3", "1.6", "4,5", "0,035", "", "2e-2", "3.5", "2"}, rame},
        // The mask's permittivity is not read where there is no mask.
        {{"microstriscia", "3", "1.6", "4.5", "", "0,5", "", "7", ""}, coppia},
        {{"stripline", "3", "1.6", "4.5", "", "", "", "", ""}, stripline},
    };
    for (const auto &caso : casi) {
        const auto atteso = c::Risolvi(caso.sezione);
        const auto esito = CalcolaCampo(caso.testi, ".");
        ASSERT_TRUE(esito.esito.Ok()) << caso.testi.w;
        const auto &f = esito.Testi;
        if (caso.sezione.coppia) {
            EXPECT_NEAR(Letto(f[c::FiguraZodd]), atteso.dispari.Zc, 0.005);
            EXPECT_NEAR(Letto(f[c::FiguraZeven]), atteso.pari.Zc, 0.005);
            EXPECT_NEAR(Letto(f[c::FiguraZdiff]), atteso.Zdiff, 0.005);
            EXPECT_NEAR(Letto(f[c::FiguraZcomm]), atteso.Zcomm, 0.005);
            EXPECT_EQ(f[c::FiguraZc], "");
            EXPECT_EQ(f[c::FiguraInduttanza], "");
            EXPECT_EQ(f[c::FiguraScarto], "");
            continue;
        }
        EXPECT_NEAR(Letto(f[c::FiguraZc]), atteso.singolo.Zc, 0.005);
        EXPECT_NEAR(Letto(f[c::FiguraEpsEff]), atteso.singolo.EpsEff, 0.00005);
        EXPECT_NEAR(Letto(f[c::FiguraKv]), atteso.singolo.kv, 0.0005);
        EXPECT_NEAR(Letto(f[c::FiguraErrore]), 100 * atteso.singolo.ErroreZc, 0.00005);
        // L' and C', in H/m and F/m, held to the line's own relations to Zc and eps_eff, within
        // their five printed decimals: L' / C' = Zc^2 and L' C' = eps_eff / c^2.
        const double l = Letto(f[c::FiguraInduttanza]) * 1e-6,
                     cc = Letto(f[c::FiguraCapacita]) * 1e-9;
        EXPECT_NEAR(std::sqrt(l / cc), atteso.singolo.Zc, 1e-4 * atteso.singolo.Zc);
        EXPECT_NEAR(l * cc * morvessa::VelocitaLuce * morvessa::VelocitaLuce, atteso.singolo.EpsEff,
                    1e-4 * atteso.singolo.EpsEff);
        EXPECT_EQ(f[c::FiguraZodd], "");
        if (caso.sezione.geometria == c::Geometria::Stripline) {
            EXPECT_EQ(esito.tabelle.tipo, c::TipoEsitoTesti::TabelleStripline);
            EXPECT_EQ(f[c::FiguraZcTabelle], "");
            continue;
        }
        // The tables' Zc as the window writes it, and its distance from the solver's.
        EXPECT_TRUE(esito.tabelle.Ok());
        const auto tabelle = morvessa::CalcolaValori("3", "1.6", "4.5");
        EXPECT_EQ(f[c::FiguraZcTabelle], morvessa::CalcolaZcKv("3", "1.6", "4.5").TestoZc);
        ASSERT_EQ(f[c::FiguraScarto].front(), '+'); // the tables' Zc is above the solver's here
        EXPECT_NEAR(Letto(f[c::FiguraScarto].substr(1)),
                    100 * (tabelle.Valori.Zc - atteso.singolo.Zc) / atteso.singolo.Zc, 0.005);
    }
    EXPECT_EQ(CalcolaCampo(casi[0].testi, ",").Testi[c::FiguraZc].find('.'), std::string::npos);
}

c::EsitoTesti NonNumero(c::CampoTesto campo) {
    c::EsitoTesti esito;
    esito.tipo = c::TipoEsitoTesti::Numero;
    esito.campo = campo;
    return esito;
}

c::EsitoTesti Rifiuto(EsitoCampo campo) {
    c::EsitoTesti esito;
    esito.tipo = c::TipoEsitoTesti::Risolutore;
    esito.risolutore = campo;
    return esito;
}

// What cannot be solved gives one outcome and no figure: a text that is not a number names its
// field; the solver's refusals are its own.
TEST(CampoTesti, UnEsitoEMaiUnaFigura) {
    c::EsitoTesti geometria;
    geometria.tipo = c::TipoEsitoTesti::Geometria;
    struct Caso {
        TestiSezione testi;
        c::EsitoTesti esito;
    };
    const Caso casi[] = {
        {{"microstriscia", "3 mm", "1.6", "4.5", "", "", "", "", ""}, NonNumero(c::CampoTesto::W)},
        {{"microstriscia", "3", "", "4.5", "", "", "", "", ""}, NonNumero(c::CampoTesto::H)},
        {{"microstriscia", "3", "1.6", "4,5,", "", "", "", "", ""}, NonNumero(c::CampoTesto::Er)},
        {{"microstriscia", "3", "1.6", "4.5", "0.0.3", "", "", "", ""},
         NonNumero(c::CampoTesto::T)},
        {{"microstriscia", "3", "1.6", "4.5", "", "s", "", "", ""}, NonNumero(c::CampoTesto::S)},
        {{"microstriscia", "3", "1.6", "4.5", "", "", "1e", "3.5", ""},
         NonNumero(c::CampoTesto::Maschera)},
        {{"microstriscia", "3", "1.6", "4.5", "", "", "0.02", "", ""},
         NonNumero(c::CampoTesto::ErMaschera)},
        {{"microstriscia", "3", "1.6", "4.5", "", "", "", "", "2x"},
         NonNumero(c::CampoTesto::Incisione)},
        {{"coassiale", "3", "1.6", "4.5", "", "", "", "", ""}, geometria},
        {{"microstriscia", "3", "1.6", "4.5", "4", "", "", "", ""},
         Rifiuto(EsitoCampo::SpessoreOltreLarghezza)},
        {{"microstriscia", "300", "1.6", "4.5", "", "", "", "", ""},
         Rifiuto(EsitoCampo::RapportoFuori)},
        {{"microstriscia", "3", "1.6", "4.5", "", "0", "", "", ""},
         Rifiuto(EsitoCampo::DistanzaFuori)},
        {{"stripline", "3", "1.6", "4.5", "", "", "0.02", "3.5", ""},
         Rifiuto(EsitoCampo::MascheraSuStripline)},
        {{"microstriscia", "3", "1.6", "4.5", "", "", "17", "3.5", ""},
         Rifiuto(EsitoCampo::MascheraTroppoSpessa)},
        {{"microstriscia", "3", "1.6", "0.5", "", "", "", "", ""}, Rifiuto(EsitoCampo::ErSottoUno)},
    };
    for (const auto &caso : casi) {
        const auto esito = CalcolaCampo(caso.testi, ".");
        EXPECT_EQ(esito.esito, caso.esito) << caso.testi.w << ' ' << morvessa::Codice(caso.esito);
        EXPECT_TRUE(esito.tabelle.Ok());
        for (const auto &testo : esito.Testi) {
            EXPECT_EQ(testo, "");
        }
    }
}

// Where the tables give no Zc for the solver's section, the figures stand and the tables'
// own outcome says why.
TEST(CampoTesti, LeTabelleDiconoPercheNoZc) {
    const auto esito =
        CalcolaCampo({"microstriscia", "0.1", "1.6", "4.5", "", "", "", "", ""}, ".");
    ASSERT_TRUE(esito.esito.Ok());
    EXPECT_EQ(esito.tabelle.tipo, c::TipoEsitoTesti::Tabelle);
    EXPECT_EQ(esito.tabelle.tabelle, morvessa::Esito::FuoriIntervallo);
    EXPECT_NE(esito.Testi[c::FiguraZc], "");
    EXPECT_EQ(esito.Testi[c::FiguraZcTabelle], "");
    EXPECT_EQ(esito.Testi[c::FiguraScarto], "");
}

// The searches read their target as the fields are read and name it when it is not a number;
// texts the tables do not take give the tables' outcome, before any solution.
TEST(CampoTesti, GliEsitiDelleRicerche) {
    const TestiSezione pista{"microstriscia", "", "1.6", "4.5", "", "", "", "", ""};
    const auto zc = c::TrovaLarghezzaTesti(pista, "50 ohm");
    EXPECT_EQ(zc.esito, NonNumero(c::CampoTesto::ZcVoluta));
    EXPECT_EQ(zc.Trovata, "");
    // A field of the rest that is not a number is named as itself.
    const auto rame =
        c::TrovaLarghezzaTesti({"microstriscia", "", "1.6", "4.5", "rame", "", "", "", ""}, "50");
    EXPECT_EQ(rame.esito, NonNumero(c::CampoTesto::T));
    const TestiSezione coppia{"microstriscia", "0.2", "0.2", "4.3", "", "", "", "", ""};
    EXPECT_EQ(c::TrovaDistanzaTesti(coppia, "").esito, NonNumero(c::CampoTesto::ZdiffVoluta));
    EXPECT_EQ(c::TrovaDistanzaTesti(coppia, "cento").esito, NonNumero(c::CampoTesto::ZdiffVoluta));
    // The tables take the point alone.
    for (const auto &esito :
         {c::TrovaLarghezzaTesti({"microstriscia", "", "1.6", "4,5", "", "", "", "", ""}, "50")
              .esito,
          c::TrovaDistanzaTesti({"microstriscia", "0.2", "0.2", "4,3", "", "", "", "", ""}, "100")
              .esito}) {
        EXPECT_EQ(esito.tipo, c::TipoEsitoTesti::Tabelle);
        EXPECT_EQ(esito.tabelle, morvessa::Esito::ErCarattere);
    }
    const auto scatola = c::CalcolaScatolaTolleranze(
        {"microstriscia", "3", "1.6", "4.5", "", "", "", "", ""}, "100%", "0", "0", ".");
    EXPECT_EQ(scatola.esito.tipo, c::TipoEsitoTesti::Tabelle);
    EXPECT_EQ(scatola.esito.tabelle, morvessa::Esito::TolRapportoBasso);
    EXPECT_EQ(scatola.Testi[0], "");
}

// The box's tolerances on the section's own inputs, as the panel types them: read as dw is, a
// comma for the point and blanks around, an empty one none; one that is not a tolerance names
// its input, whichever it is, and gives no figure.
TEST(CampoTesti, LeTolleranzeDellaSezioneInTesto) {
    const TestiSezione sezione{"microstriscia", "3", "1.6", "4.5", "0.035", "", "0.02", "3.5", ""};
    const auto conTesti = [&](const c::TestiTolleranzeSezione &tolleranze) {
        return c::CalcolaScatolaTolleranze(sezione, "0", "0", "0", ".", tolleranze);
    };
    const auto conLette = [&](const c::TolleranzeSezione &tolleranze) {
        return c::CalcolaScatolaCampo(sezione, {"3", "1.6", "4.5"}, {"3", "1.6", "4.5"}, ".",
                                      tolleranze);
    };
    const auto t = morvessa::LeggiTolleranza("0.005");
    const auto maschera = morvessa::LeggiTolleranza("20%");
    ASSERT_TRUE(t && maschera);
    const auto letta = conLette({t, std::nullopt, maschera, std::nullopt, std::nullopt});
    ASSERT_TRUE(letta.esito.Ok());
    EXPECT_NE(letta.Testi, conLette({}).Testi);
    EXPECT_EQ(conTesti({" 0,005 ", "", "20%", " ", ""}).Testi, letta.Testi);
    EXPECT_EQ(conTesti({}).Testi, conLette({}).Testi);

    constexpr c::CampoTesto campi[] = {c::CampoTesto::T, c::CampoTesto::S, c::CampoTesto::Maschera,
                                       c::CampoTesto::ErMaschera, c::CampoTesto::Incisione};
    std::vector<std::string> frasi;
    for (std::size_t k = 0; k < c::NumeroTolleranzeSezione; ++k) {
        for (const std::string_view testo : {"abc", "-0.01", "1,2,3", "5%%", "inf"}) {
            SCOPED_TRACE(std::string(testo) + " at " + std::to_string(k));
            c::TestiTolleranzeSezione tolleranze{};
            tolleranze[k] = testo;
            const auto e = conTesti(tolleranze);
            EXPECT_EQ(e.esito.tipo, c::TipoEsitoTesti::Tolleranza);
            EXPECT_EQ(e.esito.campo, campi[k]);
            EXPECT_EQ(morvessa::Codice(e.esito), "campo_tol_numero");
            for (const auto &figura : e.Testi) {
                EXPECT_EQ(figura, "");
            }
            if (testo == "abc") {
                frasi.push_back(morvessa::FraseCompleta(e.esito));
            }
        }
    }
    // Each input's sentence its own.
    std::sort(frasi.begin(), frasi.end());
    EXPECT_EQ(std::unique(frasi.begin(), frasi.end()), frasi.end());
    EXPECT_EQ(frasi.size(), c::NumeroTolleranzeSezione);
    // The tables' refusal of w, h and er comes first.
    EXPECT_EQ(c::CalcolaScatolaTolleranze(sezione, "100%", "0", "0", ".", {"abc"}).esito.tipo,
              c::TipoEsitoTesti::Tabelle);
}

} // namespace

namespace {

// A row added to the solver's table must not take a name another figure has: the command line
// would find one column for two, and the page one output for two figures.
TEST(CampoTesti, OgniNomeDellaTabellaEUnoSolo) {
    std::vector<std::string_view> colonne, riquadri, id;
    for (const auto &g : morvessa::Grandezze) {
        colonne.insert(colonne.end(), {g.colonna, g.colonnaMinima, g.colonnaMassima});
        id.push_back(g.id);
    }
    std::vector<int> posti;
    for (const auto &g : c::GrandezzeCampo) {
        colonne.insert(colonne.end(), {g.colonna, g.colonnaMinima, g.colonnaMassima});
        riquadri.push_back(g.riquadro);
        id.push_back(g.id);
        if (!g.etichetta.empty()) {
            posti.push_back(g.lettura);
        }
        // A figure the box bounds has both ends' columns and its name for the note.
        EXPECT_EQ(g.colonnaMinima.empty(), g.colonnaMassima.empty()) << g.id;
        EXPECT_EQ(g.colonnaMinima.empty(), g.nome.empty()) << g.id;
        // Only the tables' comparisons have no formula, and they are one strip's.
        if (g.calcola == nullptr) {
            EXPECT_EQ(g.piste, c::Piste::Una) << g.id;
            EXPECT_TRUE(g.colonna.empty()) << g.id;
        }
    }
    for (auto *nomi : {&colonne, &riquadri, &id}) {
        std::erase(*nomi, std::string_view{});
        std::sort(nomi->begin(), nomi->end());
        const auto doppio = std::adjacent_find(nomi->begin(), nomi->end());
        EXPECT_TRUE(doppio == nomi->end()) << (doppio == nomi->end() ? "" : *doppio);
    }
    std::sort(posti.begin(), posti.end());
    EXPECT_EQ(std::adjacent_find(posti.begin(), posti.end()), posti.end());
}

} // namespace
