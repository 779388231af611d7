/*
 * Checks the double that LeggiNumero reads from the start of a text. Each row pairs a text with
 * its expected value, and one parameterised test compares both the value and the sign. The groups
 * of rows go from the accepted shapes of a number, through inputs with hundreds of digits and the
 * two ends of the range of a double, to fields of ten million characters.
 */
#include "lettura.hpp"
#include "testo_ripetuto.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using morvessa::LeggiNumero;

constexpr double Infinito = std::numeric_limits<double>::infinity();

// The text is given either whole or in parts: a start, a count, the character to repeat and an
// optional end. So {"0.", 10'000'000, '0', "1"} stands for a 1 after ten million zeros, without a
// literal of that size.
struct CasoLettura {
    morvessa::prove::TestoRipetuto testo;
    double valore;
};

// Hands over to the PrintTo of TestoRipetuto, found through its argument's namespace, so that
// GoogleTest describes a case by its text.
void PrintTo(const CasoLettura &caso, std::ostream *os) {
    PrintTo(caso.testo, os);
}

class Lettura : public ::testing::TestWithParam<CasoLettura> {};

// Equal bits, so that -0 and +0 are told apart.
TEST_P(Lettura, ValoreLetto) {
    const auto &caso = GetParam();
    const double letto = LeggiNumero(caso.testo.Testo());
    // No tolerance: the result must be the nearest double itself, so an error of one unit in the
    // last place fails.
    EXPECT_EQ(letto, caso.valore);
    // The comparison above holds -0.0 and 0.0 equal, so a lost sign in "-0" or "-1E-999" shows
    // only here.
    EXPECT_EQ(std::signbit(letto), std::signbit(caso.valore));
}

// The longest start that forms a number counts and the rest is ignored: "2.5E-1.5" is 2.5 times
// 10^-1, 0.25, and its final ".5" is dropped. An exponent without digits is left out, so "1e+-2"
// is 1, and a text that does not start with a number gives 0.
INSTANTIATE_TEST_SUITE_P(
    Forme, Lettura,
    ::testing::Values(
        CasoLettura{"1.23", 1.23}, CasoLettura{"1E-5", 0.00001}, CasoLettura{"5E3", 5000},
        CasoLettura{"5e3", 5000}, CasoLettura{".5", 0.5}, CasoLettura{"5.", 5},
        CasoLettura{"+5", 5}, CasoLettura{"-1.4", -1.4}, CasoLettura{"1.2.3", 1.2},
        CasoLettura{"5-3", 5}, CasoLettura{"1e", 1}, CasoLettura{"1e+", 1}, CasoLettura{"1e-", 1},
        CasoLettura{"--5", 0}, CasoLettura{"-", 0}, CasoLettura{"+", 0}, CasoLettura{"e5", 0},
        CasoLettura{".", 0}, CasoLettura{"", 0}, CasoLettura{"+-e.E", 0}, CasoLettura{"5.e3", 5000},
        CasoLettura{"-.5E+1", -5}, CasoLettura{"1e2e3", 100}, CasoLettura{"1e+-2", 1},
        CasoLettura{"2.5E-1.5", 0.25}, CasoLettura{"-0", -0.0}, CasoLettura{"+0.0e7", 0.0}));

// Correct rounding however many digits are typed.
INSTANTIATE_TEST_SUITE_P(
    MoltreCifre, Lettura,
    ::testing::Values(CasoLettura{"0." + std::string(400, '9'), 1.0},
                      CasoLettura{"1." + std::string(30, '0') + "1", 1.0},
                      CasoLettura{std::string(300, '0') + "1.4", 1.4},
                      // 2^53 + 1 is a tie between two doubles: even wins, but a single
                      // nonzero digit far out tips it up.
                      CasoLettura{"9007199254740993", 9007199254740992.0},
                      CasoLettura{"9007199254740993." + std::string(400, '0') + "1",
                                  9007199254740994.0},
                      CasoLettura{"1" + std::string(400, '0') + "e-400", 1.0},
                      CasoLettura{"0." + std::string(500, '0') + "1e600", 1e99}));

// Beyond the range of a double: infinities out at the top, signed zeros at the bottom,
// subnormals as themselves.
INSTANTIATE_TEST_SUITE_P(
    Estremi, Lettura,
    ::testing::Values(CasoLettura{"1E999", Infinito}, CasoLettura{"-1E999", -Infinito},
                      CasoLettura{"+1e309", Infinito}, CasoLettura{"1.8e308", Infinito},
                      CasoLettura{"1.7976931348623157e308", std::numeric_limits<double>::max()},
                      CasoLettura{std::string(400, '9'), Infinito},
                      CasoLettura{"1e99999999999999999999999999", Infinito},
                      CasoLettura{"0.0001e99999999999999999999999999", Infinito},
                      CasoLettura{"1E-999", 0.0}, CasoLettura{"-1E-999", -0.0},
                      CasoLettura{"1e-99999999999999999999999999", 0.0},
                      CasoLettura{"1000000e-330", 0.0}, CasoLettura{"1000000e-316", 1e-310},
                      CasoLettura{"2e-324", 0.0},
                      CasoLettura{"4.9e-324", std::numeric_limits<double>::denorm_min()},
                      CasoLettura{"-1e-310", -1e-310},
                      CasoLettura{"2.2250738585072014e-308", std::numeric_limits<double>::min()}));

// A pasted field of many megabytes is read in one pass.
INSTANTIATE_TEST_SUITE_P(CampiEnormi, Lettura,
                         ::testing::Values(CasoLettura{{"5.", 10'000'000, '0'}, 5.0},
                                           CasoLettura{{"", 10'000'000, '9'}, Infinito},
                                           CasoLettura{{"0.", 10'000'000, '0', "1"}, 0.0},
                                           CasoLettura{{"1.4", 10'000'000, '-'}, 1.4},
                                           CasoLettura{{"", 10'000'000, '.'}, 0.0},
                                           CasoLettura{{"1e", 10'000'000, '9'}, Infinito}));

} // namespace
