// The tables against the Hammerstad-Jensen (1980) closed form for a microstrip of zero
// thickness. The tables are measured values and depart from it by up to about 9 %; a
// mistyped entry departs by far more.
#include "hammerstad_jensen.hpp"
#include "linea.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

constexpr std::array<double, 37> Griglia = {
    0.1,  0.15, 0.2,  0.25, 0.3,  0.35, 0.4, 0.45, 0.5, 0.55, 0.6, 0.65, 0.7,
    0.75, 0.8,  0.85, 0.9,  0.95, 1,    1.5, 2,    2.5, 3,    3.5, 4,    4.5,
    5,    5.5,  6,    6.5,  7,    7.5,  8,   8.5,  9,   9.5,  10,
};

class ModelloChiuso : public ::testing::TestWithParam<double> {};

TEST_P(ModelloChiuso, TabelleEntroIlDieciPerCento) {
    const double er = GetParam();
    for (const double u : Griglia) {
        SCOPED_TRACE(u);
        const auto linea = morvessa::CalcolaLinea(u, er);
        ASSERT_TRUE(linea.has_value());
        const double epsEff = morvessa::riferimento::EpsEff(u, er);
        const double zc = morvessa::riferimento::Zc(u, er);
        const double kv = 1 / std::sqrt(epsEff);
        EXPECT_NEAR(linea->Zc / zc, 1.0, 0.10) << "Zc " << linea->Zc << " vs " << zc;
        EXPECT_NEAR(linea->kv / kv, 1.0, 0.10) << "kv " << linea->kv << " vs " << kv;
    }
}

INSTANTIATE_TEST_SUITE_P(Vetronite, ModelloChiuso, ::testing::Values(1.0, 2.2, 2.74, 4.5, 10.0));

} // namespace
