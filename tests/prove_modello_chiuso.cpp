// The tables against the Hammerstad-Jensen (1980) closed form for a microstrip of zero
// thickness. The tables are measured values and depart from it by up to about 9 %; a
// mistyped entry departs by far more.
#include "hammerstad_jensen.hpp"
#include "linea.hpp"
#include "tabelle.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class ModelloChiuso : public ::testing::TestWithParam<double> {};

TEST_P(ModelloChiuso, TabelleEntroIlDieciPerCento) {
    const double er = GetParam();
    for (const double u : morvessa::tabelle::Limiti) {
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
