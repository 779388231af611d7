// The field solver against answers known exactly or independently: the zero-thickness
// stripline and coupled pair by conformal mapping, the air line, the wide-strip limit,
// Hammerstad-Jensen's closed form within its stated accuracy, its own convergence, and the
// directions in which copper, mask and gap must move the figures.
#include "campo.hpp"
#include "ellittici.hpp"
#include "hammerstad_jensen.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

using morvessa::campo::EsitoCampo;
using morvessa::campo::Geometria;
using morvessa::campo::Opzioni;
using morvessa::campo::Risolvi;
using morvessa::campo::Risultato;
using morvessa::campo::Sezione;

constexpr double Eps0 = 8.8541878128e-12;

double Scarto(double valore, double esatto) {
    return std::abs(valore - esatto) / esatto;
}

Sezione Microstriscia(double w, double h, double er) {
    Sezione s;
    s.w = w;
    s.h = h;
    s.er = er;
    return s;
}

Sezione Stripline(double w, double h, double er) {
    Sezione s = Microstriscia(w, h, er);
    s.geometria = Geometria::Stripline;
    return s;
}

Risultato RisolviOk(const Sezione &s, const Opzioni &o = {}) {
    const Risultato r = Risolvi(s, o);
    EXPECT_EQ(r.esito, EsitoCampo::Ok);
    return r;
}

// w, h (half the plane spacing), er.
struct CasoStripline {
    double w, h, er;
};

TEST(CampoStripline, SottileComeLaMappaConforme) {
    const std::vector<CasoStripline> casi = {{0.01, 1, 1}, {0.1, 1, 2.2}, {0.5, 1, 4.5},
                                             {1, 1, 1},    {2, 1, 10.2},  {5, 1, 3},
                                             {20, 1, 1},   {100, 1, 4.5}, {1.6, 0.8, 4.5}};
    for (const auto &c : casi) {
        SCOPED_TRACE(testing::Message() << "w " << c.w << " h " << c.h << " er " << c.er);
        const Risultato r = RisolviOk(Stripline(c.w, c.h, c.er));
        const double esatto = morvessa::riferimento::ZcStripline(c.w, 2 * c.h, c.er);
        const double scarto = Scarto(r.singolo.Zc, esatto);
        EXPECT_LT(scarto, 2e-4) << r.singolo.Zc << " vs " << esatto;
        // The solver's own estimate covers its true error.
        EXPECT_LE(scarto, r.singolo.ErroreZc) << r.singolo.Zc << " vs " << esatto;
        EXPECT_LE(r.singolo.ErroreZc, 1e-4);
        EXPECT_DOUBLE_EQ(r.singolo.EpsEff, c.er);
    }
}

// w, s, h, er.
struct CasoCoppia {
    double w, s, h, er;
};

TEST(CampoStripline, CoppiaComeLaMappaConforme) {
    const std::vector<CasoCoppia> casi = {{0.2, 0.1, 1, 1},     {0.2, 2, 1, 2.2}, {1, 0.05, 1, 4.5},
                                          {1, 0.5, 1, 1},       {1, 2, 1, 3},     {3, 0.2, 1, 10.2},
                                          {0.5, 0.25, 0.8, 4.5}};
    for (const auto &c : casi) {
        SCOPED_TRACE(testing::Message() << "w " << c.w << " s " << c.s << " er " << c.er);
        Sezione sezione = Stripline(c.w, c.h, c.er);
        sezione.coppia = true;
        sezione.s = c.s;
        const Risultato r = RisolviOk(sezione);
        const double dispari =
            morvessa::riferimento::ZcCoppiaStripline(c.w, c.s, 2 * c.h, c.er, true);
        const double pari =
            morvessa::riferimento::ZcCoppiaStripline(c.w, c.s, 2 * c.h, c.er, false);
        EXPECT_LT(Scarto(r.dispari.Zc, dispari), 2e-4) << r.dispari.Zc << " vs " << dispari;
        EXPECT_LT(Scarto(r.pari.Zc, pari), 2e-4) << r.pari.Zc << " vs " << pari;
        EXPECT_LE(Scarto(r.dispari.Zc, dispari), r.dispari.ErroreZc);
        EXPECT_LE(Scarto(r.pari.Zc, pari), r.pari.ErroreZc);
        EXPECT_DOUBLE_EQ(r.Zdiff, 2 * r.dispari.Zc);
        EXPECT_DOUBLE_EQ(r.Zcomm, r.pari.Zc / 2);
    }
}

