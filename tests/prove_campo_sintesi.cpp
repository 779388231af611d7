// The searches on the field solver: the gap of a pair for a target Zdiff and the width for a
// target Zc, each held to what the solver itself says at the grid point found and at its two
// neighbours, and the gap's range, its bounds and the solver's refusals.
#include "campo_sintesi.hpp"
#include "sezioni_campo.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

using morvessa::campo::DistanzaCampo;
using morvessa::campo::EsitoCampo;
using morvessa::campo::Geometria;
using morvessa::campo::Griglia;
using morvessa::campo::Risolvi;
using morvessa::campo::Sezione;
using morvessa::campo::TrovaDistanzaCampo;
using morvessa::campo::TrovaLarghezzaCampo;
using morvessa::prove::ConMaschera;
using morvessa::prove::Sez;

// A pair of these strips, its gap for the search (or Zdiff) to fill in.
Sezione Coppia(Geometria geometria, double w, double h, double er, double t = 0) {
    return morvessa::prove::Coppia(Sez(geometria, w, h, er, t), 0);
}

double Zdiff(Sezione sezione, std::int64_t millesimi) {
    sezione.s = static_cast<double>(millesimi) / 1000;
    const auto r = Risolvi(sezione);
    EXPECT_EQ(r.esito, EsitoCampo::Ok) << "s = " << sezione.s;
    return r.Zdiff;
}

struct CasoDistanza {
    const char *nome;
    Sezione sezione;
    double obiettivo;
};

// Named in the test's name already; its bytes would say nothing.
void PrintTo(const CasoDistanza &caso, std::ostream *uscita) {
    *uscita << caso.nome;
}

class DistanzaTrovata : public testing::TestWithParam<CasoDistanza> {};

// The gap found gives a Zdiff within the change of one grid step of the target, and neither
// neighbour is nearer; Zdiff rises through the three.
TEST_P(DistanzaTrovata, PiuVicinaDelleVicine) {
    const auto &c = GetParam();
    const DistanzaCampo d = TrovaDistanzaCampo(c.obiettivo, c.sezione);
    ASSERT_EQ(d.esito, EsitoCampo::Ok);
    ASSERT_FALSE(d.fuoriPortata) << d.minima << " ... " << d.massima;
    ASSERT_GT(d.millesimi, 1);
    EXPECT_LE(d.minima, c.obiettivo);
    EXPECT_GE(d.massima, c.obiettivo);
    const double z = Zdiff(c.sezione, d.millesimi);
    const double prima = Zdiff(c.sezione, d.millesimi - 1);
    const double dopo = Zdiff(c.sezione, d.millesimi + 1);
    EXPECT_LT(prima, z);
    EXPECT_LT(z, dopo);
    const double scarto = std::abs(z - c.obiettivo);
    EXPECT_LE(scarto, std::abs(prima - c.obiettivo));
    EXPECT_LE(scarto, std::abs(dopo - c.obiettivo));
    EXPECT_LE(scarto, std::max(dopo - z, z - prima));
    // As a field text, to the thousandth.
    double letta = 0;
    const auto fine = d.TestoS.data() + d.TestoS.size();
    EXPECT_EQ(std::from_chars(d.TestoS.data(), fine, letta).ptr, fine);
    EXPECT_EQ(std::llround(letta * 1000), d.millesimi);
    EXPECT_EQ(d.TestoS.size() - d.TestoS.find('.'), 4U);
    // A bisection: the two ends, then one solve per halving of the grid searched.
    const double punti = c.sezione.h * 1000 *
                         (c.sezione.geometria == Geometria::Stripline
                              ? morvessa::campo::DistanzaMassimaStripline
                              : morvessa::campo::DistanzaMassimaMicrostriscia);
    EXPECT_LE(d.Risoluzioni, 2 + static_cast<int>(std::ceil(std::log2(punti))));
}

