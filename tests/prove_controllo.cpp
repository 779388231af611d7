/*
 * Checks ControlloCasellaTesto against one table of texts, each paired with the flag and the
 * message it must give. The parameterized test runs once per row, hands the function both messages
 * and compares what comes back, while PrintTo makes a failing row readable in the output.
 */
#include "controllo.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using morvessa::ControlloCasellaTesto;

constexpr std::string_view Vuoto = "vuoto";
constexpr std::string_view Carattere = "carattere";

struct CasoControllo {
    std::string testo;
    int bandierina;
    std::string_view messaggio;
};

// The text as a reader can tell it: printable ASCII as it is, every other byte as \xNN.
void PrintTo(const CasoControllo &caso, std::ostream *os) {
    static constexpr char Cifre[] = "0123456789ABCDEF";
    *os << '"';
    for (const char c : caso.testo) {
        // Where char is signed, a byte such as 0xC2 is negative and would index Cifre before its
        // start.
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7F && c != '"' && c != '\\') {
            *os << c;
        } else {
            *os << "\\x" << Cifre[u >> 4] << Cifre[u & 15];
        }
    }
    *os << '"';
}

class Controllo : public ::testing::TestWithParam<CasoControllo> {};

TEST_P(Controllo, BandierinaEMessaggio) {
    const auto &caso = GetParam();
    const auto esito = ControlloCasellaTesto(caso.testo, Vuoto, Carattere);
    EXPECT_EQ(esito.Bandierina, caso.bandierina);
    EXPECT_EQ(esito.Messaggio, caso.messaggio);
}

// Only the characters are judged, not the number they form: --5, 1.2.3 and a lone e give flag 0. A
// single space gives Carattere and not Vuoto, so blanks are not trimmed. The explicit length 2
// keeps the null byte in the text, which a plain literal would lose. In ASCII / comes just before
// 0 and : just after 9, so a digit range one too wide fails here.
INSTANTIATE_TEST_SUITE_P(
    Tabella, Controllo,
    ::testing::Values(CasoControllo{"", 1, Vuoto}, CasoControllo{" ", 1, Carattere},
                      CasoControllo{" 5", 1, Carattere}, CasoControllo{"5 ", 1, Carattere},
                      CasoControllo{"5", 0, ""}, CasoControllo{"1.4", 0, ""},
                      CasoControllo{"2.74", 0, ""}, CasoControllo{"1E-5", 0, ""},
                      CasoControllo{"5E3", 0, ""}, CasoControllo{"+-e.E", 0, ""},
                      CasoControllo{"e", 0, ""}, CasoControllo{"--5", 0, ""},
                      CasoControllo{"1.2.3", 0, ""}, CasoControllo{"0123456789", 0, ""},
                      CasoControllo{"1,4", 1, Carattere}, CasoControllo{"5mm", 1, Carattere},
                      CasoControllo{"0x10", 1, Carattere}, CasoControllo{"5\t", 1, Carattere},
                      CasoControllo{std::string("5\0", 2), 1, Carattere},
                      CasoControllo{"\xC2\xBD", 1, Carattere},          // ½
                      CasoControllo{"\xEF\xBC\x95", 1, Carattere},      // fullwidth 5
                      CasoControllo{"\xD9\xA5", 1, Carattere},          // Arabic-Indic 5
                      CasoControllo{"5\xF0\x9D\x9F\x93", 1, Carattere}, // math bold 5
                      CasoControllo{"/", 1, Carattere}, CasoControllo{":", 1, Carattere}));

} // namespace