// Tighter targets give smaller estimates, from finer meshes, and the true error stays below
// each: the estimate is earned, not asserted.
TEST(CampoStripline, LaStimaCalaConLaFinezza) {
    const Sezione sezione = Stripline(0.3, 1, 1);
    const double esatto = morvessa::riferimento::ZcStripline(0.3, 2, 1);
    double stimaPrima = 1;
    int livelliPrima = 0;
    for (const double obiettivo : {1e-2, 1e-3, 1e-4, 1e-5, 1e-6}) {
        SCOPED_TRACE(obiettivo);
        Opzioni o;
        o.Obiettivo = obiettivo;
        const Risultato r = RisolviOk(sezione, o);
        EXPECT_LE(r.singolo.ErroreZc, obiettivo);
        EXPECT_LE(Scarto(r.singolo.Zc, esatto), r.singolo.ErroreZc);
        EXPECT_LE(r.singolo.ErroreZc, stimaPrima);
        EXPECT_GE(r.Livelli, livelliPrima);
        stimaPrima = r.singolo.ErroreZc;
        livelliPrima = r.Livelli;
    }
    EXPECT_GT(livelliPrima, 3);
}

// Where there is no closed form, a much tighter solution is the reference: the usual one lies
// within 0.02 % of it (the zero-thickness microstrip), within 0.1 % for the rest, and within its
// own estimate, for every kind of section.
TEST(CampoMicrostriscia, ConvergeAlRiferimentoStretto) {
    std::vector<std::pair<Sezione, double>> casi;
    for (const double u : {0.1, 1.0, 10.0}) {
        casi.emplace_back(Microstriscia(u, 1, 4.5), 2e-4);
    }
    Sezione s = Microstriscia(1.5, 0.8, 4.5);
    s.t = 0.035;
    s.maschera = 0.02;
    s.erMaschera = 3.5;
    casi.emplace_back(s, 1e-3);
    s.incisione = 0.5;
    casi.emplace_back(s, 1e-3);
    s = Microstriscia(0.3, 0.2, 4.5);
    s.t = 0.035;
    s.coppia = true;
    s.s = 0.15;
    casi.emplace_back(s, 1e-3);
    s.maschera = 0.02;
    s.erMaschera = 3.5;
    casi.emplace_back(s, 1e-3);
    s = Stripline(0.5, 0.5, 3);
    s.t = 0.1;
    s.incisione = 2;
    s.coppia = true;
    s.s = 0.3;
    casi.emplace_back(s, 1e-3);
    for (const auto &[sezione, soglia] : casi) {
        SCOPED_TRACE(testing::Message() << "w " << sezione.w << " t " << sezione.t << " maschera "
                                        << sezione.maschera << " coppia " << sezione.coppia);
        Opzioni stretto;
        stretto.Obiettivo = 1e-5;
        const Risultato riferimento = RisolviOk(sezione, stretto);
        const Risultato r = RisolviOk(sezione);
        const auto modi = sezione.coppia ? std::vector{std::pair{r.dispari, riferimento.dispari},
                                                       std::pair{r.pari, riferimento.pari}}
                                         : std::vector{std::pair{r.singolo, riferimento.singolo}};
        for (const auto &[modo, rif] : modi) {
            EXPECT_LT(Scarto(modo.Zc, rif.Zc), soglia);
            EXPECT_LT(Scarto(modo.EpsEff, rif.EpsEff), soglia);
            EXPECT_LE(Scarto(modo.Zc, rif.Zc), modo.ErroreZc + rif.ErroreZc);
            EXPECT_LE(Scarto(modo.EpsEff, rif.EpsEff), modo.ErroreEpsEff + rif.ErroreEpsEff);
        }
    }
}

// Hammerstad and Jensen state their Zc in air within 0.01 % for w/h <= 1 and 0.03 % up to
// 1000, and their effective permittivity within 0.2 % for er <= 128 and w/h 0.01 ... 100
// (between these points, at w/h 5 to 6 and er 10.2, theirs is 0.21 % low).
TEST(CampoMicrostriscia, EntroHammerstadJensen) {
    for (const double u : {0.01, 0.1, 0.3, 1.0, 3.0, 10.0, 30.0, 100.0}) {
        for (const double er : {1.0, 2.74, 4.5, 10.2}) {
            SCOPED_TRACE(testing::Message() << "u " << u << " er " << er);
            const Risultato r = RisolviOk(Microstriscia(2 * u, 2, er));
            const double zAria = r.singolo.Zc * std::sqrt(r.singolo.EpsEff);
            EXPECT_LT(Scarto(zAria, morvessa::riferimento::ZcInAria(u)), u <= 1 ? 1e-4 : 3e-4);
            EXPECT_LT(Scarto(r.singolo.EpsEff, morvessa::riferimento::EpsEff(u, er)), 2e-3);
        }
    }
}

