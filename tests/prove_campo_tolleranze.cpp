#include "campo.hpp"
#include "campo_testi.hpp"
#include "campo_tolleranze.hpp"
#include "esiti.hpp"
#include "formato.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace {

namespace c = morvessa::campo;
using c::EsitoCampo;
using c::ValoreAngolo;
using c::Verso;

using Versi = std::array<Verso, c::NumeroIngressiScatola>;
using Varia = std::array<bool, c::NumeroIngressiScatola>;

// The ways of w, h and er; the section's own inputs, which these boxes do not vary, still.
constexpr Versi Di(Verso w, Verso h, Verso er) {
    return {w, h, er, Verso::Fermo, Verso::Fermo, Verso::Fermo, Verso::Fermo, Verso::Fermo};
}
constexpr Varia Di(bool w, bool h, bool er) {
    return {w, h, er, false, false, false, false, false};
}
constexpr Versi Atteso = Di(Verso::Scende, Verso::Sale, Verso::Scende);

// Corners of a figure that falls with w and er and rises with h, by these steps, each value's
// error estimate the same.
std::array<ValoreAngolo, c::NumeroAngoli> Lineare(double dw, double dh, double der, double errore) {
    std::array<ValoreAngolo, c::NumeroAngoli> angoli{};
    for (int k = 0; k < c::NumeroAngoli; ++k) {
        const double v = 50 - dw * (k & 1) + dh * ((k >> 1) & 1) - der * ((k >> 2) & 1);
        angoli[static_cast<std::size_t>(k)] = {v, errore};
    }
    return angoli;
}

// The logic of the order on made-up corners: what shows it, what does not.
TEST(CampoScatola, LOrdineSiMostraOltreLErrore) {
    struct Caso {
        const char *nome;
        std::array<ValoreAngolo, c::NumeroAngoli> angoli;
        Varia varia;
        Versi versi;
        bool mostrato;
        int angoloMinimo, angoloMassimo;
    };
    auto storto = Lineare(1, 2, 3, 0.01);
    storto[0b011].valore = 53; // along w from corner 0b010 it rises, where it should fall
    auto unBordo = Lineare(1, 2, 3, 0.01);
    unBordo[0b111].valore = unBordo[0b011].valore - 0.015; // one edge moves less than 0.02
    const Caso casi[] = {
        {"every edge as expected", Lineare(1, 2, 3, 0.01), Di(true, true, true), Atteso, true,
         0b101, 0b010},
        {"a step below the errors", Lineare(1, 2, 0.015, 0.01), Di(true, true, true), Atteso, false,
         0b101, 0b010},
        {"one edge of four below the errors", unBordo, Di(true, true, true), Atteso, false, 0b101,
         0b010},
        {"one edge the wrong way", storto, Di(true, true, true), Atteso, false, 0b101, 0b011},
        {"the wrong physics", Lineare(1, 2, 3, 0.01), Di(true, true, true),
         Di(Verso::Sale, Verso::Sale, Verso::Scende), false, 0b101, 0b010},
        // Only w varies: corners with other bits are not the box's, however low or high.
        {"only w", Lineare(1, 200, -300, 0.01), Di(true, false, false), Atteso, true, 0b001, 0},
        {"only h", Lineare(1, 2, 3, 0.01), Di(false, true, false), Atteso, true, 0, 0b010},
        // A figure that should not move: still within the errors is shown, a move is not.
        {"still", Lineare(0.001, 0.001, 3, 0.01), Di(true, true, true),
         Di(Verso::Fermo, Verso::Fermo, Verso::Scende), true, 0b101, 0b010},
        {"not still", Lineare(0.1, 0.001, 3, 0.01), Di(true, true, true),
         Di(Verso::Fermo, Verso::Fermo, Verso::Scende), false, 0b101, 0b010},
        {"nothing varies", Lineare(1, 2, 3, 0.01), Di(false, false, false), Atteso, true, 0, 0},
        // One way, either: rising along w everywhere shows it, and so does falling; a sign
        // that changes from edge to edge does not.
        {"one way, rising", Lineare(-1, 2, 3, 0.01), Di(true, true, true),
         Di(Verso::Uno, Verso::Sale, Verso::Scende), true, 0b100, 0b011},
        {"one way, falling", Lineare(1, 2, 3, 0.01), Di(true, true, true),
         Di(Verso::Uno, Verso::Uno, Verso::Scende), true, 0b101, 0b010},
        {"one way, not one", storto, Di(true, true, true),
         Di(Verso::Uno, Verso::Sale, Verso::Scende), false, 0b101, 0b011},
    };
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.nome);
        const c::Estremo e = c::EstremoDegliAngoli(caso.angoli, caso.varia, caso.versi);
        EXPECT_EQ(e.ordineMostrato, caso.mostrato);
        EXPECT_EQ(e.angoloMinimo, caso.angoloMinimo);
        EXPECT_EQ(e.angoloMassimo, caso.angoloMassimo);
        EXPECT_EQ(e.minimo, caso.angoli[static_cast<std::size_t>(caso.angoloMinimo)].valore);
        EXPECT_EQ(e.massimo, caso.angoli[static_cast<std::size_t>(caso.angoloMassimo)].valore);
    }
}

