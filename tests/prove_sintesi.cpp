#include "calcolo.hpp"
#include "esiti_possibili.hpp"
#include "formato.hpp"
#include "lettura.hpp"
#include "sintesi.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace {

using morvessa::CalcolaLarghezza;
using morvessa::CalcolaValori;
using morvessa::CalcolaZcKv;
using morvessa::Esito;

// The shortest text that reads back as the very same double.
std::string Testo(double valore) {
    char cifre[64];
    const auto fine = std::to_chars(cifre, cifre + sizeof cifre, valore).ptr;
    return {cifre, fine};
}

// The width text one grid step narrower or wider than w ("3.025" and +1 gives "3.026"), with
// its sign; empty when the step leaves the grid.
std::string Passo(const std::string &w, int passi) {
    const bool negativa = w.starts_with('-');
    std::string cifre = w.substr(negativa ? 1 : 0);
    cifre.erase(cifre.find('.'), 1);
    long long k = 0;
    std::from_chars(cifre.data(), cifre.data() + cifre.size(), k);
    k += passi;
    if (k <= 0) {
        return {};
    }
    std::string testo = std::to_string(k / 1000) + ".";
    const auto millesimi = std::to_string(k % 1000);
    testo += std::string(3 - millesimi.size(), '0') + millesimi;
    return (negativa ? "-" : "") + testo;
}

// |Zc - target| for a width as the window works it out; no value when the window refuses it.
std::optional<double> Distanza(const std::string &w, const std::string &h, const std::string &er,
                               double obiettivo) {
    if (w.empty()) {
        return std::nullopt;
    }
    const auto esito = CalcolaValori(w, h, er);
    if (esito.esito != morvessa::Esito::Ok) {
        return std::nullopt;
    }
    return std::fabs(esito.Valori.Zc - obiettivo);
}

// What every answer must satisfy: the window confirms it to the last digit, no neighbour on
// the grid is nearer (a wider one not even as near), and the search stayed within its bound.
void VerificaRisposta(const std::string &zc, const std::string &h, const std::string &er) {
    const auto esito = CalcolaLarghezza(zc, h, er);
    ASSERT_EQ(esito.esito, Esito::Ok) << zc << " " << h << " " << er;
    const auto finestra = CalcolaZcKv(esito.TestoW, h, er);
    EXPECT_EQ(finestra.esito, Esito::Ok);
    EXPECT_EQ(finestra.TestoZc, esito.TestoZc);
    EXPECT_EQ(finestra.TestoKv, esito.TestoKv);

    const double obiettivo = morvessa::LeggiNumero(zc);
    const auto scelta = Distanza(esito.TestoW, h, er, obiettivo);
    ASSERT_TRUE(scelta.has_value());
    if (const auto piuStretta = Distanza(Passo(esito.TestoW, -1), h, er, obiettivo)) {
        EXPECT_GE(*piuStretta, *scelta) << esito.TestoW << " " << zc << " " << h << " " << er;
    }
    if (const auto piuLarga = Distanza(Passo(esito.TestoW, +1), h, er, obiettivo)) {
        EXPECT_GT(*piuLarga, *scelta) << esito.TestoW << " " << zc << " " << h << " " << er;
    }
    EXPECT_LE(esito.Valutazioni, 64);
}

struct CasoLarghezza {
    const char *nome;
    std::string zc, h, er;
    std::string_view w, testoZc, testoKv;
};

void PrintTo(const CasoLarghezza &c, std::ostream *os) {
    *os << c.zc << " " << c.h << " " << c.er;
}

class Larghezze : public ::testing::TestWithParam<CasoLarghezza> {};

TEST_P(Larghezze, RispostaConfermataDallaFinestra) {
    const auto &caso = GetParam();
    const auto esito = CalcolaLarghezza(caso.zc, caso.h, caso.er);
    EXPECT_EQ(esito.esito, Esito::Ok);
    EXPECT_EQ(esito.TestoW, caso.w);
    EXPECT_EQ(esito.TestoZc, caso.testoZc);
    EXPECT_EQ(esito.TestoKv, caso.testoKv);
    VerificaRisposta(caso.zc, caso.h, caso.er);
}

