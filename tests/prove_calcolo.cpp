/*
 * Checks CalcolaZcKv from the text of its three fields to the text of its two results. Table rows
 * feed two parameterized suites: one expects Ok with exact Zc and kv strings, the other expects a
 * given refusal and no figures. Both build their fields through Campi, so a row can hold a short
 * literal or a field of millions of characters. Separate tests at the end cover a very long valid
 * number and the decimal separator of the results.
 */
#include "calcolo.hpp"
#include "testo_ripetuto.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using morvessa::CalcolaZcKv;
using morvessa::Esito;

using morvessa::prove::TestoRipetuto;

// The rows fill this by position, so the order w, h, er is part of every table. A field is either
// a plain literal or a prefix, a count, a character and an optional suffix: {"0.", 10'000'000,
// '0', "1"} is 0.000...01 without the zeros standing in the source.
struct Campi {
    TestoRipetuto w, h, er;
};

// The expected figures are text, so rounding and trailing zeros count: "1.000" would not match
// "1". They are views that own nothing, which holds because the rows give string literals.
struct CasoRisultato {
    Campi campi;
    std::string_view zc, kv;
};

// Needs no expected figures, since a refusal must leave both result texts empty.
struct CasoMessaggio {
    Campi campi;
    Esito esito;
};

// GoogleTest finds these overloads by argument-dependent lookup, so they must stay in the
// namespace of the types they print. Without them a failing row would show as raw bytes.
void PrintTo(const Campi &c, std::ostream *os) {
    PrintTo(c.w, os);
    *os << ' ';
    PrintTo(c.h, os);
    *os << ' ';
    PrintTo(c.er, os);
}
// Prints the inputs alone; the expected values already appear in the message of the failed
// comparison.
void PrintTo(const CasoRisultato &c, std::ostream *os) {
    PrintTo(c.campi, os);
}
void PrintTo(const CasoMessaggio &c, std::ostream *os) {
    PrintTo(c.campi, os);
}

class Risultati : public ::testing::TestWithParam<CasoRisultato> {};

TEST_P(Risultati, Testi) {
    const auto &caso = GetParam();
    const auto esito =
        CalcolaZcKv(caso.campi.w.Testo(), caso.campi.h.Testo(), caso.campi.er.Testo());
    // EXPECT, not ASSERT, so that one run shows the outcome and both texts of a failing row.
    EXPECT_EQ(esito.esito, Esito::Ok);
    EXPECT_EQ(esito.TestoZc, caso.zc);
    EXPECT_EQ(esito.TestoKv, caso.kv);
}

// Only the ratio w/h matters, so 5/1.4, -5/-1.4 and 5E-3/1.4E-3 give the same texts. Both ends of
// the range, 0.1 and 10, are accepted. An er of 0 is worked too: its Zc is the er 1 figure times
// kv, 61.43 * 2.006 = 123.2.
INSTANTIATE_TEST_SUITE_P(
    Tabella, Risultati,
    ::testing::Values(CasoRisultato{{"5", "1.4", "2.74"}, "40.44", "0.658"},
                      CasoRisultato{{"1.2.3", "1.2", "2.74"}, "86.67", "0.688"}, // read as 1.2
                      CasoRisultato{{"-5", "-1.4", "2.74"}, "40.44", "0.658"},
                      CasoRisultato{{"14", "1.4", "2.74"}, "17.78", "0.635"},    // r = 10
                      CasoRisultato{{"0.14", "1.4", "2.74"}, "185.86", "0.715"}, // r just > 0.1
                      // 0.0999... and 10.000000000000002 in double, but the typed numbers are
                      // exactly 0.1 and 10
                      CasoRisultato{{"0.7", "7", "2.74"}, "185.86", "0.715"},
                      CasoRisultato{{"2.35", "0.235", "2.74"}, "17.78", "0.635"},
                      CasoRisultato{{"-0.16", "-1.6", "2.74"}, "185.86", "0.715"},
                      CasoRisultato{{"5", "1.4", "1"}, "61.43", "1.000"},
                      CasoRisultato{{"1.0025", "1", "1"}, "125.89", "1.000"}, // 125.894999...
                      CasoRisultato{{"5E-3", "1.4E-3", "+2.74"}, "40.44", "0.658"},
                      CasoRisultato{{"5", "1.4", "0"}, "123.21", "2.006"}));

// Each instantiation needs its own prefix, as they all share this fixture. Between them the rows
// fix the precedence of refusals: 5, 0.4, 1E999 reports er as too large although its ratio is
// 12.5, and 0, 0 reports a zero h before any ratio.
class Messaggi : public ::testing::TestWithParam<CasoMessaggio> {};

TEST_P(Messaggi, UnSoloMessaggio) {
    const auto &caso = GetParam();
    const auto esito =
        CalcolaZcKv(caso.campi.w.Testo(), caso.campi.h.Testo(), caso.campi.er.Testo());
    EXPECT_EQ(esito.esito, caso.esito);
    EXPECT_EQ(esito.TestoZc, "");
    EXPECT_EQ(esito.TestoKv, "");
}

