#include "calcolo.hpp"
#include "curva.hpp"
#include "decimale.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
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
            ASSERT_EQ(p.valido, atteso.esito == morvessa::Esito::Ok) << x;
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
             Caso{"3", "50", "100%", Esito::TolleranzaZcIntera},
             Caso{"3", "50", "200%", Esito::TolleranzaZcIntera},
             Caso{"3", "50", "50", Esito::TolleranzaZcIntera},
         }) {
        EXPECT_EQ(CalcolaCurva(c.w, "1.6", "4.5", Parametro::W, 30, c.zc, c.tol).esito, c.esito)
            << c.w << ' ' << c.zc << ' ' << c.tol;
    }
}

// The runs inside the band end where the curve meets its edges: just inside, the window's Zc
// is in the band, and one step of the written text further out it is not. Where the band
// goes on past the chart, or the window stops giving a Zc, the run says so.
TEST(Curva, TrattiFinisconoSullaCurva) {
    using morvessa::FineTratto;
    struct Caso {
        Parametro parametro;
        const char *w, *h, *er, *zc, *tol;
        std::size_t tratti;
        FineTratto inizio, fine;
        const char *da, *a; // the ends as written
    };
    for (const auto &c : {
             // Zc falls as w grows: 55 is crossed first, then 45, at the widths morvessa-linea --zc
             // finds.
             Caso{Parametro::W, "3", "1.6", "4.5", "50", "10%", 1, FineTratto::Incrocio,
                  FineTratto::Incrocio, "2.619", "3.560"},
             Caso{Parametro::H, "3", "1.6", "4.5", "50", "10%", 1, FineTratto::Incrocio,
                  FineTratto::Incrocio, nullptr, nullptr},
             Caso{Parametro::Er, "3", "1.6", "4.5", "50", "10%", 1, FineTratto::Incrocio,
                  FineTratto::Incrocio, nullptr, nullptr},
             // A band narrower than a step between two points is found all the same.
             Caso{Parametro::W, "3", "1.6", "4.5", "50", "0.01", 1, FineTratto::Incrocio,
                  FineTratto::Incrocio, nullptr, nullptr},
             // Wide enough to hold every point: it goes on past both ends of the chart.
             Caso{Parametro::W, "3", "1.6", "4.5", "50", "90%", 1, FineTratto::Grafico,
                  FineTratto::Grafico, "1.500", "6.000"},
             // w/h below 0.1 at the start: the run begins where the window starts to calculate.
             Caso{Parametro::W, "0.2", "1.6", "4.5", "140", "20", 1, FineTratto::Interruzione,
                  FineTratto::Incrocio, nullptr, nullptr},
             Caso{Parametro::W, "3", "1.6", "4.5", "500", "1", 0, FineTratto::Grafico,
                  FineTratto::Grafico, nullptr, nullptr},
         }) {
        const auto curva = CalcolaCurva(c.w, c.h, c.er, c.parametro, 30, c.zc, c.tol, ".");
        ASSERT_EQ(curva.esito, Esito::Ok);
        ASSERT_EQ(curva.tratti.size(), c.tratti) << c.w << ' ' << c.tol;
        if (c.tratti == 0) {
            continue;
        }
        const auto &t = curva.tratti[0];
        EXPECT_EQ(t.fine[0], c.inizio);
        EXPECT_EQ(t.fine[1], c.fine);
        if (c.da != nullptr) {
            EXPECT_EQ(t.testoX[0], c.da);
            EXPECT_EQ(t.testoX[1], c.a);
        }
        for (int e = 0; e < 2; ++e) {
            std::string testi[3] = {c.w, c.h, c.er};
            const auto k = static_cast<int>(c.parametro);
            const auto zcIn = [&](double x) {
                char cifre[64];
                const auto fine =
                    std::to_chars(cifre, cifre + sizeof cifre, x, std::chars_format::fixed);
                testi[k].assign(cifre, fine.ptr);
                return morvessa::CalcolaValori(testi[0], testi[1], testi[2]);
            };
            // As written, rounded towards the inside: typed in, still in the band.
            testi[k] = t.testoX[e];
            const auto scritto = morvessa::CalcolaValori(testi[0], testi[1], testi[2]);
            ASSERT_EQ(scritto.esito, Esito::Ok) << t.testoX[e];
            EXPECT_GE(scritto.Valori.Zc, curva.bandaBassa) << t.testoX[e];
            EXPECT_LE(scritto.Valori.Zc, curva.bandaAlta) << t.testoX[e];
            const auto dentro = zcIn(t.x[e]);
            ASSERT_EQ(dentro.esito, Esito::Ok);
            EXPECT_EQ(dentro.Valori.Zc, t.zc[e]);
            EXPECT_GE(t.zc[e], curva.bandaBassa);
            EXPECT_LE(t.zc[e], curva.bandaAlta);
            if (t.fine[e] == FineTratto::Grafico) {
                continue;
            }
            // The next double outward is outside the band, or has no Zc at all.
            const double fuori = std::nextafter(t.x[e], e == 0 ? -1e300 : 1e300);
            const auto oltre = zcIn(fuori);
            EXPECT_TRUE(oltre.esito != Esito::Ok || oltre.Valori.Zc < curva.bandaBassa ||
                        oltre.Valori.Zc > curva.bandaAlta)
                << e << ' ' << t.x[e];
            EXPECT_EQ(oltre.esito == Esito::Ok, t.fine[e] == FineTratto::Incrocio);
        }
        EXPECT_LT(t.x[0], t.x[1]);
    }
}

} // namespace