INSTANTIATE_TEST_SUITE_P(
    Tabella, Larghezze,
    ::testing::Values(
        CasoLarghezza{"Fr4_50", "50", "1.6", "4.5", "3.025", "50.00", "0.545"},
        CasoLarghezza{"Vetronite_50", "50", "1.6", "2.74", "4.275", "50.00", "0.664"},
        CasoLarghezza{"Fr4_75", "75", "1.6", "4.5", "1.377", "75.01", "0.558"},
        CasoLarghezza{"Predefiniti", "40.44", "1.4", "2.74", "5.000", "40.44", "0.658"},
        CasoLarghezza{"SpessoreNegativo", "50", "-1.6", "4.5", "-3.025", "50.00", "0.545"},
        CasoLarghezza{"Aria", "260", "1", "1", "0.100", "260.00", "1.000"},
        CasoLarghezza{"LastraSottile", "50", "0.0016", "4.5", "0.003", "50.31", "0.545"},
        // 0.1 h is 0.1605: the narrowest width is 0.161.
        CasoLarghezza{"DecimoTraDueMillesimi", "259.84", "1.605", "1", "0.161", "259.84", "1.000"},
        CasoLarghezza{"SpessoreMassimo", "50", "1E6", "4.5", "1890717.663", "50.00", "0.545"},
        CasoLarghezza{"CostanteSottoUno", "300.26", "1", "0.5", "0.109", "300.26", "1.175"}),
    [](const auto &info) { return std::string(info.param.nome); });

struct CasoMessaggio {
    const char *nome;
    std::string zc, h, er;
    Esito esito;
    double zcMinima = 0, zcMassima = 0; // the range, with ZcFuoriPortata
};

void PrintTo(const CasoMessaggio &c, std::ostream *os) {
    *os << '"' << c.zc << "\" \"" << c.h << "\" \"" << c.er << '"';
}

class MessaggiSintesi : public ::testing::TestWithParam<CasoMessaggio> {};

TEST_P(MessaggiSintesi, UnSoloMessaggioENessunaRisposta) {
    const auto &caso = GetParam();
    const auto esito = CalcolaLarghezza(caso.zc, caso.h, caso.er);
    EXPECT_EQ(esito.esito, caso.esito);
    EXPECT_EQ(esito.ZcMinima, caso.zcMinima);
    EXPECT_EQ(esito.ZcMassima, caso.zcMassima);
    EXPECT_EQ(esito.TestoW, "");
    EXPECT_EQ(esito.TestoZc, "");
    EXPECT_EQ(esito.TestoKv, "");
}

// The fields in the order Zc, h, er; then what cannot be worked, each with its own text.
INSTANTIATE_TEST_SUITE_P(
    Tabella, MessaggiSintesi,
    ::testing::Values(
        CasoMessaggio{"ZcVuota", "", "1,6", "x", Esito::ZcVuoto},
        CasoMessaggio{"ZcConVirgola", "50,0", "", "", Esito::ZcCarattere},
        CasoMessaggio{"ZcConUnita", "50ohm", "1.6", "4.5", Esito::ZcCarattere},
        CasoMessaggio{"HVuoto", "50", "", "x", Esito::HVuoto},
        CasoMessaggio{"HConBlank", "50", "1.6 ", "", Esito::HCarattere},
        CasoMessaggio{"ErVuota", "50", "1.6", "", Esito::ErVuoto},
        CasoMessaggio{"ErConLettera", "50", "1.6", "4.5r", Esito::ErCarattere},
        CasoMessaggio{"ZcEnorme", "1E999", "1E999", "1E999", Esito::ZcTroppoGrande},
        CasoMessaggio{"HEnorme", "50", "-1E999", "1E999", Esito::HTroppoGrande},
        CasoMessaggio{"ErEnorme", "50", "1.6", "1E999", Esito::ErTroppoGrande},
        CasoMessaggio{"HZero", "50", "-0", "4.5", Esito::HZero},
        CasoMessaggio{"HSoloPunto", "50", ".", "4.5", Esito::HZero},
        CasoMessaggio{"HOltreIlMassimo", "50", "1000000.001", "4.5",
                      Esito::HTroppoGrandePerSintesi},
        CasoMessaggio{"NessunMillesimo", "50", "0.00001", "4.5", Esito::NessunaLarghezza},
        CasoMessaggio{"NessunMillesimoNegativo", "50", "-0.00009", "4.5", Esito::NessunaLarghezza},
        CasoMessaggio{"EpsEffNulla", "50", "1.6", "-0.5", Esito::EpsEffNonPositiva},
        // Zc is about 1e-148 ohm: no two-decimal target lies within reach.
        CasoMessaggio{"ErEnorme1E300", "50", "1.6", "1E300", Esito::ZcIrraggiungibile},
        CasoMessaggio{"ZcRisale", "50", "1.6", "0.05", Esito::ZcNonMonotona},
        CasoMessaggio{"Intervallo", "500", "1.6", "4.5", Esito::ZcFuoriPortata, 14.05, 152.02},
        CasoMessaggio{"ObiettivoZero", "0", "1.6", "4.5", Esito::ZcFuoriPortata, 14.05, 152.02},
        CasoMessaggio{"ObiettivoNegativo", "-50", "-1.6", "4.5", Esito::ZcFuoriPortata, 14.05,
                      152.02}),
    [](const auto &info) { return std::string(info.param.nome); });

