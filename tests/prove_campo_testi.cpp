#include "calcolo.hpp"
#include "campo.hpp"
#include "campo_testi.hpp"
#include "esiti.hpp"
#include "grandezze.hpp"
#include "messaggi.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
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
        ASSERT_EQ(esito.Messaggio, "") << caso.testi.w;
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
            EXPECT_EQ(esito.MessaggioTabelle, morvessa::messaggi::CampoTabelleMicrostriscia);
            EXPECT_EQ(f[c::FiguraZcTabelle], "");
            continue;
        }
        // The tables' Zc as the window writes it, and its distance from the solver's.
        const auto tabelle = morvessa::CalcolaValori("3", "1.6", "4.5");
        EXPECT_EQ(f[c::FiguraZcTabelle], morvessa::CalcolaZcKv("3", "1.6", "4.5").TestoZc);
        ASSERT_EQ(f[c::FiguraScarto].front(), '+'); // the tables' Zc is above the solver's here
        EXPECT_NEAR(Letto(f[c::FiguraScarto].substr(1)),
                    100 * (tabelle.Valori.Zc - atteso.singolo.Zc) / atteso.singolo.Zc, 0.005);
    }
    EXPECT_EQ(CalcolaCampo(casi[0].testi, ",").Testi[c::FiguraZc].find('.'), std::string::npos);
}

// What cannot be solved gives one sentence and no figure: a text that is not a number names its
// field; the solver's refusals are its own sentences.
TEST(CampoTesti, UnMessaggioEMaiUnaFigura) {
    const std::string nonNumero = std::string(morvessa::messaggi::CampoNumeroInizio);
    struct Caso {
        TestiSezione testi;
        std::string messaggio;
    };
    const Caso casi[] = {
        {{"microstriscia", "3 mm", "1.6", "4.5", "", "", "", "", ""},
         nonNumero + "la larghezza w" + std::string(morvessa::messaggi::CampoNumeroFine)},
        {{"microstriscia", "3", "", "4.5", "", "", "", "", ""},
         nonNumero + "lo spessore h" + std::string(morvessa::messaggi::CampoNumeroFine)},
        {{"microstriscia", "3", "1.6", "4.5", "", "", "0.02", "", ""},
         nonNumero + "la costante dielettrica del solder mask" +
             std::string(morvessa::messaggi::CampoNumeroFine)},
        {{"coassiale", "3", "1.6", "4.5", "", "", "", "", ""},
         std::string(morvessa::messaggi::CampoGeometria)},
        {{"microstriscia", "3", "1.6", "4.5", "4", "", "", "", ""},
         std::string(morvessa::Frase(EsitoCampo::SpessoreOltreLarghezza))},
        {{"microstriscia", "300", "1.6", "4.5", "", "", "", "", ""},
         std::string(morvessa::Frase(EsitoCampo::RapportoFuori))},
        {{"microstriscia", "3", "1.6", "4.5", "", "0", "", "", ""},
         std::string(morvessa::Frase(EsitoCampo::DistanzaFuori))},
        {{"stripline", "3", "1.6", "4.5", "", "", "0.02", "3.5", ""},
         std::string(morvessa::Frase(EsitoCampo::MascheraSuStripline))},
        {{"microstriscia", "3", "1.6", "4.5", "", "", "17", "3.5", ""},
         std::string(morvessa::Frase(EsitoCampo::MascheraTroppoSpessa))},
        {{"microstriscia", "3", "1.6", "0.5", "", "", "", "", ""},
         std::string(morvessa::Frase(EsitoCampo::ErSottoUno))},
    };
    for (const auto &caso : casi) {
        const auto esito = CalcolaCampo(caso.testi, ".");
        EXPECT_EQ(esito.Messaggio, caso.messaggio) << caso.testi.w;
        for (const auto &testo : esito.Testi) {
            EXPECT_EQ(testo, "");
        }
    }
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