INSTANTIATE_TEST_SUITE_P(
    Casi, DistanzaTrovata,
    testing::Values(
        CasoDistanza{"Fr4_100", Coppia(Geometria::Microstriscia, 0.2, 0.2, 4.3), 100},
        CasoDistanza{"Fr4_90", Coppia(Geometria::Microstriscia, 0.2, 0.2, 4.3), 90},
        CasoDistanza{"Fr4_rame_100", Coppia(Geometria::Microstriscia, 0.15, 0.2, 4.3, 0.035), 100},
        CasoDistanza{"Stripline_100", Coppia(Geometria::Stripline, 0.1, 0.2, 4.3), 100},
        CasoDistanza{"Stripline_85", Coppia(Geometria::Stripline, 0.15, 0.25, 3.5, 0.017), 85}),
    [](const auto &info) { return std::string(info.param.nome); });

// Zdiff rises as the gap grows, and at the widest gap searched the pair has all but stopped
// coupling: just below twice one strip's Zc.
TEST(DistanzaCampo, ZdiffSaleConLaDistanza) {
    struct Caso {
        Geometria geometria;
        double w, h, er;
        std::vector<double> rapporti; // s / h
        double massima;
    };
    const std::vector<Caso> casi = {
        {Geometria::Microstriscia, 0.2, 0.2, 4.3, {0.005, 0.05, 0.25, 0.5, 1, 2, 5, 10}, 10},
        {Geometria::Microstriscia, 1, 0.5, 3, {0.01, 0.3, 1, 3, 10}, 10},
        {Geometria::Stripline, 0.1, 0.2, 4.3, {0.005, 0.05, 0.25, 0.5, 1, 2, 3}, 3},
    };
    for (const auto &c : casi) {
        const double dueZc = 2 * Risolvi(Sez(c.geometria, c.w, c.h, c.er)).singolo.Zc;
        double prima = 0;
        for (const double q : c.rapporti) {
            const double z =
                Zdiff(Coppia(c.geometria, c.w, c.h, c.er), std::llround(q * c.h * 1000));
            EXPECT_GT(z, prima) << "s/h " << q;
            EXPECT_LT(z, dueZc) << "s/h " << q;
            prima = z;
        }
        EXPECT_EQ(c.rapporti.back(), c.massima);
        EXPECT_GT(prima, dueZc * (1 - 0.006)) << "w " << c.w;
    }
}

// A target that is a grid gap's own Zdiff gives that gap.
TEST(DistanzaCampo, ObiettivoSuUnPuntoDellaGriglia) {
    const Sezione sezione = Coppia(Geometria::Microstriscia, 0.3, 0.2, 4.3);
    for (const std::int64_t s : {std::int64_t{37}, std::int64_t{412}}) {
        const DistanzaCampo d = TrovaDistanzaCampo(Zdiff(sezione, s), sezione);
        EXPECT_EQ(d.esito, EsitoCampo::Ok);
        EXPECT_EQ(d.millesimi, s);
    }
}

// A target no grid gap reaches, below or above: the range, and no gap.
TEST(DistanzaCampo, FuoriPortata) {
    struct Caso {
        Sezione sezione;
        double obiettivo;
    };
    const std::vector<Caso> casi = {
        {Coppia(Geometria::Microstriscia, 0.2, 0.2, 4.3), 150},
        {Coppia(Geometria::Microstriscia, 0.2, 0.2, 4.3), 40},
        {Coppia(Geometria::Stripline, 0.1, 0.2, 4.3), 200},
        {Coppia(Geometria::Microstriscia, 0.2, 0.2, 4.3), std::numeric_limits<double>::quiet_NaN()},
    };
    for (const auto &c : casi) {
        const DistanzaCampo d = TrovaDistanzaCampo(c.obiettivo, c.sezione);
        EXPECT_EQ(d.esito, EsitoCampo::Ok);
        EXPECT_TRUE(d.fuoriPortata) << c.obiettivo;
        EXPECT_TRUE(d.TestoS.empty());
        EXPECT_LT(d.minima, d.massima);
        EXPECT_FALSE(d.minima <= c.obiettivo && c.obiettivo <= d.massima);
        EXPECT_EQ(d.Risoluzioni, 2);
    }
}