c::Sezione Base() {
    c::Sezione s;
    s.w = 3;
    s.h = 1.6;
    s.er = 4.5;
    return s;
}

// On the solver: each box's extremes are its corners' own solutions, they bound the nominal
// line, and the order is shown where the steps are far above the solver's error.
TEST(CampoScatola, GliEstremiSonoQuelliDegliAngoli) {
    struct Caso {
        const char *nome;
        c::Sezione sezione;
        std::array<double, 3> delta; // the box's half widths in w, h, er
        bool mostrato;
    };
    c::Sezione rame = Base();
    rame.t = 0.035;
    c::Sezione stripline = Base();
    stripline.geometria = c::Geometria::Stripline;
    c::Sezione coppia = rame;
    coppia.w = 0.3;
    coppia.h = 0.2;
    coppia.er = 4.3;
    coppia.coppia = true;
    coppia.s = 0.2;
    c::Sezione maschera = rame;
    maschera.maschera = 0.02;
    maschera.erMaschera = 3.5;
    // A mask of er 10 over a board of 1.05: a wider strip has a smaller share of its field in
    // the mask, and kv rises with w.
    c::Sezione alta = coppia;
    alta.coppia = false;
    alta.er = 1.05;
    alta.maschera = 0.05;
    alta.erMaschera = 10;
    const Caso casi[] = {
        {"zero thickness", Base(), {0.05, 0.16, 0.3}, true},
        {"35 um of copper, w alone", rame, {0.05, 0, 0}, true},
        {"a mask", maschera, {0.05, 0.16, 0.3}, true},
        // kv of a stripline is 1 / sqrt(er) whatever w and h.
        {"stripline", stripline, {0.05, 0.16, 0.3}, true},
        {"a mask above the board's er", alta, {0.01, 0.02, 0.05}, true},
        {"a pair", coppia, {0.02, 0.02, 0.2}, true},
        // A millionth of a mm moves Zc by far less than the solver's own error.
        {"a box smaller than the error", Base(), {1e-6, 0, 0}, false},
    };
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.nome);
        const auto &s = caso.sezione;
        const std::array<double, 3> nominale{s.w, s.h, s.er};
        auto bassi = c::FiniDi(s), alti = c::FiniDi(s);
        for (std::size_t i = 0; i < 3; ++i) {
            bassi[i] = nominale[i] - caso.delta[i];
            alti[i] = nominale[i] + caso.delta[i];
        }
        const c::EstremiScatola e = c::RisolviScatola(s, bassi, alti);
        ASSERT_EQ(e.esito, EsitoCampo::Ok);
        int varia = 0;
        for (const double d : caso.delta) {
            varia += d > 0 ? 1 : 0;
        }
        EXPECT_EQ(e.angoli, 1 << varia);
        EXPECT_EQ(e.OrdineMostrato(), caso.mostrato);
        const c::Risultato centro = c::Risolvi(s);
        ASSERT_EQ(centro.esito, EsitoCampo::Ok);
        for (int f = 0; f < c::NumeroFigureScatola; ++f) {
            const auto figura = static_cast<c::FiguraScatola>(f);
            if (!e.Applica(figura)) {
                continue;
            }
            SCOPED_TRACE(c::VociScatola[static_cast<std::size_t>(f)].id);
            const c::Estremo &x = e.figure[static_cast<std::size_t>(f)];
            // Each extreme is that corner solved on its own.
            const auto valore = [&](int angolo) {
                c::Sezione a = s;
                a.w = (angolo & 1) != 0 ? alti[0] : bassi[0];
                a.h = (angolo & 2) != 0 ? alti[1] : bassi[1];
                a.er = (angolo & 4) != 0 ? alti[2] : bassi[2];
                const c::Risultato r = c::Risolvi(a);
                return figura == c::ScatolaZc      ? r.singolo.Zc
                       : figura == c::ScatolaKv    ? r.singolo.kv
                       : figura == c::ScatolaZdiff ? r.Zdiff
                                                   : r.Zcomm;
            };
            EXPECT_EQ(x.minimo, valore(x.angoloMinimo));
            EXPECT_EQ(x.massimo, valore(x.angoloMassimo));
            const double mezzo = figura == c::ScatolaZc      ? centro.singolo.Zc
                                 : figura == c::ScatolaKv    ? centro.singolo.kv
                                 : figura == c::ScatolaZdiff ? centro.Zdiff
                                                             : centro.Zcomm;
            if (caso.mostrato) {
                EXPECT_LE(x.minimo, mezzo);
                EXPECT_GE(x.massimo, mezzo);
                EXPECT_TRUE(x.ordineMostrato);
            }
            // Impedances: lowest at wide, thin and high er; highest at the other corner.
            if (caso.mostrato && figura != c::ScatolaKv) {
                int basso = 0, alto = 0;
                for (int i = 0; i < 3; ++i) {
                    if (caso.delta[static_cast<std::size_t>(i)] > 0) {
                        (i == 1 ? alto : basso) |= 1 << i;
                    }
                }
                EXPECT_EQ(x.angoloMinimo, basso);
                EXPECT_EQ(x.angoloMassimo, alto);
            }
        }
        if (s.maschera > 0 && s.erMaschera > alti[2]) {
            // kv's lowest stands at the narrow strip.
            EXPECT_EQ(e.figure[c::ScatolaKv].angoloMinimo & 1, 0);
        }
        // A stripline's kv is er's alone: the same at both ends of w and h.
        if (s.geometria == c::Geometria::Stripline) {
            const c::Estremo &kv = e.figure[c::ScatolaKv];
            EXPECT_NEAR(kv.minimo, 1 / std::sqrt(alti[2]), 1e-9);
            EXPECT_NEAR(kv.massimo, 1 / std::sqrt(bassi[2]), 1e-9);
        }
    }
}

