/*
 * Checks the text FormattaNumero makes of a double, a pattern such as "###0.00" and an optional
 * decimal separator. Rows of value, pattern and expected text run through one parameterised test;
 * separators, non-finite values and patterns with many decimals have tests of their own.
 * Pseudorandom values are then compared with a second implementation, which rounds the exact
 * decimal digits as text and so does not share the expectations typed by hand.
 */
#include "formato.hpp"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace {

using morvessa::FormattaNumero;

// The views own nothing: they must point at text that outlives the test run, as the string
// literals in the tables do.
struct CasoFormato {
    double valore;
    std::string_view pattern;
    std::string_view atteso;
};

// GoogleTest calls this to describe a case. The cut keeps the 309-digit expectation for the
// largest double out of the output.
void PrintTo(const CasoFormato &caso, std::ostream *os) {
    *os << caso.pattern << " -> " << caso.atteso.substr(0, 30);
}

class Formato : public ::testing::TestWithParam<CasoFormato> {};

TEST_P(Formato, Testo) {
    const auto &caso = GetParam();
    EXPECT_EQ(FormattaNumero(caso.valore, caso.pattern), caso.atteso);
}

INSTANTIATE_TEST_SUITE_P(Risultati, Formato,
                         ::testing::Values(CasoFormato{40.43904632638095, "###0.00", "40.44"},
                                           CasoFormato{0.6583100564759689, "#0.000", "0.658"},
                                           CasoFormato{1, "#0.000", "1.000"},
                                           CasoFormato{260, "###0.00", "260.00"},
                                           CasoFormato{7.5, "###0.00", "7.50"},
                                           CasoFormato{0, "#0.000", "0.000"},
                                           CasoFormato{12345678.9, "###0.00", "12345678.90"}));

// Rounding works on the exact binary value; an exact tie goes away from zero.
INSTANTIATE_TEST_SUITE_P(
    Arrotondamento, Formato,
    ::testing::Values(CasoFormato{57.625, "###0.00", "57.63"}, CasoFormato{0.125, "#0.00", "0.13"},
                      CasoFormato{0.9375, "#0.000", "0.938"}, CasoFormato{2.5, "#0", "3"},
                      CasoFormato{9.5, "0", "10"}, CasoFormato{99.5, "###0", "100"},
                      CasoFormato{9.995, "###0.00", "9.99"},  // 9.99499999999999921840...
                      CasoFormato{0.0005, "#0.000", "0.001"}, // 0.00050000000000000001...
                      CasoFormato{0.0004, "#0.000", "0.000"},
                      CasoFormato{std::nextafter(57.625, 0.0), "###0.00", "57.62"},
                      CasoFormato{std::nextafter(0.125, 1.0), "#0.00", "0.13"},
                      CasoFormato{0.12499999999999999, "#0.00", "0.12"},
                      CasoFormato{0.03125, "0.0000", "0.0313"},
                      CasoFormato{0.09375, "#0.0000", "0.0938"},
                      CasoFormato{0x1p51 + 0.5, "#0", "2251799813685249"},
                      CasoFormato{0x1p-1074, "#0.000", "0.000"},
                      CasoFormato{0x1p53 + 2, "#0.0", "9007199254740994.0"}));

// Integer digits: all of them, with zeros only for "0" places.
INSTANTIATE_TEST_SUITE_P(
    ParteIntera, Formato,
    ::testing::Values(
        CasoFormato{0.5, "#.00", ".50"}, CasoFormato{0.5, "0.00", "0.50"},
        CasoFormato{5, "000.0", "005.0"}, CasoFormato{1234.5, "0.0", "1234.5"},
        CasoFormato{0x1p100, "###0.00", "1267650600228229401496703205376.00"},
        CasoFormato{1e17, "#0.000", "100000000000000000.000"},
        CasoFormato{1.7976931348623157e308, "#0",
                    "17976931348623157081452742373170435679807056752584499659891747680315726078"
                    "00285387605895586327668781715404589535143824642343213268894641827684675467"
                    "03537516986049910576551282076245490090389328944075868508455133942304583236"
                    "90322294816580855933212334827479782620414472316873817718091929988125040402"
                    "6184124858368"}));

TEST(Formato, SeparatoreDelleImpostazioni) {
    EXPECT_EQ(FormattaNumero(40.43904632638095, "###0.00", ","), "40,44");
    // A separator may be longer than one byte, here the two UTF-8 bytes of U+066B. The literal is
    // split because a hex escape takes in every hex digit after it, so "658" would become part of
    // it.
    EXPECT_EQ(FormattaNumero(0.6583100564759689, "#0.000", "\xD9\xAB"), "0\xD9\xAB"
                                                                        "658");
    EXPECT_EQ(FormattaNumero(57.625, "###0.00", ","), "57,63");
    EXPECT_EQ(FormattaNumero(260, "###0", ","), "260");
}

