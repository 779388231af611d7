#include "calcolo.hpp"
#include "curva.hpp"
#include "decimale.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using morvessa::CalcolaCurva;
using morvessa::CalcolaZcKv;
using morvessa::Esito;
using morvessa::Parametro;

// Every point is what "Calcola" shows for its value typed into the window, the values step
// exactly from half the field to twice it, and the marked run is the points in the band.
TEST(Curva, PuntiComeCalcolaEFasciaEsatta) {
    struct Caso {
        Parametro parametro;
        const char *w, *h, *er, *primo, *secondo, *ultimo;
        int passi;
    };
    for (const auto &c : {
             Caso{Parametro::W, "3", "1.6", "4.5", "1.5", "1.65", "6", 30},
             Caso{Parametro::H, "3", "1.6", "4.5", "0.8", "0.88", "3.2", 30},
             Caso{Parametro::Er, "3", "1.6", "4.5", "2.25", "2.475", "9", 30},
             Caso{Parametro::W, "0.3", "1.6", "4.5", "0.15", "0.15045", "0.6", 1000},
             Caso{Parametro::W, "1E0", "1.6", "4.5", "0.5", "0.55", "2", 30},
         }) {
        const auto curva = CalcolaCurva(c.w, c.h, c.er, c.parametro, c.passi, "50", "10%", ",");
        ASSERT_EQ(curva.esito, Esito::Ok);
        ASSERT_EQ(curva.punti.size(), static_cast<std::size_t>(c.passi) + 1);
        auto conVirgola = [](std::string t) {
            if (const auto p = t.find('.'); p != std::string::npos) {
                t[p] = ',';
            }
            return t;
        };
        EXPECT_EQ(curva.punti[0].testoX, conVirgola(c.primo));
        EXPECT_EQ(curva.punti[1].testoX, conVirgola(c.secondo));
        EXPECT_EQ(curva.punti.back().testoX, conVirgola(c.ultimo));
        EXPECT_EQ(curva.testoBandaBassa, "45,00");
        EXPECT_EQ(curva.testoBandaAlta, "55,00");
        int primo = -1, ultimo = -1;
        for (std::size_t i = 0; i < curva.punti.size(); ++i) {
            const auto &p = curva.punti[i];
            std::string testi[3] = {c.w, c.h, c.er};
            std::string x = p.testoX;
            if (const auto v = x.find(','); v != std::string::npos) {
                x[v] = '.';
            }
            testi[static_cast<int>(c.parametro)] = x;
            const auto atteso = CalcolaZcKv(testi[0], testi[1], testi[2], ",");
            ASSERT_EQ(p.valido, atteso.Messaggio.empty()) << x;
            EXPECT_EQ(p.testoZc, atteso.TestoZc) << x;
            EXPECT_EQ(p.dentro, p.valido && p.zc >= 45 && p.zc <= 55) << x;
            if (p.dentro) {
                ultimo = static_cast<int>(i);
                primo = primo < 0 ? static_cast<int>(i) : primo;
            }
        }
        EXPECT_EQ(curva.primoDentro, primo);
        EXPECT_EQ(curva.ultimoDentro, ultimo);
    }
}

// Points the window refuses (w/h below 0.1) stay in the chart without a Zc; a chart that
// cannot start, or a bad band, says why.
TEST(Curva, PuntiRifiutatiEMessaggi) {
    const auto curva = CalcolaCurva("0.2", "1.6", "4.5", Parametro::W, 30, "50", "5", ".");
    ASSERT_EQ(curva.esito, Esito::Ok);
    EXPECT_FALSE(curva.punti.front().valido); // 0.1 / 1.6 is below the table
    EXPECT_TRUE(curva.punti.front().testoZc.empty());
    EXPECT_TRUE(curva.punti.back().valido);
    EXPECT_EQ(curva.testoBandaBassa, "45.00");
    EXPECT_EQ(curva.primoDentro, -1);

    struct Caso {
        const char *w, *zc, *tol;
        Esito esito;
    };
    for (const auto &c : {
             Caso{"", "50", "10%", Esito::WVuoto},
             Caso{"3", "", "10%", Esito::ZcVuoto},
             Caso{"3", "5O", "10%", Esito::ZcCarattere},
             Caso{"3", "50", "-1", Esito::TolleranzaZc},
             Caso{"3", "50", "dieci", Esito::TolleranzaZc},
         }) {
        EXPECT_EQ(CalcolaCurva(c.w, "1.6", "4.5", Parametro::W, 30, c.zc, c.tol).esito, c.esito)
            << c.w << ' ' << c.zc << ' ' << c.tol;
    }
}

} // namespace