// The narrowest gap is the solver's own: on a thick board the grid's first step is refused.
TEST(DistanzaCampo, LaPiuStrettaCheIlRisolutorePrende) {
    Sezione sezione = Coppia(Geometria::Microstriscia, 2.5, 2.5, 4.5);
    const DistanzaCampo d = TrovaDistanzaCampo(1, sezione);
    ASSERT_EQ(d.esito, EsitoCampo::Ok);
    ASSERT_TRUE(d.fuoriPortata);
    EXPECT_EQ(d.minima, Zdiff(sezione, 3));
    sezione.s = 0.002;
    EXPECT_EQ(morvessa::campo::Controlla(sezione), EsitoCampo::DistanzaFuori);
}

// The solver's refusals come back as they are, with no figure; so does a board too thin for
// any grid gap, and a grid left empty by the caller.
TEST(DistanzaCampo, RifiutiDelRisolutore) {
    struct Caso {
        Sezione sezione;
        Griglia griglia;
        EsitoCampo esito;
    };
    const Sezione maschera = ConMaschera(Coppia(Geometria::Stripline, 0.2, 0.2, 4.3));
    const std::vector<Caso> casi = {
        {Coppia(Geometria::Microstriscia, 0.001, 0.2, 4.3), {}, EsitoCampo::RapportoFuori},
        {Coppia(Geometria::Microstriscia, 0.1, 0.2, 4.3, 0.2),
         {},
         EsitoCampo::SpessoreOltreLarghezza},
        {Coppia(Geometria::Microstriscia, 0.2, 0, 4.3), {}, EsitoCampo::DimensioneNonPositiva},
        {Coppia(Geometria::Microstriscia, 0.2, std::nan(""), 4.3), {}, EsitoCampo::NonFinito},
        {Coppia(Geometria::Microstriscia, 0.2, 0.2, 0.5), {}, EsitoCampo::ErSottoUno},
        {maschera, {}, EsitoCampo::MascheraSuStripline},
        {Coppia(Geometria::Microstriscia, 0.00005, 0.00005, 4.3), {}, EsitoCampo::DistanzaFuori},
        {Coppia(Geometria::Microstriscia, 0.2, 0.2, 4.3), {500, 400}, EsitoCampo::DistanzaFuori},
    };
    for (const auto &c : casi) {
        const DistanzaCampo d = TrovaDistanzaCampo(100, c.sezione, c.griglia);
        EXPECT_EQ(d.esito, c.esito) << c.sezione.w << " " << c.sezione.h;
        EXPECT_FALSE(d.fuoriPortata);
        EXPECT_EQ(d.millesimi, 0);
        EXPECT_TRUE(d.TestoS.empty());
        EXPECT_EQ(d.Risoluzioni, 0);
    }
}

// The width search shares the halving: its width is nearer than either neighbour, Zc falling.
TEST(LarghezzaCampo, PiuVicinaDelleVicine) {
    struct Caso {
        Geometria geometria;
        double h, er, obiettivo;
    };
    const std::vector<Caso> casi = {{Geometria::Microstriscia, 1.6, 4.5, 50},
                                    {Geometria::Stripline, 0.5, 3.5, 50},
                                    {Geometria::Microstriscia, 0.2, 4.3, 75}};
    for (const auto &c : casi) {
        Sezione sezione = Sez(c.geometria, 1, c.h, c.er);
        const auto trovata = TrovaLarghezzaCampo(c.obiettivo, sezione);
        ASSERT_EQ(trovata.esito, EsitoCampo::Ok);
        ASSERT_FALSE(trovata.fuoriPortata);
        const auto zc = [&](std::int64_t millesimi) {
            sezione.w = static_cast<double>(millesimi) / 1000;
            return Risolvi(sezione).singolo.Zc;
        };
        const double z = zc(trovata.millesimi);
        const double prima = zc(trovata.millesimi - 1);
        const double dopo = zc(trovata.millesimi + 1);
        EXPECT_GT(prima, z);
        EXPECT_GT(z, dopo);
        EXPECT_LE(std::abs(z - c.obiettivo), std::abs(prima - c.obiettivo));
        EXPECT_LE(std::abs(z - c.obiettivo), std::abs(dopo - c.obiettivo));
        EXPECT_LE(trovata.Risoluzioni,
                  2 + static_cast<int>(std::ceil(std::log2(100 * c.h * 1000))));
    }
}

} // namespace