// The figure f of a solution.
double FiguraDi(c::FiguraScatola f, const c::Risultato &r) {
    return f == c::ScatolaZc      ? r.singolo.Zc
           : f == c::ScatolaKv    ? r.singolo.kv
           : f == c::ScatolaZdiff ? r.Zdiff
                                  : r.Zcomm;
}

// The ways the physics gives the section's own inputs: where one can be shown, and where the
// box reaches an end at which the input stops acting.
TEST(CampoScatola, IVersiDegliIngressiDellaSezione) {
    struct Caso {
        const char *nome;
        const c::Sezione *sezione;
        c::FiguraScatola figura;
        c::IngressoScatola ingresso;
        double basso, alto; // that input's ends; the others the section's own
        Verso verso;
        // Another input's low end, where the box varies that too.
        c::IngressoScatola altro = c::ScatolaW;
        double altroBasso = -1;
    };
    c::Sezione rame = Base();
    rame.t = 0.035;
    c::Sezione inciso = rame;
    inciso.incisione = 2;
    c::Sezione maschera = rame;
    maschera.maschera = 0.02;
    maschera.erMaschera = 3.5;
    c::Sezione aria = maschera;
    aria.erMaschera = 1;
    c::Sezione stripline = inciso;
    stripline.geometria = c::Geometria::Stripline;
    using c::ScatolaIncisione, c::ScatolaMascheraEr, c::ScatolaMascheraH, c::ScatolaS, c::ScatolaT,
        c::ScatolaZc, c::ScatolaKv, c::ScatolaZdiff, c::ScatolaZcomm;
    const Caso casi[] = {
        {"upright copper", &rame, ScatolaZc, ScatolaT, 0.03, 0.04, Verso::Scende},
        {"upright copper's kv", &rame, ScatolaKv, ScatolaT, 0.03, 0.04, Verso::Uno},
        {"etched copper", &inciso, ScatolaZc, ScatolaT, 0.03, 0.04, Verso::Uno},
        {"the etch factor", &inciso, ScatolaZc, ScatolaIncisione, 1.5, 2.5, Verso::Scende},
        {"the etch factor's kv", &inciso, ScatolaKv, ScatolaIncisione, 1.5, 2.5, Verso::Uno},
        {"the etch factor on copper from none", &inciso, ScatolaZc, ScatolaIncisione, 1.5, 2.5,
         Verso::Uno, ScatolaT, 0},
        {"the gap, Zdiff", &rame, ScatolaZdiff, ScatolaS, 0.1, 0.2, Verso::Sale},
        {"the gap, Zcomm", &rame, ScatolaZcomm, ScatolaS, 0.1, 0.2, Verso::Scende},
        {"mask thickness", &maschera, ScatolaZc, ScatolaMascheraH, 0.01, 0.03, Verso::Scende},
        {"mask thickness, kv", &maschera, ScatolaKv, ScatolaMascheraH, 0.01, 0.03, Verso::Scende},
        {"a mask from none", &maschera, ScatolaZc, ScatolaMascheraH, 0, 0.03, Verso::Scende},
        {"mask er", &maschera, ScatolaZdiff, ScatolaMascheraEr, 3, 4, Verso::Scende},
        {"mask er from 1", &maschera, ScatolaZc, ScatolaMascheraEr, 1, 1.5, Verso::Scende},
        {"mask er over a mask from none", &maschera, ScatolaZc, ScatolaMascheraEr, 3, 4, Verso::Uno,
         ScatolaMascheraH, 0},
        {"mask thickness over er from 1", &maschera, ScatolaZc, ScatolaMascheraH, 0.01, 0.03,
         Verso::Uno, ScatolaMascheraEr, 1},
        {"a mask of air", &aria, ScatolaZc, ScatolaMascheraH, 0.01, 0.03, Verso::Fermo},
        {"a stripline's copper, kv", &stripline, ScatolaKv, ScatolaT, 0.03, 0.04, Verso::Fermo},
        {"a stripline's etching, kv", &stripline, ScatolaKv, ScatolaIncisione, 1.5, 2.5,
         Verso::Fermo},
    };
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.nome);
        auto bassi = c::FiniDi(*caso.sezione), alti = c::FiniDi(*caso.sezione);
        bassi[caso.ingresso] = caso.basso;
        alti[caso.ingresso] = caso.alto;
        if (caso.altroBasso >= 0) {
            bassi[caso.altro] = caso.altroBasso;
        }
        EXPECT_EQ(c::VersiAttesi(caso.figura, *caso.sezione, bassi, alti)[caso.ingresso],
                  caso.verso);
    }
}

