#include "decimale.hpp"
#include "scansione.hpp"
#include "testo_ripetuto.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace {

using morvessa::Decimale;
using morvessa::EsponenteLimiteDecimale;
using morvessa::EsponenteMassimo;
using morvessa::ScandisciNumero;
using morvessa::prove::TestoRipetuto;

constexpr std::size_t Milioni10 = 10'000'000;

// What the scanner should find: the sign, how many digits stand on each side of the point, the
// exponent's value and where the number ends. A text with no digits has fine 0 and nothing else.
struct CasoForma {
    TestoRipetuto testo;
    std::string segno;
    std::size_t intere, decimali;
    std::int64_t esponente;
    std::size_t fine;
};

void PrintTo(const CasoForma &caso, std::ostream *os) {
    PrintTo(caso.testo, os);
}

class Scansione : public ::testing::TestWithParam<CasoForma> {};

TEST_P(Scansione, FormaTrovata) {
    const auto &caso = GetParam();
    const std::string testo = caso.testo.Testo();
    const auto forma = ScandisciNumero(testo);
    EXPECT_EQ(forma.segno, !caso.segno.empty());
    EXPECT_EQ(forma.negativo, caso.segno == "-");
    EXPECT_EQ(forma.intere.size(), caso.intere);
    EXPECT_EQ(forma.decimali.size(), caso.decimali);
    EXPECT_EQ(forma.esponente, caso.esponente);
    EXPECT_EQ(forma.fine, caso.fine);
    EXPECT_EQ(forma.Numero(), caso.intere + caso.decimali > 0);
    if (!forma.Numero()) {
        return;
    }
    // The digits are the text's own, where the shape puts them: after the sign, and after the
    // point.
    EXPECT_EQ(forma.intere.data(), testo.data() + caso.segno.size());
    EXPECT_EQ(forma.intere.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(forma.decimali.find_first_not_of("0123456789"), std::string::npos);
    if (!forma.decimali.empty()) {
        EXPECT_EQ(forma.decimali.data(), forma.intere.data() + forma.intere.size() + 1);
        EXPECT_EQ(forma.decimali.data()[-1], '.');
    }
}

INSTANTIATE_TEST_SUITE_P(
    NessunNumero, Scansione,
    ::testing::Values(CasoForma{"", "", 0, 0, 0, 0}, CasoForma{"-", "", 0, 0, 0, 0},
                      CasoForma{"+", "", 0, 0, 0, 0}, CasoForma{".", "", 0, 0, 0, 0},
                      CasoForma{"-.", "", 0, 0, 0, 0}, CasoForma{"e5", "", 0, 0, 0, 0},
                      CasoForma{".e5", "", 0, 0, 0, 0}, CasoForma{"--5", "", 0, 0, 0, 0},
                      CasoForma{"+-5", "", 0, 0, 0, 0}, CasoForma{" 5", "", 0, 0, 0, 0},
                      CasoForma{"..5", "", 0, 0, 0, 0}, CasoForma{"+-e.E", "", 0, 0, 0, 0}));

INSTANTIATE_TEST_SUITE_P(
    Forme, Scansione,
    ::testing::Values(CasoForma{"5", "", 1, 0, 0, 1}, CasoForma{"+5", "+", 1, 0, 0, 2},
                      CasoForma{"-1.4", "-", 1, 1, 0, 4}, CasoForma{".5", "", 0, 1, 0, 2},
                      CasoForma{"5.", "", 1, 0, 0, 2}, CasoForma{"-0", "-", 1, 0, 0, 2},
                      CasoForma{"007.500", "", 3, 3, 0, 7}, CasoForma{"1.23", "", 1, 2, 0, 4},
                      CasoForma{"1E-5", "", 1, 0, -5, 4}, CasoForma{"5e3", "", 1, 0, 3, 3},
                      CasoForma{"1e+5", "", 1, 0, 5, 4}, CasoForma{"1e-05", "", 1, 0, -5, 5},
                      CasoForma{"1e0", "", 1, 0, 0, 3}, CasoForma{"5.e3", "", 1, 0, 3, 4},
                      CasoForma{"-.5E+1", "-", 0, 1, 1, 6}, CasoForma{"+0.0e7", "+", 1, 1, 7, 6}));

// The number ends where its shape does: a second point, a sign inside, a letter with no digit
// after it, anything that is not part of a number.
INSTANTIATE_TEST_SUITE_P(
    DoveFinisce, Scansione,
    ::testing::Values(CasoForma{"1.2.3", "", 1, 1, 0, 3}, CasoForma{"5-3", "", 1, 0, 0, 1},
                      CasoForma{"1e", "", 1, 0, 0, 1}, CasoForma{"1e+", "", 1, 0, 0, 1},
                      CasoForma{"1e-", "", 1, 0, 0, 1}, CasoForma{"1e+-2", "", 1, 0, 0, 1},
                      CasoForma{"1ex", "", 1, 0, 0, 1}, CasoForma{"1e2e3", "", 1, 0, 2, 3},
                      CasoForma{"2.5E-1.5", "", 1, 1, -1, 6}, CasoForma{"1 2", "", 1, 0, 0, 1},
                      CasoForma{"1,5", "", 1, 0, 0, 1}, CasoForma{"10%", "", 2, 0, 0, 2},
                      CasoForma{"-3mm", "-", 1, 0, 0, 2}, CasoForma{"4.5.", "", 1, 1, 0, 3},
                      CasoForma{"1.e", "", 1, 0, 0, 2}, CasoForma{"7E+08x", "", 1, 0, 8, 5}));

// The exponent is its exact value up to the bound, the bound beyond it, on both sides; leading
// zeros never reach it.
INSTANTIATE_TEST_SUITE_P(
    Esponenti, Scansione,
    ::testing::Values(CasoForma{"1e999999999999", "", 1, 0, EsponenteMassimo - 1, 14},
                      CasoForma{"1e1000000000000", "", 1, 0, EsponenteMassimo, 15},
                      CasoForma{"1e1000000000001", "", 1, 0, EsponenteMassimo, 15},
                      CasoForma{"1e-1000000000001", "", 1, 0, -EsponenteMassimo, 16},
                      CasoForma{"1e99999999999999999999999999", "", 1, 0, EsponenteMassimo, 28},
                      CasoForma{"-1e-99999999999999999999999999", "-", 1, 0, -EsponenteMassimo, 30},
                      CasoForma{{"1e", Milioni10, '9'}, "", 1, 0, EsponenteMassimo, Milioni10 + 2},
                      CasoForma{{"1e-", Milioni10, '0', "5"}, "", 1, 0, -5, Milioni10 + 4}));

// A pasted field of many megabytes: every digit counted, the end found.
INSTANTIATE_TEST_SUITE_P(
    CifreEnormi, Scansione,
    ::testing::Values(CasoForma{{"5.", Milioni10, '0'}, "", 1, Milioni10, 0, Milioni10 + 2},
                      CasoForma{{"", Milioni10, '9'}, "", Milioni10, 0, 0, Milioni10},
                      CasoForma{
                          {"0.", Milioni10, '0', "1"}, "", 1, Milioni10 + 1, 0, Milioni10 + 3},
                      CasoForma{{"-", Milioni10, '7', "e-3"}, "-", Milioni10, 0, -3, Milioni10 + 4},
                      CasoForma{{"1.4", Milioni10, '-'}, "", 1, 1, 0, 3},
                      CasoForma{{"", Milioni10, '.'}, "", 0, 0, 0, 0}));

// The exact decimals take the scanner's shape with a bound of their own on the exponent.
struct CasoDecimale {
    std::string testo;
    std::optional<std::string> intero; // Leggi: the whole text as one number, or none
    std::string campo;                 // DaCampo: the number at the start, written out
};

void PrintTo(const CasoDecimale &caso, std::ostream *os) {
    *os << '"' << caso.testo << '"';
}

class LetturaDecimale : public ::testing::TestWithParam<CasoDecimale> {};

TEST_P(LetturaDecimale, ComeLaForma) {
    const auto &caso = GetParam();
    const auto intero = Decimale::Leggi(caso.testo);
    ASSERT_EQ(intero.has_value(), caso.intero.has_value());
    if (intero) {
        EXPECT_EQ(intero->Testo(), *caso.intero);
    }
    EXPECT_EQ(Decimale::DaCampo(caso.testo).Testo(), caso.campo);
}

INSTANTIATE_TEST_SUITE_P(
    Forme, LetturaDecimale,
    ::testing::Values(
        CasoDecimale{"3.05", "3.05", "3.05"}, CasoDecimale{"+0.050", "0.05", "0.05"},
        CasoDecimale{"-1.4", "-1.4", "-1.4"}, CasoDecimale{".5", "0.5", "0.5"},
        CasoDecimale{"5.", "5", "5"}, CasoDecimale{"-0", "0", "0"},
        CasoDecimale{"1.2E3", "1200", "1200"}, CasoDecimale{"-.5e+1", "-5", "-5"},
        CasoDecimale{"12e-3", "0.012", "0.012"}, CasoDecimale{"", std::nullopt, "0"},
        CasoDecimale{"-", std::nullopt, "0"}, CasoDecimale{".", std::nullopt, "0"},
        CasoDecimale{"1.2.3", std::nullopt, "1.2"}, CasoDecimale{"1e", std::nullopt, "1"},
        CasoDecimale{"1e+", std::nullopt, "1"}, CasoDecimale{"2.5E-1.5", std::nullopt, "0.25"},
        CasoDecimale{"5-3", std::nullopt, "5"}, CasoDecimale{"10%", std::nullopt, "10"},
        CasoDecimale{" 5", std::nullopt, "0"}, CasoDecimale{"5 ", std::nullopt, "5"}));

// Past ten times its bound an exponent reads as that; a value below 10^-(bound + 1) is 0, well
// below any double.
TEST(LetturaDecimale, LimitiDellEsponente) {
    const std::int64_t tetto = EsponenteLimiteDecimale * 10;
    const auto lunghezza = [](const std::string &testo) {
        return Decimale::DaCampo(testo).Lunghezza();
    };
    EXPECT_EQ(lunghezza("1e" + std::to_string(tetto - 1)), tetto);
    EXPECT_EQ(lunghezza("1e" + std::to_string(tetto)), tetto + 1);
    EXPECT_EQ(lunghezza("1e" + std::to_string(tetto + 1)), tetto + 1);
    EXPECT_EQ(lunghezza("1e99999999999999999999999999"), tetto + 1);
    const std::string sotto = "1e-" + std::to_string(EsponenteLimiteDecimale + 1);
    const std::string fuori = "9.99e-" + std::to_string(EsponenteLimiteDecimale + 2);
    EXPECT_EQ(Decimale::DaCampo(sotto).Lunghezza(), EsponenteLimiteDecimale + 2);
    EXPECT_TRUE(Decimale::DaCampo(fuori).Zero());
    EXPECT_TRUE(Decimale::DaCampo("-1e-99999999999999999999999999").Zero());
    EXPECT_TRUE(Decimale::Leggi(fuori).has_value());
}

} // namespace