// With no dielectric the wave travels at c: eps_eff is 1, and the line in air is the same
// line whatever the board would have been.
TEST(CampoMicrostriscia, LineaInAria) {
    std::vector<Sezione> sezioni;
    Sezione s = Microstriscia(1.2, 0.8, 1);
    sezioni.push_back(s);
    s.t = 0.1;
    s.incisione = 1.5;
    sezioni.push_back(s);
    s.maschera = 0.05;
    s.erMaschera = 1;
    sezioni.push_back(s);
    s.coppia = true;
    s.s = 0.3;
    sezioni.push_back(s);
    for (const auto &aria : sezioni) {
        SCOPED_TRACE(testing::Message() << "t " << aria.t << " coppia " << aria.coppia);
        const Risultato r = RisolviOk(aria);
        for (const auto &modo :
             aria.coppia ? std::vector{r.dispari, r.pari} : std::vector{r.singolo}) {
            EXPECT_DOUBLE_EQ(modo.EpsEff, 1);
            EXPECT_DOUBLE_EQ(modo.kv, 1);
            EXPECT_DOUBLE_EQ(modo.C, modo.C0);
            // L' C' = 1 / c^2 in air.
            EXPECT_NEAR(modo.L * modo.C * 299792458.0 * 299792458.0, 1, 1e-12);
        }
        // The same copper on a board of 4.5, with a mask of 3.5: its C0 is this line's C,
        // within the two solutions' estimates (their meshes may differ).
        Sezione scheda = aria;
        scheda.er = 4.5;
        scheda.erMaschera = 3.5;
        const Risultato d = RisolviOk(scheda);
        const auto &modoAria = aria.coppia ? r.dispari : r.singolo;
        const auto &modoScheda = aria.coppia ? d.dispari : d.singolo;
        EXPECT_LE(std::abs(modoScheda.C0 / modoAria.C - 1),
                  modoScheda.ErroreEpsEff + modoAria.ErroreEpsEff);
        EXPECT_GT(modoScheda.EpsEff, 1);
        EXPECT_LT(modoScheda.EpsEff, 4.5);
    }
}

// A wide strip is a parallel-plate capacitor and its fringe: above the plate's C, below a
// stripline's (a second grounded plane at 2 h only adds capacitance), and the fringe's share
// falls as the strip widens.
TEST(CampoMicrostriscia, StrisciaLarga) {
    double quotaPrima = 1;
    for (const double u : {10.0, 30.0, 100.0}) {
        SCOPED_TRACE(u);
        const Risultato r = RisolviOk(Microstriscia(u, 1, 1));
        const double piatti = Eps0 * u;
        const double stripline =
            1 / (299792458.0 * Eps0 * morvessa::riferimento::ZcStripline(u, 2, 1)) * Eps0;
        EXPECT_GT(r.singolo.C0, piatti);
        EXPECT_LT(r.singolo.C0, stripline);
        const double quota = (r.singolo.C0 - piatti) / r.singolo.C0;
        EXPECT_LT(quota, quotaPrima);
        quotaPrima = quota;
    }
    EXPECT_LT(quotaPrima, 0.05);
}

double ZcDi(const Sezione &s) {
    return RisolviOk(s).singolo.Zc;
}

// Zc falls as the copper thickens and widens, rises with the board; a mask lowers Zc and
// raises eps_eff, the more the thicker and the higher its permittivity.
TEST(CampoMicrostriscia, Monotonia) {
    const Sezione base = Microstriscia(3, 1.6, 4.5);
    double prima = ZcDi(base);
    for (const double t : {0.01, 0.035, 0.07, 0.2, 1.0}) {
        Sezione s = base;
        s.t = t;
        const double zc = ZcDi(s);
        EXPECT_LT(zc, prima) << "t " << t;
        prima = zc;
    }
    prima = std::numeric_limits<double>::infinity();
    for (const double w : {0.5, 1.0, 2.0, 3.0, 5.0}) {
        const double zc = ZcDi(Microstriscia(w, 1.6, 4.5));
        EXPECT_LT(zc, prima) << "w " << w;
        prima = zc;
    }
    prima = 0;
    for (const double h : {0.4, 0.8, 1.6, 3.2}) {
        const double zc = ZcDi(Microstriscia(3, h, 4.5));
        EXPECT_GT(zc, prima) << "h " << h;
        prima = zc;
    }
    Sezione rame = base;
    rame.t = 0.035;
    const Risultato nudo = RisolviOk(rame);
    Risultato precedente = nudo;
    for (const auto &[m, er] : {std::pair{0.01, 3.5}, {0.02, 3.5}, {0.05, 3.5}, {0.05, 4.5}}) {
        SCOPED_TRACE(testing::Message() << "maschera " << m << " er " << er);
        Sezione s = rame;
        s.maschera = m;
        s.erMaschera = er;
        const Risultato r = RisolviOk(s);
        EXPECT_LT(r.singolo.Zc, precedente.singolo.Zc);
        EXPECT_GT(r.singolo.EpsEff, precedente.singolo.EpsEff);
        precedente = r;
    }
}