// Tolerances on some of the section's own inputs, as typed.
c::TolleranzeSezione
Sulla(std::initializer_list<std::pair<c::IngressoScatola, std::string_view>> voci) {
    c::TolleranzeSezione t{};
    for (const auto &[ingresso, testo] : voci) {
        t[static_cast<std::size_t>(ingresso - c::ScatolaT)] = *morvessa::LeggiTolleranza(testo);
    }
    return t;
}

// The section's own inputs, one at a time: the box brackets the nominal line, shows the order,
// and a wider box around the same section reaches further at both ends.
TEST(CampoScatola, GliIngressiDellaSezione) {
    struct Caso {
        const char *nome;
        c::Sezione sezione;
        c::IngressoScatola ingresso;
        double stretta, larga; // the two boxes' half widths
    };
    c::Sezione rame = Base();
    rame.t = 0.035;
    c::Sezione coppia = rame;
    coppia.w = 0.3;
    coppia.h = 0.2;
    coppia.er = 4.3;
    coppia.coppia = true;
    coppia.s = 0.2;
    c::Sezione maschera = rame;
    maschera.maschera = 0.02;
    maschera.erMaschera = 3.5;
    c::Sezione inciso = rame;
    inciso.incisione = 2;
    c::Sezione stripline = rame;
    stripline.geometria = c::Geometria::Stripline;
    c::Sezione sottile = Base();
    sottile.t = 0.012;
    const Caso casi[] = {
        {"copper thickness", rame, c::ScatolaT, 0.005, 0.015},
        {"thin copper", sottile, c::ScatolaT, 0.004, 0.01},
        {"a pair's copper", coppia, c::ScatolaT, 0.005, 0.015},
        {"a stripline's copper", stripline, c::ScatolaT, 0.005, 0.015},
        {"the gap", coppia, c::ScatolaS, 0.02, 0.06},
        {"the mask's thickness", maschera, c::ScatolaMascheraH, 0.005, 0.015},
        {"the mask's er", maschera, c::ScatolaMascheraEr, 0.3, 0.9},
        {"the etch factor", inciso, c::ScatolaIncisione, 0.5, 1.5},
    };
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.nome);
        const c::Sezione &s = caso.sezione;
        const c::Risultato centro = c::Risolvi(s);
        ASSERT_EQ(centro.esito, EsitoCampo::Ok);
        std::array<c::EstremiScatola, 2> scatole;
        for (std::size_t b = 0; b < 2; ++b) {
            auto bassi = c::FiniDi(s), alti = c::FiniDi(s);
            const double d = b == 0 ? caso.stretta : caso.larga;
            bassi[caso.ingresso] -= d;
            alti[caso.ingresso] += d;
            scatole[b] = c::RisolviScatola(s, bassi, alti);
            ASSERT_EQ(scatole[b].esito, EsitoCampo::Ok);
            EXPECT_EQ(scatole[b].angoli, 2);
            EXPECT_TRUE(scatole[b].OrdineMostrato());
        }
        for (int f = 0; f < c::NumeroFigureScatola; ++f) {
            const auto figura = static_cast<c::FiguraScatola>(f);
            if (!scatole[0].Applica(figura)) {
                continue;
            }
            SCOPED_TRACE(c::VociScatola[static_cast<std::size_t>(f)].id);
            const c::Estremo &stretta = scatole[0].figure[static_cast<std::size_t>(f)];
            const c::Estremo &larga = scatole[1].figure[static_cast<std::size_t>(f)];
            const double mezzo = FiguraDi(figura, centro);
            EXPECT_LE(stretta.minimo, mezzo);
            EXPECT_GE(stretta.massimo, mezzo);
            // A stripline's kv is er's alone: it does not move with the copper.
            if (s.geometria == c::Geometria::Stripline && figura == c::ScatolaKv) {
                EXPECT_NEAR(larga.massimo - larga.minimo, 0, 1e-9);
                continue;
            }
            EXPECT_LT(larga.minimo, stretta.minimo);
            EXPECT_GT(larga.massimo, stretta.massimo);
        }
    }
}

