#include "calcolo.hpp"
#include "grandezze.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace {

using morvessa::Grandezze;

// Every figure of a few lines, written as the command line writes it, by the figure's id: a
// figure added to the table without its expected values here fails.
TEST(Grandezze, IValoriDiOgniFigura) {
    struct Caso {
        const char *w, *h, *er;
        std::map<std::string_view, std::string_view> attesi;
    };
    const Caso casi[] = {
        {"3",
         "1.6",
         "4.5",
         {{"zc", "50.31"},
          {"kv", "0.545"},
          {"eps_eff", "3.3625"},
          {"ritardo", "6.117"},
          {"induttanza", "0.30771"},
          {"capacita", "0.12158"}}},
        {"5",
         "1.4",
         "2.74",
         {{"zc", "40.44"},
          {"kv", "0.658"},
          {"eps_eff", "2.3075"},
          {"ritardo", "5.067"},
          {"induttanza", "0.20490"},
          {"capacita", "0.12530"}}},
        // w/h = 0.1 in the typed decimals, in air.
        {"0.16",
         "1.6",
         "1",
         {{"zc", "260.00"},
          {"kv", "1.000"},
          {"eps_eff", "1.0000"},
          {"ritardo", "3.336"},
          {"induttanza", "0.86727"},
          {"capacita", "0.01283"}}},
        {"14",
         "1.4",
         "10.2",
         {{"zc", "9.43"},
          {"kv", "0.337"},
          {"eps_eff", "8.8200"},
          {"ritardo", "9.906"},
          {"induttanza", "0.09340"},
          {"capacita", "1.05073"}}},
    };
    for (const auto &caso : casi) {
        const auto linea = morvessa::CalcolaValori(caso.w, caso.h, caso.er);
        ASSERT_EQ(linea.esito, morvessa::Esito::Ok) << caso.w;
        const auto valori = morvessa::CalcolaGrandezze(linea.Valori);
        ASSERT_EQ(caso.attesi.size(), Grandezze.size());
        for (std::size_t i = 0; i < Grandezze.size(); ++i) {
            const auto atteso = caso.attesi.find(Grandezze[i].id);
            ASSERT_NE(atteso, caso.attesi.end()) << Grandezze[i].id;
            EXPECT_EQ(morvessa::ScriviGrandezza(i, valori[i]), atteso->second)
                << caso.w << " " << caso.h << " " << caso.er << " " << Grandezze[i].id;
        }
    }
    // The separator of the results.
    const auto linea = morvessa::CalcolaValori("3", "1.6", "4.5").Valori;
    EXPECT_EQ(morvessa::ScriviGrandezza(morvessa::GrandezzaZc, linea.Zc, ","), "50,31");
}

// The result boxes show the table's Zc and kv, written with the table's patterns and the given
// separator, and nothing when the press gives a message.
TEST(Grandezze, IRiquadriSonoQuelliDellaTabella) {
    ASSERT_EQ(morvessa::NumeroRiquadri, 2u);
    EXPECT_EQ(Grandezze[morvessa::Riquadri[0]].riquadro, "Label1");
    EXPECT_EQ(Grandezze[morvessa::Riquadri[1]].riquadro, "Label2");
    EXPECT_EQ(morvessa::RiquadroDi(morvessa::GrandezzaZc), 0u);
    EXPECT_EQ(morvessa::RiquadroDi(morvessa::GrandezzaKv), 1u);
    EXPECT_EQ(morvessa::RiquadroDi(morvessa::IndiceGrandezza("ritardo")), morvessa::NumeroRiquadri);
    struct Caso {
        const char *w, *h, *er, *separatore;
        morvessa::Esito esito;
        const char *zc, *kv;
    };
    const Caso casi[] = {
        {"5", "1.4", "2.74", ".", morvessa::Esito::Ok, "40.44", "0.658"},
        {"3", "1.6", "4.5", ",", morvessa::Esito::Ok, "50,31", "0,545"},
        {"5", "1,4", "2.74", ".", morvessa::Esito::HCarattere, "", ""},
        {"5", "0.4", "2.74", ",", morvessa::Esito::FuoriIntervallo, "", ""},
    };
    for (const auto &caso : casi) {
        const auto riquadri = morvessa::CalcolaRiquadri(caso.w, caso.h, caso.er, caso.separatore);
        EXPECT_EQ(riquadri.esito, caso.esito) << caso.w << " " << caso.h;
        EXPECT_EQ(riquadri.Testi[0], caso.zc) << caso.w << " " << caso.h;
        EXPECT_EQ(riquadri.Testi[1], caso.kv) << caso.w << " " << caso.h;
        // CalcolaZcKv names the same two texts.
        const auto zckv = morvessa::CalcolaZcKv(caso.w, caso.h, caso.er, caso.separatore);
        EXPECT_EQ(zckv.esito, caso.esito);
        EXPECT_EQ(zckv.TestoZc, caso.zc);
        EXPECT_EQ(zckv.TestoKv, caso.kv);
    }
}

// A tolerance box bounds the figures that have extremes' columns, Zc and kv, and those only.
TEST(Grandezze, LeLimitateSonoQuelleConGliEstremi) {
    ASSERT_EQ(morvessa::NumeroLimitate, 2u);
    EXPECT_EQ(morvessa::Limitate[0], morvessa::GrandezzaZc);
    EXPECT_EQ(morvessa::Limitate[1], morvessa::GrandezzaKv);
    EXPECT_EQ(morvessa::LimitataDi(morvessa::GrandezzaKv), 1u);
    EXPECT_EQ(morvessa::LimitataDi(morvessa::IndiceGrandezza("capacita")),
              morvessa::NumeroLimitate);
    const auto linea = morvessa::CalcolaValori("3", "1.6", "4.5").Valori;
    const auto limitate = morvessa::CalcolaLimitate(linea);
    const auto tutte = morvessa::CalcolaGrandezze(linea);
    for (std::size_t k = 0; k < morvessa::NumeroLimitate; ++k) {
        EXPECT_EQ(limitate[k], tutte[morvessa::Limitate[k]]) << k;
    }
}

// Ids, column names and result boxes each stand once; every figure has a label and a pattern.
TEST(Grandezze, NomiUnaVoltaSola) {
    std::set<std::string_view> id, colonne, riquadri;
    for (const auto &g : Grandezze) {
        EXPECT_TRUE(id.insert(g.id).second) << g.id;
        for (const std::string_view colonna : {g.colonna, g.colonnaMinima, g.colonnaMassima}) {
            if (!colonna.empty()) {
                EXPECT_TRUE(colonne.insert(colonna).second) << colonna;
            }
        }
        // A figure has both extremes or neither.
        EXPECT_EQ(g.colonnaMinima.empty(), g.colonnaMassima.empty()) << g.id;
        if (!g.riquadro.empty()) {
            EXPECT_TRUE(riquadri.insert(g.riquadro).second) << g.riquadro;
        }
        EXPECT_FALSE(g.etichetta.empty()) << g.id;
        EXPECT_NE(g.schema.find('0'), std::string_view::npos) << g.id;
        EXPECT_NE(g.calcola, nullptr) << g.id;
    }
}

} // namespace