// Only the first wrong field is reported, in the order w, h, er; the ratio and the
// readings are looked at only once all three pass.
INSTANTIATE_TEST_SUITE_P(
    OrdineDeiCampi, Messaggi,
    ::testing::Values(CasoMessaggio{{"", "", ""}, Esito::WVuoto},
                      CasoMessaggio{{"", "1,4", "x"}, Esito::WVuoto},
                      CasoMessaggio{{"5 ", "", ""}, Esito::WCarattere},
                      CasoMessaggio{{"5", "", "x"}, Esito::HVuoto},
                      CasoMessaggio{{"5", "1,4", ""}, Esito::HCarattere},
                      CasoMessaggio{{"5", "1.4", ""}, Esito::ErVuoto},
                      CasoMessaggio{{"5", "1.4", "2,74"}, Esito::ErCarattere},
                      CasoMessaggio{{"1E999", "1,4", "2.74"}, Esito::HCarattere},
                      CasoMessaggio{{"5", "0", "2\xCE\xB5"}, Esito::ErCarattere}));

// The far side of the limits: 0.69/7 is about 0.0986, and 14.000000000000002/1.4 lies just above
// the 10 that the results table accepts. A single minus sign makes the ratio negative.
// 1E300/1E-300 overflows a double and its inverse underflows to zero, and both must still be
// refused as out of range.
INSTANTIATE_TEST_SUITE_P(
    Rapporto, Messaggi,
    ::testing::Values(CasoMessaggio{{"5", "0.4", "2.74"}, Esito::FuoriIntervallo}, // 12.5
                      CasoMessaggio{{"-5", "1.4", "2.74"}, Esito::FuoriIntervallo},
                      CasoMessaggio{{"0.69", "7", "2.74"}, Esito::FuoriIntervallo},
                      CasoMessaggio{{"0", "1.4", "2.74"}, Esito::FuoriIntervallo},
                      CasoMessaggio{{"1E300", "1E-300", "2.74"}, Esito::FuoriIntervallo},
                      CasoMessaggio{{"1E-300", "1E300", "2.74"}, Esito::FuoriIntervallo},
                      CasoMessaggio{{"14.000000000000002", "1.4", "2.74"},
                                    Esito::FuoriIntervallo}));

// Inputs that pass the checks yet cannot be worked, each with its own text, in this order.
INSTANTIATE_TEST_SUITE_P(
    Irrisolvibili, Messaggi,
    ::testing::Values(CasoMessaggio{{"1E999", "1E999", "1E999"}, Esito::WTroppoGrande},
                      CasoMessaggio{{"-1E999", "0", "2.74"}, Esito::WTroppoGrande},
                      CasoMessaggio{{"5", "1E999", "1E999"}, Esito::HTroppoGrande},
                      CasoMessaggio{{"5", "-1E999", "2.74"}, Esito::HTroppoGrande},
                      CasoMessaggio{{"5", "0", "1E999"}, Esito::ErTroppoGrande},
                      CasoMessaggio{{"5", "1.4", "-1E999"}, Esito::ErTroppoGrande},
                      CasoMessaggio{{"5", "0.4", "1E999"}, Esito::ErTroppoGrande},
                      CasoMessaggio{{"5", "0", "2.74"}, Esito::HZero},
                      CasoMessaggio{{"5", "-0", "2.74"}, Esito::HZero},
                      CasoMessaggio{{"5", ".", "2.74"}, Esito::HZero},
                      CasoMessaggio{{"5", "-", "2.74"}, Esito::HZero},
                      CasoMessaggio{{"5", "e", "2.74"}, Esito::HZero},
                      CasoMessaggio{{"5", "1E-999", "2.74"}, Esito::HZero},
                      CasoMessaggio{{"0", "0", "2.74"}, Esito::HZero},
                      CasoMessaggio{{"5", "1.4", "-0.5"}, Esito::EpsEffNonPositiva},
                      CasoMessaggio{{"1", "10", "-0.82"}, Esito::EpsEffNonPositiva},
                      CasoMessaggio{{"5", "1.4", "-1E300"}, Esito::EpsEffNonPositiva}));

// A field pasted from elsewhere can be megabytes long.
INSTANTIATE_TEST_SUITE_P(
    CampiEnormi, Messaggi,
    ::testing::Values(CasoMessaggio{{{"", 10'000'000, '9'}, "1.4", "2.74"}, Esito::WTroppoGrande},
                      CasoMessaggio{{"5", {"0.", 10'000'000, '0', "1"}, "2.74"}, Esito::HZero},
                      CasoMessaggio{{"5", "1.4", {"", 10'000'000, '7', " "}}, Esito::ErCarattere}));

// Ten million zeros after the point leave the value at 5, so the texts are those of the table's
// first row. Checking them also proves success, since a refusal has empty texts.
TEST(CampiEnormi, UnCampoLungoConUnNumeroValido) {
    const auto esito = CalcolaZcKv("5." + std::string(10'000'000, '0'), "1.4", "2.74");
    EXPECT_EQ(esito.TestoZc, "40.44");
    EXPECT_EQ(esito.TestoKv, "0.658");
}

// The fourth argument replaces the point in the output only, and may be longer than one byte.
TEST(Separatore, SoloNeiRisultati) {
    const auto virgola = CalcolaZcKv("5", "1.4", "2.74", ",");
    EXPECT_EQ(virgola.TestoZc, "40,44");
    EXPECT_EQ(virgola.TestoKv, "0,658");
    const auto araba = CalcolaZcKv("5", "1.4", "2.74", "\xD9\xAB"); // U+066B
    // The literal is split because a hex escape takes every hex digit that follows: unsplit, the
    // 44 would join \xAB.
    EXPECT_EQ(araba.TestoZc, "40\xD9\xAB"
                             "44");
    // The fields keep taking the point alone, whatever the results use.
    EXPECT_EQ(CalcolaZcKv("5", "1,4", "2.74", ",").esito, Esito::HCarattere);
}

} // namespace