// Two of the section's inputs at once, as texts: each extreme is its corner solved on its own,
// and the corner is the one the physics names.
TEST(CampoScatola, IngressiDellaSezioneAgliAngoli) {
    namespace m = morvessa;
    struct Caso {
        const char *nome;
        c::TestiSezione testi;
        std::array<std::string_view, 3> bassi, alti;
        c::TolleranzeSezione tolleranze;
        c::FiguraScatola figura;
        // The section at the lowest figure's corner and at the highest's, as texts.
        c::TestiSezione minimo, massimo;
    };
    const Caso casi[] = {
        // Zdiff falls with more copper and rises with a wider gap.
        {"a pair's copper and gap",
         {"microstriscia", "", "", "", "0,035", "0.2", "", "", ""},
         {"0.3", "0.2", "4.3"},
         {"0.3", "0.2", "4.3"},
         Sulla({{c::ScatolaT, "0.01"}, {c::ScatolaS, "10%"}}),
         c::ScatolaZdiff,
         {"microstriscia", "0.3", "0.2", "4.3", "0.045", "0.18", "", "", ""},
         {"microstriscia", "0.3", "0.2", "4.3", "0.025", "0.22", "", "", ""}},
        // Zc falls with more mask and a higher mask er, and with w.
        {"a strip's mask and width",
         {"microstriscia", "", "", "", "0.035", "", "0.02", "3.5", ""},
         {"2.95", "1.6", "4.5"},
         {"3.05", "1.6", "4.5"},
         Sulla({{c::ScatolaMascheraH, "0.005"}, {c::ScatolaMascheraEr, "0.5"}}),
         c::ScatolaZc,
         {"microstriscia", "3.05", "1.6", "4.5", "0.035", "", "0.025", "4", ""},
         {"microstriscia", "2.95", "1.6", "4.5", "0.035", "", "0.015", "3", ""}},
    };
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.nome);
        const auto e =
            c::CalcolaScatolaCampo(caso.testi, caso.bassi, caso.alti, ".", caso.tolleranze);
        ASSERT_TRUE(e.esito.Ok()) << morvessa::FraseCompleta(e.esito);
        const auto voce = c::VociScatola[static_cast<std::size_t>(caso.figura)];
        for (const auto &[angolo, testo] : {std::pair{&caso.minimo, 2 * caso.figura},
                                            std::pair{&caso.massimo, 2 * caso.figura + 1}}) {
            c::Sezione sezione;
            ASSERT_TRUE(c::LeggiSezione(*angolo, sezione).Ok());
            const c::Risultato r = c::Risolvi(sezione);
            ASSERT_EQ(r.esito, EsitoCampo::Ok);
            EXPECT_EQ(e.Testi[static_cast<std::size_t>(testo)],
                      morvessa::FormattaNumero(FiguraDi(caso.figura, r), voce.schema, "."));
        }
    }
}