// A trapezoid lies between the rectangles of its bottom and its top width; a steep etch
// tends to the rectangle.
TEST(CampoMicrostriscia, TrapezioTraIRettangoli) {
    for (const auto geometria : {Geometria::Microstriscia, Geometria::Stripline}) {
        SCOPED_TRACE(static_cast<int>(geometria));
        Sezione s =
            geometria == Geometria::Microstriscia ? Microstriscia(1, 1, 4.5) : Stripline(1, 1, 4.5);
        s.t = 0.2;
        const double rettangolo = ZcDi(s);
        Sezione stretto = s;
        stretto.w = 1 - 2 * 0.2 / 1.0;
        const double rettangoloStretto = ZcDi(stretto);
        s.incisione = 1;
        const double trapezio = ZcDi(s);
        EXPECT_GT(trapezio, rettangolo);
        EXPECT_LT(trapezio, rettangoloStretto);
        // A stripline's trapezoid is solved over the whole height, its rectangle over half:
        // nearly vertical flanks join the two.
        s.incisione = 1e6;
        EXPECT_LT(Scarto(ZcDi(s), rettangolo), 2e-4);
    }
}

// Apart, a pair's strips are two single lines; touching, its even mode is one strip as wide
// as both; the odd mode's Zc rises and the even mode's falls as they part.
TEST(CampoMicrostriscia, Coppia) {
    for (const double t : {0.0, 0.035}) {
        SCOPED_TRACE(t);
        Sezione singola = Microstriscia(1, 1, 4.5);
        singola.t = t;
        const double zc = ZcDi(singola);
        double dispariPrima = 0;
        double pariPrima = std::numeric_limits<double>::infinity();
        for (const double s : {0.05, 0.2, 1.0, 4.0}) {
            Sezione coppia = singola;
            coppia.coppia = true;
            coppia.s = s;
            const Risultato r = RisolviOk(coppia);
            EXPECT_GT(r.dispari.Zc, dispariPrima) << "s " << s;
            EXPECT_LT(r.pari.Zc, pariPrima) << "s " << s;
            EXPECT_LT(r.dispari.Zc, zc);
            EXPECT_GT(r.pari.Zc, zc);
            // The odd mode keeps more of its field in the air above the gap.
            EXPECT_LT(r.dispari.EpsEff, r.pari.EpsEff);
            dispariPrima = r.dispari.Zc;
            pariPrima = r.pari.Zc;
        }
        Sezione lontana = singola;
        lontana.coppia = true;
        lontana.s = 60;
        const Risultato r = RisolviOk(lontana);
        EXPECT_LT(Scarto(r.dispari.Zc, zc), 1e-3);
        EXPECT_LT(Scarto(r.pari.Zc, zc), 1e-3);

        Sezione vicina = lontana;
        vicina.s = 0.002;
        Sezione doppia = singola;
        doppia.w = 2 * singola.w + vicina.s;
        EXPECT_LT(Scarto(RisolviOk(vicina).Zcomm, ZcDi(doppia)), 2e-3);
    }
}

struct CasoEsito {
    const char *nome;
    Sezione sezione;
    EsitoCampo esito;
};

Sezione Con(Sezione s, double Sezione::*campo, double valore) {
    s.*campo = valore;
    return s;
}

