/*
 * Checks the search for a grid interval, IndiceIntervallo, and the line values that CalcolaLinea
 * works out from it. The search is tried at each bound and at the doubles next to it. The values
 * are compared exactly with known results, then for continuity from one interval to the next, and
 * last for the inputs that must give no result. An empty result is how CalcolaLinea refuses an
 * input, so the tests assert that one is there before reading it.
 */
#include "linea.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

namespace {

using morvessa::CalcolaLinea;
using morvessa::IndiceIntervallo;

// The grid bounds, written out here on their own so that a bound computed rather than
// typed in the program shows up.
constexpr std::array<double, 37> Limiti = {
    0.1,  0.15, 0.2,  0.25, 0.3,  0.35, 0.4, 0.45, 0.5, 0.55, 0.6, 0.65, 0.7,
    0.75, 0.8,  0.85, 0.9,  0.95, 1,    1.5, 2,    2.5, 3,    3.5, 4,    4.5,
    5,    5.5,  6,    6.5,  7,    7.5,  8,   8.5,  9,   9.5,  10,
};

TEST(IndiceIntervallo, OgniLimiteApreIlSuoIntervallo) {
    for (int i = 0; i < 37; ++i) {
        SCOPED_TRACE(i);
        const double limite = Limiti[i];
        EXPECT_EQ(IndiceIntervallo(limite), i);
        if (i > 0) {
            EXPECT_EQ(IndiceIntervallo(std::nextafter(limite, 0.0)), i - 1);
        }
        // The last bound has no neighbour to check: the double above 10 is already outside the
        // grid. The 11.0 only gives nextafter its direction.
        if (i < 36) {
            EXPECT_EQ(IndiceIntervallo(std::nextafter(limite, 11.0)), i);
        }
    }
}

TEST(IndiceIntervallo, ILimitiCalcolatiSarebberoUnUlpSopra) {
    // 0.1 + 0.05 * i misses these bounds; the typed bounds must put them one interval up.
    for (const int i : {1, 4, 7, 12, 17}) {
        SCOPED_TRACE(i);
        // For i = 4 the formula gives 0.30000000000000004, so a computed bound would leave 0.3 in
        // interval 3 instead of 4.
        EXPECT_LT(Limiti[i], 0.1 + 0.05 * i);
        EXPECT_EQ(IndiceIntervallo(Limiti[i]), i);
    }
}

// The search clamps instead of failing; it is CalcolaLinea that refuses a ratio outside 0.1 to 10.
TEST(IndiceIntervallo, FuoriDalDominioLIntervalloPiuVicino) {
    EXPECT_EQ(IndiceIntervallo(0.05), 0);
    EXPECT_EQ(IndiceIntervallo(-1e300), 0);
    EXPECT_EQ(IndiceIntervallo(11), 36);
}

struct CasoLinea {
    double r, er;
    int intervallo;
    double Zc, kv;
};

void PrintTo(const CasoLinea &caso, std::ostream *os) {
    *os << "r " << caso.r << ", er " << caso.er;
}

class ValoriNoti : public ::testing::TestWithParam<CasoLinea> {};

// Equality is exact, so even a reordering of the arithmetic that changes just the last bit fails.
TEST_P(ValoriNoti, AlBit) {
    const auto &caso = GetParam();
    EXPECT_EQ(IndiceIntervallo(caso.r), caso.intervallo);
    const auto linea = CalcolaLinea(caso.r, caso.er);
    ASSERT_TRUE(linea.has_value());
    EXPECT_EQ(linea->Zc, caso.Zc);
    EXPECT_EQ(linea->kv, caso.kv);
}

// Where only the effective permittivity is known, kv is 1 / its root.
double KvDa(double epsEff) {
    return 1 / std::sqrt(epsEff);
}

INSTANTIATE_TEST_SUITE_P(
    Tabella, ValoriNoti,
    ::testing::Values(CasoLinea{5 / 1.4, 2.74, 23, 40.43904632638095, 0.6583100564759689},
                      CasoLinea{1.0, 2.74, 18, 86.66807390305325, 0.6878418563734385},
                      CasoLinea{0.1, 1, 0, 260, 1}, CasoLinea{10, 1, 36, 28, 1},
                      CasoLinea{10, 2.74, 36, 17.783603545472026, 0.6351286980525723},
                      CasoLinea{2.0, 4.5, 20, 47.86568980339706, 0.5439282932204211},
                      CasoLinea{0.15, 2.74, 1, 167.24390180343676, 0.7116761778869649},
                      CasoLinea{9.5, 2.74, 35, 18.45113764588727, 0.6362461257202506},
                      CasoLinea{0.14 / 1.4, 2.74, 0, 185.85657736002133, KvDa(1.9570000000000003)},
                      CasoLinea{5 / 1.4, 0, 23, 123.20967483816936, 2.0057388927143847},
                      CasoLinea{0.9999999, 2.74, 17, 86.66807679711793, 0.6878418575059564}));

TEST(CalcolaLinea, EpsEffDeiValoriNoti) {
    // The effective permittivity behind kv, checked through kv itself.
    EXPECT_EQ(CalcolaLinea(5 / 1.4, 2.74)->kv, KvDa(2.307485714285715));
    EXPECT_EQ(CalcolaLinea(1.0, 2.74)->kv, KvDa(2.1136));
    EXPECT_EQ(CalcolaLinea(2.0, 4.5)->kv, KvDa(3.3800000000000003));
    EXPECT_EQ(CalcolaLinea(0.15, 2.74)->kv, KvDa(1.9744000000000002));
}

TEST(CalcolaLinea, ContinuaAttraversoOgniLimite) {
    // Each interval must end at the next grid point's table values: a mistyped slope or
    // grid point makes a jump here.
    for (int i = 1; i < 37; ++i) {
        SCOPED_TRACE(i);
        const auto sotto = CalcolaLinea(std::nextafter(Limiti[i], 0.0), 4.5);
        const auto sopra = CalcolaLinea(Limiti[i], 4.5);
        ASSERT_TRUE(sotto && sopra);
        // The lower side is reached along the slope of interval i - 1 and the upper one starts
        // from grid point i, so the two may differ by rounding. The tolerance is relative for Zc
        // and absolute for kv.
        EXPECT_NEAR(sotto->Zc, sopra->Zc, 1e-12 * sopra->Zc);
        EXPECT_NEAR(sotto->kv, sopra->kv, 1e-12);
    }
}

TEST(CalcolaLinea, AriaInTuttoIlCampo) {
    for (const double r : Limiti) {
        // With er 1 the term (er - 1) is exactly zero, so kv must be exactly 1 whatever the table
        // holds.
        EXPECT_EQ(CalcolaLinea(r, 1)->kv, 1.0) << r;
    }
}

TEST(CalcolaLinea, NessunRisultatoSenzaPermittivitaPositiva) {
    // w 5, h 1.4: eps_eff = 1 + (er - 1) * 0.7514285714285714 reaches zero near -0.3308.
    const double r = 5 / 1.4;
    EXPECT_FALSE(CalcolaLinea(r, -0.5));
    EXPECT_FALSE(CalcolaLinea(r, -0.3307984790874525));
    // Just inside the limit: 1 - 1.33 * 0.75143 is about 0.0006, still positive. With -0.5 it is
    // about -0.127, which has no real root.
    EXPECT_TRUE(CalcolaLinea(r, -0.33));
    EXPECT_FALSE(CalcolaLinea(0.1, -0.82)); // q = 0.55: limit about -0.818
    EXPECT_TRUE(CalcolaLinea(0.1, -0.81));
    EXPECT_FALSE(CalcolaLinea(10, -0.18)); // q = 0.85: limit about -0.176
    EXPECT_TRUE(CalcolaLinea(10, -0.17));
    EXPECT_FALSE(CalcolaLinea(r, -std::numeric_limits<double>::max()));
}

TEST(CalcolaLinea, NessunRisultatoFuoriDalDominio) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    // The first two are the nearest doubles outside the domain, whose ends are themselves
    // accepted. NaN compares false with everything, so a test for "too small or too large" alone
    // would let it through.
    for (const double r : {std::nextafter(0.1, 0.0), std::nextafter(10.0, 11.0), nan, inf, -inf}) {
        EXPECT_FALSE(CalcolaLinea(r, 2.74)) << r;
    }
    // Positive infinity needs refusing on its own account: it would pass a bare check that the
    // effective permittivity is above zero.
    for (const double er : {nan, inf, -inf}) {
        EXPECT_FALSE(CalcolaLinea(1, er)) << er;
    }
}

} // namespace