// A tolerance the section cannot take: on an input it does not have, or one whose low end
// leaves what the solver takes (the corner named) or makes the copper unetched. No figure.
TEST(CampoScatola, ITestiDellaSezioneRifiutati) {
    namespace m = morvessa;
    struct Caso {
        const char *nome;
        c::TestiSezione testi;
        c::TolleranzeSezione tolleranze;
        c::TipoEsitoTesti tipo;
        c::CampoTesto campo;               // SenzaIngresso, Numero
        EsitoCampo risolutore;             // Angolo
        std::array<std::string, 8> angolo; // Angolo
        std::string_view codice;
    };
    const std::array<std::string, 8> nessuno{};
    const Caso casi[] = {
        {"a gap without a pair",
         {"microstriscia", "", "", "", "0.035", "", "", "", ""},
         Sulla({{c::ScatolaS, "0.02"}}),
         c::TipoEsitoTesti::SenzaIngresso,
         c::CampoTesto::S,
         EsitoCampo::Ok,
         nessuno,
         "campo_tol_senza_ingresso"},
        {"a mask's thickness without a mask",
         {"microstriscia", "", "", "", "", "", "", "", ""},
         Sulla({{c::ScatolaMascheraH, "0.005"}}),
         c::TipoEsitoTesti::SenzaIngresso,
         c::CampoTesto::Maschera,
         EsitoCampo::Ok,
         nessuno,
         "campo_tol_senza_ingresso"},
        {"a mask's er with a mask of no thickness",
         {"microstriscia", "", "", "", "", "", "0", "3.5", ""},
         Sulla({{c::ScatolaMascheraEr, "0.3"}}),
         c::TipoEsitoTesti::SenzaIngresso,
         c::CampoTesto::ErMaschera,
         EsitoCampo::Ok,
         nessuno,
         "campo_tol_senza_ingresso"},
        {"an etch factor without etching",
         {"microstriscia", "", "", "", "0.035", "", "", "", ""},
         Sulla({{c::ScatolaIncisione, "1"}}),
         c::TipoEsitoTesti::SenzaIngresso,
         c::CampoTesto::Incisione,
         EsitoCampo::Ok,
         nessuno,
         "campo_tol_senza_ingresso"},
        {"an etch factor down to 0",
         {"microstriscia", "", "", "", "0.035", "", "", "", "2"},
         Sulla({{c::ScatolaIncisione, "100%"}}),
         c::TipoEsitoTesti::IncisioneAZero,
         c::CampoTesto::Incisione,
         EsitoCampo::Ok,
         nessuno,
         "campo_tol_incisione_zero"},
        {"an etch factor below 0",
         {"microstriscia", "", "", "", "0.035", "", "", "", "2"},
         Sulla({{c::ScatolaIncisione, "2.5"}}),
         c::TipoEsitoTesti::IncisioneAZero,
         c::CampoTesto::Incisione,
         EsitoCampo::Ok,
         nessuno,
         "campo_tol_incisione_zero"},
        {"copper below 0",
         {"microstriscia", "", "", "", "", "", "", "", ""},
         Sulla({{c::ScatolaT, "0.01"}}),
         c::TipoEsitoTesti::Angolo,
         c::CampoTesto::W,
         EsitoCampo::DimensioneNonPositiva,
         {"3", "1.6", "4.5", "-0.01", "", "", "", ""},
         "campo_dimensione_non_positiva"},
        {"a gap down to 0",
         {"microstriscia", "", "", "", "", "0.02", "", "", ""},
         Sulla({{c::ScatolaS, "0.02"}}),
         c::TipoEsitoTesti::Angolo,
         c::CampoTesto::W,
         EsitoCampo::DistanzaFuori,
         {"3", "1.6", "4.5", "", "0", "", "", ""},
         "campo_distanza_fuori"},
        {"a mask's er below 1",
         {"microstriscia", "", "", "", "", "", "0.02", "1.2", ""},
         Sulla({{c::ScatolaMascheraH, "0.001"}, {c::ScatolaMascheraEr, "0.3"}}),
         c::TipoEsitoTesti::Angolo,
         c::CampoTesto::W,
         EsitoCampo::ErSottoUno,
         {"3", "1.6", "4.5", "", "", "0.019", "0.9", ""},
         "campo_er_sotto_uno"},
        {"a thickness that is not a number",
         {"microstriscia", "", "", "", "abc", "", "", "", ""},
         Sulla({{c::ScatolaT, "0.01"}}),
         c::TipoEsitoTesti::Numero,
         c::CampoTesto::T,
         EsitoCampo::Ok,
         nessuno,
         "campo_numero"},
    };
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.nome);
        const auto e = c::CalcolaScatolaCampo(caso.testi, {"3", "1.6", "4.5"}, {"3", "1.6", "4.5"},
                                              ".", caso.tolleranze);
        EXPECT_EQ(e.esito.tipo, caso.tipo);
        EXPECT_FALSE(e.Nota());
        EXPECT_EQ(m::Codice(e.esito), caso.codice);
        const std::string frase = m::FraseCompleta(e.esito);
        EXPECT_FALSE(frase.empty());
        if (caso.tipo == c::TipoEsitoTesti::Angolo) {
            EXPECT_EQ(e.esito.risolutore, caso.risolutore);
            EXPECT_EQ(e.esito.angolo, caso.angolo);
            // The corner's varied inputs named in the sentence, before the solver's.
            for (std::size_t k = 3; k < caso.angolo.size(); ++k) {
                if (!caso.angolo[k].empty()) {
                    EXPECT_NE(frase.find(" = " + caso.angolo[k]), std::string::npos) << frase;
                }
            }
            EXPECT_TRUE(frase.ends_with(m::Frase(caso.risolutore))) << frase;
        } else if (caso.tipo != c::TipoEsitoTesti::IncisioneAZero) {
            EXPECT_EQ(e.esito.campo, caso.campo);
        }
        for (const auto &t : e.Testi) {
            EXPECT_EQ(t, "");
        }
    }
}