TEST(Sintesi, IlSeparatoreSoloNeiRisultati) {
    // The range is the same whatever the separator (the message writes it with the
    // separator: see the sentences' own test).
    const auto esito = CalcolaLarghezza("5", "1.6", "4.5", ",");
    EXPECT_EQ(esito.esito, Esito::ZcFuoriPortata);
    EXPECT_EQ(esito.ZcMinima, 14.05);
    EXPECT_EQ(esito.ZcMassima, 152.02);
    // The answer's Zc and kv take the separator; w stays a field text with the point.
    const auto risposta = CalcolaLarghezza("50", "1.6", "4.5", ",");
    EXPECT_EQ(risposta.TestoW, "3.025");
    EXPECT_EQ(risposta.TestoZc, "50,00");
    EXPECT_EQ(risposta.TestoKv, "0,545");
}

// 0.160 / 1.6 is just below 0.1 in double arithmetic, yet 0.160 is 0.1 h exactly in the typed
// decimals, which the window takes: the search answers it, and 0.159 is the first width refused.
TEST(Sintesi, LaLarghezzaDelDecimoEsattoEUnaRisposta) {
    ASSERT_LT(0.160 / 1.6, 0.1);
    ASSERT_EQ(CalcolaZcKv("0.159", "1.6", "4.5").esito, Esito::FuoriIntervallo);
    const auto piuStretta = CalcolaZcKv("0.160", "1.6", "4.5");
    ASSERT_EQ(piuStretta.esito, Esito::Ok);
    const auto esito =
        CalcolaLarghezza(Testo(CalcolaValori("0.160", "1.6", "4.5").Valori.Zc), "1.6", "4.5");
    EXPECT_EQ(esito.TestoW, "0.160");
    EXPECT_EQ(esito.TestoZc, piuStretta.TestoZc);
}

// The ends of the range are answers themselves; one ulp beyond either is a message.
TEST(Sintesi, ObiettiviAgliEstremiDellIntervallo) {
    const double zcStretta = CalcolaValori("0.160", "1.6", "4.5").Valori.Zc;
    const double zcLarga = CalcolaValori("16.000", "1.6", "4.5").Valori.Zc;
    EXPECT_EQ(CalcolaLarghezza(Testo(zcStretta), "1.6", "4.5").TestoW, "0.160");
    EXPECT_EQ(CalcolaLarghezza(Testo(zcLarga), "1.6", "4.5").TestoW, "16.000");
    const double inf = std::numeric_limits<double>::infinity();
    for (const double fuori : {std::nextafter(zcStretta, inf), std::nextafter(zcLarga, 0.0)}) {
        const auto esito = CalcolaLarghezza(Testo(fuori), "1.6", "4.5");
        EXPECT_EQ(esito.esito, Esito::ZcFuoriPortata) << fuori;
        EXPECT_EQ(esito.TestoW, "");
    }
}

