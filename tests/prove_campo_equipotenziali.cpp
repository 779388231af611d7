// The field's lines for the panel's drawing: where the potential is known (between a wide strip
// and its plane it is linear), each line's points against the potential of a finer solution,
// and nothing where the section is refused.
#include "campo.hpp"
#include "campo_equipotenziali.hpp"
#include "campo_maglia.hpp"
#include "campo_testi.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

namespace c = morvessa::campo;

constexpr std::array<double, 9> Livelli = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9};

c::Sezione Sezione(c::Geometria g, double w, double h, double er) {
    c::Sezione s;
    s.geometria = g;
    s.w = w;
    s.h = h;
    s.er = er;
    return s;
}

// Under the middle of a strip 10 h wide (and over it, between two planes) the field is a
// parallel plate's, whatever the dielectric: the level L lies at L of the way from the plane to
// the copper, to 1e-3 h.
TEST(CampoEquipotenziali, TraPianiParalleliSonoEquidistanti) {
    struct Caso {
        c::Sezione s;
        double sotto, sopra; // the copper's bottom and top, from the lower plane
    };
    std::vector<Caso> casi;
    casi.push_back({Sezione(c::Geometria::Stripline, 10, 1, 1), 1, 1});
    casi.push_back({Sezione(c::Geometria::Microstriscia, 16, 1.6, 4.5), 1.6, 1.6});
    c::Sezione spessa = Sezione(c::Geometria::Stripline, 5, 0.5, 3);
    spessa.t = 0.1;
    casi.push_back({spessa, 0.45, 0.55});
    // Etched: no symmetry about the middle plane, so the whole height is solved.
    c::Sezione incisa = spessa;
    incisa.incisione = 2;
    casi.push_back({incisa, 0.45, 0.55});
    c::Sezione maschera = Sezione(c::Geometria::Microstriscia, 10, 1, 4.5);
    maschera.t = 0.035;
    maschera.maschera = 0.02;
    maschera.erMaschera = 3.5;
    casi.push_back({maschera, 1, 1.035});
    for (const auto &caso : casi) {
        const auto &s = caso.s;
        const bool stripline = s.geometria == c::Geometria::Stripline;
        const auto linee = c::Equipotenziali(s, Livelli);
        for (const double livello : Livelli) {
            int sotto = 0;
            int sopra = 0;
            for (const auto &l : linee) {
                if (l.livello != livello) {
                    continue;
                }
                for (std::size_t k = 0; k < l.punti.size(); k += 2) {
                    const double x = l.punti[k];
                    const double y = l.punti[k + 1];
                    if (std::abs(x) > s.w / 2 - 3 * s.h) {
                        continue;
                    }
                    if (y < caso.sotto) {
                        ++sotto;
                        EXPECT_NEAR(y, livello * caso.sotto, 1e-3 * s.h)
                            << "w " << s.w << " t " << s.t << " x " << x;
                    } else if (stripline) {
                        ++sopra;
                        EXPECT_NEAR(y, 2 * s.h - livello * (2 * s.h - caso.sopra), 1e-3 * s.h)
                            << "w " << s.w << " t " << s.t << " x " << x;
                    }
                }
            }
            EXPECT_GT(sotto, 0) << "w " << s.w << " level " << livello;
            EXPECT_EQ(sopra > 0, stripline) << "w " << s.w << " level " << livello;
        }
    }
}