TEST(CampoIngressi, FuoriDaCioCheRisolve) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Sezione b = Microstriscia(1, 1, 4.5);
    Sezione coppia = b;
    coppia.coppia = true;
    coppia.s = 0.5;
    const Sezione st = Stripline(1, 1, 4.5);
    const std::vector<CasoEsito> casi = {
        {"w/h al minimo", Con(b, &Sezione::w, 0.01), EsitoCampo::Ok},
        {"w/h al massimo", Con(b, &Sezione::w, 100), EsitoCampo::Ok},
        {"w/h sotto", Con(b, &Sezione::w, 0.0099), EsitoCampo::RapportoFuori},
        {"w/h sopra", Con(b, &Sezione::w, 100.01), EsitoCampo::RapportoFuori},
        {"w NaN", Con(b, &Sezione::w, nan), EsitoCampo::NonFinito},
        {"h infinita", Con(b, &Sezione::h, inf), EsitoCampo::NonFinito},
        {"er NaN", Con(b, &Sezione::er, nan), EsitoCampo::NonFinito},
        {"w zero", Con(b, &Sezione::w, 0), EsitoCampo::DimensioneNonPositiva},
        {"h negativa", Con(b, &Sezione::h, -1), EsitoCampo::DimensioneNonPositiva},
        {"t negativo", Con(b, &Sezione::t, -0.01), EsitoCampo::DimensioneNonPositiva},
        {"er sotto uno", Con(b, &Sezione::er, 0.99), EsitoCampo::ErSottoUno},
        {"t oltre w", Con(b, &Sezione::t, 1.01), EsitoCampo::SpessoreOltreLarghezza},
        {"t pari a w", Con(b, &Sezione::t, 1), EsitoCampo::Ok},
        {"t oltre 10 h", Con(Con(b, &Sezione::w, 20), &Sezione::t, 10.5),
         EsitoCampo::SpessoreFuori},
        {"stripline, rame ai piani", Con(Con(st, &Sezione::w, 2), &Sezione::t, 1.8),
         EsitoCampo::SpessoreFuori},
        {"incisione negativa", Con(Con(b, &Sezione::t, 0.1), &Sezione::incisione, -1),
         EsitoCampo::IncisioneNonValida},
        {"incisione senza cima", Con(Con(b, &Sezione::t, 0.5), &Sezione::incisione, 1),
         EsitoCampo::IncisioneNonValida},
        {"fessura zero", Con(coppia, &Sezione::s, 0), EsitoCampo::DistanzaFuori},
        {"fessura NaN", Con(coppia, &Sezione::s, nan), EsitoCampo::NonFinito},
        {"fessura negativa", Con(coppia, &Sezione::s, -0.1), EsitoCampo::DistanzaFuori},
        {"maschera oltre 10 h", Con(b, &Sezione::maschera, 10.01),
         EsitoCampo::MascheraTroppoSpessa},
        {"maschera er sotto uno", Con(Con(b, &Sezione::maschera, 0.02), &Sezione::erMaschera, 0.5),
         EsitoCampo::ErSottoUno},
        {"maschera negativa", Con(b, &Sezione::maschera, -0.02), EsitoCampo::DimensioneNonPositiva},
        {"maschera su stripline", Con(st, &Sezione::maschera, 0.02),
         EsitoCampo::MascheraSuStripline},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(morvessa::campo::Controlla(c.sezione), c.esito);
        const Risultato r = Risolvi(c.sezione);
        EXPECT_EQ(r.esito, c.esito);
        if (c.esito == EsitoCampo::Ok) {
            EXPECT_GT(r.singolo.Zc, 0);
            EXPECT_LE(r.singolo.ErroreZc, 1e-4);
        } else {
            // No figure comes with a refusal.
            EXPECT_EQ(r.singolo.Zc, 0);
            EXPECT_EQ(r.Livelli, 0);
        }
    }
}

// A target it cannot reach within the meshes allowed, or within the largest mesh it tries,
// says so, with the figures it reached.
TEST(CampoIngressi, ObiettivoNonRaggiunto) {
    for (const int livelli : {2, 40}) {
        SCOPED_TRACE(livelli);
        Opzioni o;
        o.Obiettivo = 1e-15;
        o.LivelliMassimi = livelli;
        const Risultato r = Risolvi(Microstriscia(1, 1, 4.5), o);
        EXPECT_EQ(r.esito, EsitoCampo::NonConvergente);
        EXPECT_LE(r.Livelli, livelli + 1);
        EXPECT_GE(r.Livelli, 3);
        EXPECT_LE(r.Incognite, 400000);
        EXPECT_GT(r.singolo.ErroreZc, 1e-15);
        EXPECT_LT(Scarto(r.singolo.Zc, ZcDi(Microstriscia(1, 1, 4.5))), 1e-2);
    }
}

} // namespace