TEST(Formato, ValoriNonFinitiSiScrivonoComeParole) {
    // Never produced by the calculation, but the function must not write digits for them.
    EXPECT_EQ(FormattaNumero(std::numeric_limits<double>::infinity(), "#0.00"), "Infinito");
    EXPECT_EQ(FormattaNumero(-std::numeric_limits<double>::infinity(), "#0.00"), "-Infinito");
    EXPECT_EQ(FormattaNumero(std::numeric_limits<double>::quiet_NaN(), "#0.00"), "NaN");
}

// Rounds the exact decimal expansion by hand: an independent way to the same text.
std::string Riferimento(double valore, int decimali) {
    // The longest text is 309 integer digits, the point and 1074 decimals, 1384 characters or 1385
    // with a sign, so to_chars cannot run out of room.
    std::string esatto(1500, '\0');
    // 1074 places hold every digit of any double, so to_chars rounds nothing here.
    const auto fine = std::to_chars(esatto.data(), esatto.data() + esatto.size(), valore,
                                    std::chars_format::fixed, 1074)
                          .ptr;
    esatto.resize(static_cast<std::size_t>(fine - esatto.data()));
    const auto punto = esatto.find('.');
    std::string testo = esatto.substr(0, punto + 1 + static_cast<std::size_t>(decimali));
    // One digit decides, because the expansion is exact: 5 or more means at least half a unit,
    // ties included. For 57.625 with 2 decimals the kept text is "57.62" and the next digit, 5,
    // rounds it up.
    if (esatto[punto + 1 + static_cast<std::size_t>(decimali)] >= '5') {
        // Adds one to the last digit and carries leftwards over nines: 9.5 with no decimals goes
        // from "9." to "0." and then "10.". The value must not be negative, since a carry reaching
        // a minus sign would alter it like a digit.
        for (auto i = testo.size(); i-- > 0;) {
            if (testo[i] == '.') {
                continue;
            }
            if (testo[i] != '9') {
                ++testo[i];
                break;
            }
            testo[i] = '0';
            if (i == 0) {
                testo.insert(testo.begin(), '1');
            }
        }
    }
    // With no decimals the text still ends in the point, which the carry stepped over.
    if (decimali == 0) {
        testo.pop_back();
    }
    return testo;
}

TEST(Formato, ComeIlCalcoloEsattoSuValoriACaso) {
    std::mt19937_64 caso(20261222);
    std::uniform_int_distribution<int> esponente(-20, 60);
    std::uniform_int_distribution<int> cifreDopo(0, 6);
    // The index is the number of decimals, so the range of cifreDopo must match these entries.
    const std::array<std::string_view, 7> pattern = {"0",      "0.0",     "0.00",    "0.000",
                                                     "0.0000", "0.00000", "0.000000"};
    for (int i = 0; i < 20000; ++i) {
        // A random significand at a random scale, and every third value a tie: few decimals
        // in binary, so that it is exactly halfway.
        double valore = std::ldexp(static_cast<double>(caso() >> 11), esponente(caso) - 53);
        const int decimali = cifreDopo(caso);
        if (i % 3 == 0) {
            // An odd number over 2^(d + 1) has exactly d + 1 decimals, the last a 5, so it is a
            // tie at d decimals: 461 / 8 = 57.625 for d = 2. The "| 1" makes it odd.
            valore = std::ldexp(static_cast<double>((caso() >> 40) | 1), -(decimali + 1));
        }
        ASSERT_EQ(FormattaNumero(valore, pattern[static_cast<std::size_t>(decimali)]),
                  Riferimento(valore, decimali))
            << std::hexfloat << valore << " with " << decimali << " decimals";
    }
}

TEST(Formato, MoltiDecimali) {
    // Beyond what fits on the stack the text is still exact: 0.1 is 0.1000000000000000055511...
    EXPECT_EQ(FormattaNumero(0.1, "0.00000000000000000000"), "0.10000000000000000555");
    const std::string molti = "0." + std::string(60, '0');
    EXPECT_EQ(FormattaNumero(0.5, molti), "0.5" + std::string(59, '0'));
    // 2^-60 is about 8.67e-19. The comparison cuts the text after 20 decimals without rounding it
    // there, hence 86 and not 87.
    EXPECT_EQ(FormattaNumero(0x1p-60, molti).substr(0, 22), "0.00000000000000000086");
}

} // namespace