// A corner the solver refuses is found before anything is solved, and named.
TEST(CampoScatola, UnAngoloRifiutato) {
    c::Sezione s = Base();
    s.w = 0.04;
    s.h = 0.2;
    s.t = 0.035;
    auto bassi = c::FiniDi(s), alti = c::FiniDi(s);
    bassi[c::ScatolaW] = 0.03;
    alti[c::ScatolaW] = 0.05;
    const c::EstremiScatola e = c::RisolviScatola(s, bassi, alti);
    EXPECT_EQ(e.esito, EsitoCampo::SpessoreOltreLarghezza);
    EXPECT_EQ(e.angoloRifiutato, 0);
    EXPECT_EQ(e.angoli, 0);
}

TEST(CampoScatola, ITesti) {
    const c::TestiSezione rame{"microstriscia", "", "", "", "0.035", "", "", "", ""};
    // Refused at the narrow corner: the corner as typed, the solver's sentence and code.
    const auto rifiuto =
        c::CalcolaScatolaCampo(rame, {"0.03", "0.2", "4.5"}, {"0.05", "0.2", "4.5"}, ".");
    EXPECT_EQ(rifiuto.esito.tipo, c::TipoEsitoTesti::Angolo);
    EXPECT_EQ(rifiuto.esito.risolutore, EsitoCampo::SpessoreOltreLarghezza);
    EXPECT_EQ(rifiuto.esito.angolo,
              (std::array<std::string, 8>{"0.03", "0.2", "4.5", "", "", "", "", ""}));
    EXPECT_FALSE(rifiuto.Nota());
    for (const auto &t : rifiuto.Testi) {
        EXPECT_EQ(t, "");
    }
    // Not a number: the field's own message, no figure.
    const c::TestiSezione storta{"microstriscia", "", "", "", "abc", "", "", "", ""};
    const auto numero =
        c::CalcolaScatolaCampo(storta, {"3", "1.6", "4.5"}, {"3.1", "1.6", "4.5"}, ".");
    EXPECT_EQ(numero.esito.tipo, c::TipoEsitoTesti::Numero);
    EXPECT_EQ(numero.esito.campo, c::CampoTesto::T);
    EXPECT_EQ(numero.Testi[0], "");

    // One strip: its four figures written as the solver's are, the pair's empty.
    const c::TestiSezione nuda{"microstriscia", "", "", "", "", "", "", "", ""};
    const auto una =
        c::CalcolaScatolaCampo(nuda, {"2.95", "1.44", "4.2"}, {"3.05", "1.76", "4.8"}, ",");
    EXPECT_TRUE(una.esito.Ok());
    c::Sezione basso = Base(), alto = Base();
    basso.w = 3.05, basso.h = 1.44, basso.er = 4.8;
    alto.w = 2.95, alto.h = 1.76, alto.er = 4.2;
    const double zcBassa = c::Risolvi(basso).singolo.Zc;
    const double zcAlta = c::Risolvi(alto).singolo.Zc;
    EXPECT_EQ(una.Testi[2 * c::ScatolaZc], morvessa::FormattaNumero(zcBassa, "###0.00", ","));
    EXPECT_EQ(una.Testi[2 * c::ScatolaZc + 1], morvessa::FormattaNumero(zcAlta, "###0.00", ","));
    EXPECT_NE(una.Testi[2 * c::ScatolaKv].find(','), std::string::npos);
    EXPECT_EQ(una.Testi[2 * c::ScatolaZdiff], "");
    EXPECT_EQ(una.Testi[2 * c::ScatolaZcomm + 1], "");

    // A pair: Zdiff and Zcomm, the strip's empty.
    const c::TestiSezione coppia{"microstriscia", "", "", "", "0.035", "0.2", "", "", ""};
    const auto due =
        c::CalcolaScatolaCampo(coppia, {"0.28", "0.2", "4.3"}, {"0.32", "0.2", "4.3"}, ".");
    EXPECT_TRUE(due.esito.Ok());
    EXPECT_EQ(due.Testi[2 * c::ScatolaZc], "");
    EXPECT_NE(due.Testi[2 * c::ScatolaZdiff], "");
    EXPECT_NE(due.Testi[2 * c::ScatolaZcomm + 1], "");

    // An order not shown: the figures stand, with a note that names them.
    const auto minima =
        c::CalcolaScatolaCampo(nuda, {"3", "1.6", "4.5"}, {"3.000001", "1.6", "4.5"}, ".");
    EXPECT_TRUE(minima.Nota());
    ASSERT_EQ(minima.esito.quanteNonMostrate, 2u);
    EXPECT_EQ(minima.esito.nonMostrate[0], c::VociScatola[c::ScatolaZc].nome);
    EXPECT_EQ(minima.esito.nonMostrate[1], c::VociScatola[c::ScatolaKv].nome);
    EXPECT_NE(minima.Testi[2 * c::ScatolaZc], "");
}

} // namespace