// Both ends that a range message shows, typed back as targets, are answers: the low end is
// rounded up and the high end down. Over a spread of boards, from very thin to thick, and
// permittivities from below 1 to far above.
TEST(Sintesi, GliEstremiMostratiSonoRaggiungibili) {
    int messaggi = 0;
    for (const char *h : {"0.01", "0.1", "0.2", "0.5", "0.8", "1", "1.2", "1.5", "1.6", "2", "3.2",
                          "10", "100", "-1.6", "1E5", "0.0016"}) {
        for (const char *er :
             {"0.5", "1", "2.2", "2.74", "3.2", "4.5", "6.15", "10.2", "80", "1000", "1E6"}) {
            const auto esito = CalcolaLarghezza("1E6", h, er);
            if (esito.esito != Esito::ZcFuoriPortata) {
                ADD_FAILURE() << h << " " << er << ": " << morvessa::Codice(esito.esito);
                continue;
            }
            ++messaggi;
            // As the message writes them.
            for (const double estremo : {esito.ZcMinima, esito.ZcMassima}) {
                const std::string testo = morvessa::FormattaNumero(estremo, morvessa::SchemaZc);
                const auto risposta = CalcolaLarghezza(testo, h, er);
                EXPECT_EQ(risposta.esito, Esito::Ok)
                    << testo << " " << h << " " << er << ": " << morvessa::Codice(risposta.esito);
            }
        }
    }
    EXPECT_EQ(messaggi, 16 * 11);
}

// A target exactly halfway between two neighbouring widths' Zc takes the wider strip, with
// either sign of h.
TEST(Sintesi, AParitaLaStrisciaPiuLarga) {
    bool trovato = false;
    for (int k = 2000; k < 6000 && !trovato; ++k) {
        const std::string stretta = Passo("0.000", k);
        const std::string larga = Passo("0.000", k + 1);
        const double a = CalcolaValori(stretta, "1.6", "4.5").Valori.Zc;
        const double b = CalcolaValori(larga, "1.6", "4.5").Valori.Zc;
        const double t = (a + b) / 2;
        if (a - t != t - b) {
            continue;
        }
        trovato = true;
        EXPECT_EQ(CalcolaLarghezza(Testo(t), "1.6", "4.5").TestoW, larga);
        EXPECT_EQ(CalcolaLarghezza(Testo(t), "-1.6", "4.5").TestoW, "-" + larga);
    }
    EXPECT_TRUE(trovato) << "no exact tie between 2.000 and 6.000 mm";
}

// A bisection over the accepted widths: two ends and one evaluation a halving.
TEST(Sintesi, ValutazioniEntroIlLimite) {
    struct Caso {
        std::string h;
        int massimo;
    };
    for (const auto &[h, massimo] :
         {Caso{"1.6", 2 + 14}, Caso{"0.0016", 2 + 4}, Caso{"1E6", 2 + 34}, Caso{"-1E6", 2 + 34}}) {
        const auto esito = CalcolaLarghezza("50", h, "4.5");
        EXPECT_EQ(esito.esito, Esito::Ok) << h;
        EXPECT_LE(esito.Valutazioni, massimo) << h;
        EXPECT_GE(esito.Valutazioni, massimo - 1) << h;
    }
}

// Random boards and targets: every answer holds, every refusal is one of the inverse's own.
TEST(Sintesi, CentomilaObiettiviACaso) {
    std::mt19937_64 caso(20261222);
    std::uniform_real_distribution<double> esponente(-3, 3);
    std::uniform_real_distribution<double> costante(0.1, 20);
    std::uniform_real_distribution<double> obiettivo(10, 160);
    std::bernoulli_distribution negativo(0.1);
    int risposte = 0;
    for (int i = 0; i < 100'000; ++i) {
        const double h = std::pow(10.0, esponente(caso)) * (negativo(caso) ? -1 : 1);
        const std::string testoH = Testo(h);
        const std::string testoEr = Testo(i % 10 == 0 ? costante(caso) / 20 + 0.1 : costante(caso));
        const std::string testoZc = Testo(obiettivo(caso));
        const auto esito = CalcolaLarghezza(testoZc, testoH, testoEr);
        if (esito.esito == Esito::Ok) {
            ++risposte;
            VerificaRisposta(testoZc, testoH, testoEr);
        } else {
            EXPECT_TRUE(morvessa::prove::Tra(morvessa::prove::EsitiSintesi, esito.esito))
                << morvessa::Codice(esito.esito);
            EXPECT_EQ(esito.TestoW, "");
        }
        if (HasFatalFailure() || HasNonfatalFailure()) {
            break;
        }
    }
    EXPECT_GT(risposte, 50'000);
}

} // namespace