// Every point of every line has the line's potential, as a solution on a mesh more than twice
// as fine puts it there: within 1 % of the strip's potential, and within 2.5 % of h of where
// that solution has the level (the worst is the 0.1 line, far out, where the field is weak); the
// left half of a pair at minus the level (its odd mode), and no point under the ground, over the
// upper plane or inside the copper.
TEST(CampoEquipotenziali, OgniPuntoHaIlSuoPotenziale) {
    std::vector<c::Sezione> sezioni;
    sezioni.push_back(Sezione(c::Geometria::Microstriscia, 3, 1.6, 4.5));
    sezioni.push_back(Sezione(c::Geometria::Microstriscia, 0.1, 1, 10.2));
    c::Sezione rame = Sezione(c::Geometria::Microstriscia, 0.3, 0.2, 4.5);
    rame.t = 0.035;
    rame.maschera = 0.02;
    rame.erMaschera = 3.5;
    rame.incisione = 2;
    sezioni.push_back(rame);
    c::Sezione coppia = rame;
    coppia.coppia = true;
    coppia.s = 0.2;
    sezioni.push_back(coppia);
    c::Sezione striscia = Sezione(c::Geometria::Stripline, 1, 1, 4.5);
    striscia.t = 0.2;
    striscia.incisione = 1;
    sezioni.push_back(striscia);
    c::Sezione coppiaStripline = Sezione(c::Geometria::Stripline, 0.5, 1, 2.2);
    coppiaStripline.coppia = true;
    coppiaStripline.s = 0.1;
    sezioni.push_back(coppiaStripline);
    for (const auto &s : sezioni) {
        const c::Potenziale fine = c::RisolviPotenziale(s, c::Finezza{0.2});
        const auto linee = c::Equipotenziali(s, Livelli);
        std::array<int, Livelli.size()> perLivello{};
        double peggiore = 0;
        for (const auto &l : linee) {
            ASSERT_GE(l.punti.size(), 4U);
            for (std::size_t i = 0; i < Livelli.size(); ++i) {
                perLivello[i] += l.livello == Livelli[i];
            }
            for (std::size_t k = 0; k < l.punti.size(); k += 2) {
                const double x = l.punti[k];
                const double y = l.punti[k + 1];
                const double atteso = x < 0 && s.coppia ? -l.livello : l.livello;
                const double v = c::ValoreIn(fine, x, y);
                ASSERT_TRUE(std::isfinite(v)) << x << " " << y;
                // How far the point is from where the finer solution puts the level: the
                // potential's miss over its gradient (by central differences).
                const double d = 1e-5 * s.h;
                const double gx =
                    (c::ValoreIn(fine, x + d, y) - c::ValoreIn(fine, x - d, y)) / (2 * d);
                const double gy =
                    (c::ValoreIn(fine, x, y + d) - c::ValoreIn(fine, x, y - d)) / (2 * d);
                const double distanza = std::abs(v - atteso) / std::hypot(gx, gy) / s.h;
                peggiore = std::max(peggiore, distanza);
                EXPECT_LE(std::abs(v - atteso), 1e-2) << x << " " << y;
                EXPECT_GE(y, 0);
                if (s.geometria == c::Geometria::Stripline) {
                    EXPECT_LE(y, 2 * s.h);
                }
                const double sotto = s.geometria == c::Geometria::Stripline ? s.h - s.t / 2 : s.h;
                const double dentro = s.coppia ? std::abs(x) - s.s / 2 : x + s.w / 2;
                const double rientro = s.incisione > 0 ? s.t / s.incisione : 0;
                EXPECT_FALSE(y > sotto + 1e-12 && y < sotto + s.t - 1e-12 &&
                             dentro > rientro + 1e-12 && dentro < s.w - rientro - 1e-12)
                    << "inside the copper: " << x << " " << y;
            }
        }
        EXPECT_LE(peggiore, 0.025) << "w " << s.w << " h " << s.h << " t " << s.t;
        for (const int n : perLivello) {
            // Both halves at least.
            EXPECT_GE(n, 2);
        }
    }
}

// The texts as the panel has them: a section the solver refuses gives its outcome, the same
// as the figures' own, and no line.
TEST(CampoEquipotenziali, UnaSezioneRifiutataNonHaLinee) {
    const std::vector<c::TestiSezione> rifiutate = {
        {"microstriscia", "3", "1.6", "4.5", "4", "", "", "", ""},
        {"stripline", "3", "1.6", "4.5", "", "", "0.02", "3.5", ""},
        {"microstriscia", "3", "abc", "4.5", "", "", "", "", ""},
        {"coassiale", "3", "1.6", "4.5", "", "", "", "", ""},
        {"microstriscia", "3", "1.6", "4.5", "", "0", "", "", ""},
    };
    for (const auto &testi : rifiutate) {
        const auto esito = c::CalcolaEquipotenziali(testi);
        EXPECT_FALSE(esito.esito.Ok());
        EXPECT_EQ(esito.esito, c::CalcolaCampo(testi, ".").esito);
        EXPECT_TRUE(esito.Linee.empty());
    }
    const auto buona =
        c::CalcolaEquipotenziali({"microstriscia", "3", "1,6", "4,5", "", "", "", "", ""});
    EXPECT_TRUE(buona.esito.Ok());
    EXPECT_FALSE(buona.Linee.empty());
}

} // namespace
