#include "calcolo.hpp"
#include "decimale.hpp"
#include "linea.hpp"
#include "tabelle.hpp"
#include "tolleranze.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using morvessa::CalcolaTolleranze;
using morvessa::Decimale;
using morvessa::Esito;

std::string Testo(double valore) {
    char cifre[64];
    const auto fine = std::to_chars(cifre, cifre + sizeof cifre, valore).ptr;
    return {cifre, fine};
}

// Exact decimal arithmetic, as a person would do it on paper.
TEST(Decimali, SommeProdottiETesti) {
    struct Caso {
        const char *a, *b, *somma, *differenza, *prodotto;
    };
    for (const auto &c : {
             Caso{"3", "0.05", "3.05", "2.95", "0.15"},
             Caso{"1.1", "0.1", "1.2", "1", "0.11"},
             Caso{"1E-3", "2.5e2", "250.001", "-249.999", "0.25"},
             Caso{"-1.6", "0.16", "-1.44", "-1.76", "-0.256"},
             Caso{"0.1", "0.2", "0.3", "-0.1", "0.02"},
             Caso{"1.2.3", "+7", "8.2", "-5.8", "8.4"}, // read as the window reads 1.2.3
             Caso{"99.99", "0.01", "100", "99.98", "0.9999"},
             Caso{".", "5", "5", "-5", "0"},
         }) {
        const Decimale a = Decimale::DaCampo(c.a);
        const Decimale b = Decimale::DaCampo(c.b);
        EXPECT_EQ((a + b).Testo(), c.somma) << c.a << " + " << c.b;
        EXPECT_EQ((a - b).Testo(), c.differenza) << c.a << " - " << c.b;
        EXPECT_EQ((a * b).Testo(), c.prodotto) << c.a << " * " << c.b;
    }
    EXPECT_EQ(Decimale::DaCampo("16").Diviso10(2).Testo(), "0.16");
    EXPECT_FALSE(Decimale::Leggi("1.2.3"));
    EXPECT_FALSE(Decimale::Leggi("1e"));
    EXPECT_FALSE(Decimale::Leggi(""));
    EXPECT_EQ(Decimale::Leggi("-2.50E+1")->Testo(), "-25");
    EXPECT_EQ(Decimale::DaCampo("1E-999999").Testo(), "0"); // below any double
}

// Zc and kv never rise as w/h grows, for er >= 1, anywhere in the tables, but for Zc at one
// join. Within a segment every step is a correctly rounded operation that keeps the order (z
// falls, the filling factor does not, and so epsEff does not), so the tables' own slopes
// decide; across each join the doubles on either side of the bound are checked one by one.
// At 0.7 the upper interval's grid point is one ulp above the bound, and Zc there is up to two
// ulps above Zc just below: the tolerances take that join's two sides into account.
TEST(Monotonia, InOgniSegmentoEInOgniGiunto) {
    using morvessa::tabelle::FattoreRiempimento;
    using morvessa::tabelle::Limiti;
    using morvessa::tabelle::ZcInAria;
    for (std::size_t k = 0; k + 1 < Limiti.size(); ++k) {
        EXPECT_LT(ZcInAria[k + 1], ZcInAria[k]) << k;
        EXPECT_GE(FattoreRiempimento[k + 1], FattoreRiempimento[k]) << k;
        EXPECT_GT(FattoreRiempimento[k], 0) << k;
    }
    const double inf = std::numeric_limits<double>::infinity();
    int salite = 0;
    for (const double er : {1.0, 1.0000001, 2.2, 2.74, 4.5, 10.2, 1e3, 1e300}) {
        for (std::size_t k = 0; k < Limiti.size(); ++k) {
            // 64 doubles on each side of the bound, in order.
            std::vector<double> r{Limiti[k]};
            for (int i = 0; i < 64; ++i) {
                r.insert(r.begin(), std::nextafter(r.front(), -inf));
                r.push_back(std::nextafter(r.back(), inf));
            }
            std::optional<morvessa::Linea> prima;
            for (const double x : r) {
                const auto linea = morvessa::CalcolaLinea(x, er);
                if (!linea) {
                    continue; // outside 0.1 ... 10
                }
                if (prima) {
                    ASSERT_LE(linea->kv, prima->kv) << "er " << er << " r " << Testo(x);
                    if (linea->Zc > prima->Zc) {
                        ++salite;
                        ASSERT_EQ(x, morvessa::GiuntoFuoriOrdine) << "er " << er;
                        ASSERT_LE(linea->Zc, std::nextafter(std::nextafter(prima->Zc, inf), inf))
                            << "er " << er;
                    }
                }
                prima = linea;
            }
        }
        // And densely over the whole range, and against er.
        std::mt19937_64 caso(7);
        std::uniform_real_distribution<double> rapporto(0.1, 10);
        std::vector<double> r(200'000);
        std::generate(r.begin(), r.end(), [&] { return rapporto(caso); });
        std::sort(r.begin(), r.end());
        for (std::size_t i = 1; i < r.size(); ++i) {
            const auto a = *morvessa::CalcolaLinea(r[i - 1], er);
            const auto b = *morvessa::CalcolaLinea(r[i], er);
            ASSERT_LE(b.Zc, a.Zc) << Testo(r[i]);
            const auto c = *morvessa::CalcolaLinea(r[i], std::nextafter(er, inf) * 1.001);
            ASSERT_LE(c.Zc, b.Zc) << Testo(r[i]);
            ASSERT_LE(c.kv, b.kv) << Testo(r[i]);
        }
    }
    EXPECT_GT(salite, 0) << "the join at 0.7 now keeps the order: drop its special case";
}

// A box that holds 0.7 takes the join's two sides: its highest Zc is at least the bound's.
TEST(Tolleranze, IlGiuntoFuoriOrdine) {
    const auto esito = CalcolaTolleranze("0.7", "1", "2.74", "0", "0", "0");
    ASSERT_EQ(esito.esito, Esito::Ok);
    EXPECT_EQ(esito.alta.Zc, morvessa::CalcolaLinea(0.7, 2.74)->Zc);
    EXPECT_EQ(esito.bassa.Zc, morvessa::CalcolaLinea(0.7, 2.74)->Zc);
    const auto scatola = CalcolaTolleranze("0.7", "1", "2.74", "1E-15", "0", "0");
    ASSERT_EQ(scatola.esito, Esito::Ok);
    EXPECT_GE(scatola.alta.Zc, morvessa::CalcolaLinea(0.7, 2.74)->Zc);
    EXPECT_LE(scatola.bassa.Zc, morvessa::CalcolaLinea(std::nextafter(0.7, 0.0), 2.74)->Zc);
}

// The corners are decimal texts, and typing them into the window shows the extremes.
TEST(Tolleranze, AngoliComeTestiDecimali) {
    const auto esito = CalcolaTolleranze("3", "1.6", "4.5", "0.05", "10%", "0.3");
    ASSERT_EQ(esito.esito, Esito::Ok);
    EXPECT_EQ(esito.angoloBasso, (std::array<std::string, 3>{"3.05", "1.44", "4.8"}));
    EXPECT_EQ(esito.angoloAlto, (std::array<std::string, 3>{"2.95", "1.76", "4.2"}));
    const auto bassa = morvessa::CalcolaValori("3.05", "1.44", "4.8");
    const auto alta = morvessa::CalcolaValori("2.95", "1.76", "4.2");
    EXPECT_EQ(esito.bassa.Zc, bassa.Valori.Zc);
    EXPECT_EQ(esito.alta.Zc, alta.Valori.Zc);
    EXPECT_EQ(esito.bassa.kv, bassa.Valori.kv);
    EXPECT_EQ(esito.alta.kv, alta.Valori.kv);
    // No tolerance: both corners are the nominal line.
    const auto zero = CalcolaTolleranze("5", "1.4", "2.74", "0", "0%", "0");
    EXPECT_EQ(zero.angoloBasso, (std::array<std::string, 3>{"5", "1.4", "2.74"}));
    EXPECT_EQ(zero.bassa.Zc, morvessa::CalcolaValori("5", "1.4", "2.74").Valori.Zc);
    EXPECT_EQ(zero.alta.Zc, zero.bassa.Zc);
}

// Anywhere in the box the window shows a Zc and a kv between the two corners'.
TEST(Tolleranze, GliEstremiContengonoLaScatola) {
    std::mt19937_64 caso(20261224);
    std::uniform_real_distribution<double> unita(0, 1);
    int scatole = 0;
    for (int i = 0; i < 2000; ++i) {
        const double h = 0.2 + 3 * unita(caso);
        const double w = h * (0.3 + 6 * unita(caso));
        const double er = 1.2 + 9 * unita(caso);
        const double dw = w * 0.1 * unita(caso);
        const double dh = h * 0.1 * unita(caso);
        const double der = 0.2 * unita(caso);
        const auto esito =
            CalcolaTolleranze(Testo(w), Testo(h), Testo(er), Testo(dw), Testo(dh), Testo(der));
        if (esito.esito != Esito::Ok) {
            continue;
        }
        ++scatole;
        for (int j = 0; j < 20; ++j) {
            const auto dentro = morvessa::CalcolaValori(Testo(w - dw + 2 * dw * unita(caso)),
                                                        Testo(h - dh + 2 * dh * unita(caso)),
                                                        Testo(er - der + 2 * der * unita(caso)));
            if (dentro.esito != Esito::Ok) {
                continue; // the sum rounded just past the box's own edge
            }
            ASSERT_GE(dentro.Valori.Zc, esito.bassa.Zc);
            ASSERT_LE(dentro.Valori.Zc, esito.alta.Zc);
            ASSERT_GE(dentro.Valori.kv, esito.bassa.kv);
            ASSERT_LE(dentro.Valori.kv, esito.alta.kv);
        }
    }
    EXPECT_GT(scatole, 1500);
}

// A box that crosses a limit names the limit; it is never an extreme over the part inside.
TEST(Tolleranze, LimitiAttraversati) {
    struct Caso {
        const char *w, *h, *er, *dw, *dh, *der;
        Esito esito;
    };
    for (const auto &c : {
             Caso{"", "1.6", "4.5", "0", "0", "0", Esito::WVuoto},
             Caso{"5", "1.4", "2.74", "-0.1", "0", "0", Esito::TolleranzaW},
             Caso{"5", "1.4", "2.74", "0", "x", "0", Esito::TolleranzaH},
             Caso{"5", "1.4", "2.74", "0", "0", "5%%", Esito::TolleranzaEr},
             Caso{"5", "1.4", "2.74", "0", "0", "", Esito::TolleranzaEr},
             Caso{"5", "1.4", "2.74", "0", "1.4", "0", Esito::TolHNonPositiva},
             Caso{"5", "1.4", "2.74", "0", "100%", "0", Esito::TolHNonPositiva},
             Caso{"0.161", "1.6", "4.5", "0.002", "0", "0", Esito::TolRapportoBasso},
             Caso{"0.161", "1.6", "4.5", "0", "0.02", "0", Esito::TolRapportoBasso},
             Caso{"9.9", "1", "4.5", "0.2", "0", "0", Esito::TolRapportoAlto},
             Caso{"9.9", "1", "4.5", "0", "2%", "0", Esito::TolRapportoAlto},
             Caso{"5", "1.4", "1.2", "0", "0", "0.3", Esito::TolErSottoUno},
             Caso{"5", "1.4", "0.5", "0", "0", "0", Esito::TolErSottoUno},
             // Exactly at the limits: accepted.
             Caso{"0.2", "1", "4.5", "0.1", "0", "0", Esito::Ok},
             Caso{"9", "1", "4.5", "1", "0", "0", Esito::Ok},
             Caso{"5", "1.4", "1.3", "0", "0", "0.3", Esito::Ok},
             // Exactly at the limits in the typed decimals, though not in double arithmetic:
             // 0.16 / 1.6 and 2.35 / 0.235.
             Caso{"0.2", "1", "4.5", "0.04", "0.6", "0", Esito::Ok},
             Caso{"0.16", "1.6", "4.5", "0", "0", "0", Esito::Ok},
             Caso{"2.3", "0.25", "4.5", "0.05", "0.015", "0", Esito::Ok},
             Caso{"2.3", "0.25", "4.5", "0.051", "0.015", "0", Esito::TolRapportoAlto},
         }) {
        EXPECT_EQ(CalcolaTolleranze(c.w, c.h, c.er, c.dw, c.dh, c.der).esito, c.esito)
            << c.w << " " << c.h << " " << c.er << " ± " << c.dw << " " << c.dh << " " << c.der;
    }
}

// A tolerance text is read once, as an amount or a percentage; the box from it read so is the
// box from the text, corners and figures.
TEST(Tolleranze, LettaUnaVolta) {
    struct Caso {
        std::string testo;
        std::optional<std::string> valore; // the amount as typed, or refused
        bool percento;
        const char *attorno; // around a nominal 1.6
    };
    for (const auto &c : {
             Caso{"0.05", "0.05", false, "0.05"},
             Caso{"10%", "10", true, "0.16"},
             Caso{"0%", "0", true, "0"},
             Caso{"+1e-2", "0.01", false, "0.01"},
             Caso{"2.5E1%", "25", true, "0.4"},
             Caso{"1e999", std::string("1") + std::string(999, '0'), false, nullptr},
             Caso{"1e1000", std::nullopt, false, nullptr},
             Caso{"-0.1", std::nullopt, false, nullptr},
             Caso{"x", std::nullopt, false, nullptr},
             Caso{"5%%", std::nullopt, false, nullptr},
             Caso{"%", std::nullopt, false, nullptr},
             Caso{"", std::nullopt, false, nullptr},
             Caso{"0,05", std::nullopt, false, nullptr},
             Caso{"1e", std::nullopt, false, nullptr},
         }) {
        const auto letta = morvessa::LeggiTolleranza(c.testo);
        ASSERT_EQ(letta.has_value(), c.valore.has_value()) << c.testo;
        if (!letta) {
            EXPECT_FALSE(morvessa::LeggiTolleranza(c.testo, Decimale::DaCampo("1.6"))) << c.testo;
            continue;
        }
        EXPECT_EQ(letta->valore.Testo(), *c.valore) << c.testo;
        EXPECT_EQ(letta->percento, c.percento) << c.testo;
        if (c.attorno == nullptr) {
            continue;
        }
        EXPECT_EQ(letta->Attorno(Decimale::DaCampo("1.6")).Testo(), c.attorno) << c.testo;
        EXPECT_EQ(morvessa::LeggiTolleranza(c.testo, Decimale::DaCampo("-1.6"))->Testo(), c.attorno)
            << c.testo;
        for (const auto &[w, h, er] : {std::array<const char *, 3>{"3", "1.6", "4.5"},
                                       std::array<const char *, 3>{"0.2", "1.6", "4.5"},
                                       std::array<const char *, 3>{"", "1.6", "4.5"}}) {
            const auto daTesto = CalcolaTolleranze(w, h, er, c.testo, c.testo, c.testo);
            const auto daLetta = CalcolaTolleranze(w, h, er, *letta, *letta, *letta);
            EXPECT_EQ(daLetta.esito, daTesto.esito) << c.testo << " " << w;
            EXPECT_EQ(daLetta.angoloBasso, daTesto.angoloBasso) << c.testo << " " << w;
            EXPECT_EQ(daLetta.angoloAlto, daTesto.angoloAlto) << c.testo << " " << w;
            EXPECT_EQ(daLetta.bassa.Zc, daTesto.bassa.Zc) << c.testo << " " << w;
            EXPECT_EQ(daLetta.alta.kv, daTesto.alta.kv) << c.testo << " " << w;
        }
    }
}

} // namespace
