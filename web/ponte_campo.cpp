// The field solver's module, apart from the core's so that the page does not carry it: the
// panel's texts go in as UTF-8, one outcome comes out in the shape that every entry point
// shares (ponte.hpp), and the page frees it.
#include "campo_testi.hpp"
#include "ponte.hpp"

#include <cstddef>
#include <utility>

using morvessa::ponte::Esito;

// The geometry, w, h, er, t, s, the mask's thickness and permittivity, the etch factor and
// the separator. Code 0 when there are figures, 1 when the solver gives a message instead.
// Texts: 0 the solver's message, 1 the tables' message (why they give no Zc here, if they do
// not), then for each figure the page shows, in the order of the core's table of the solver's
// figures (campo_grandezze.hpp), its output's id and its text, empty where it does not apply.
MORVESSA_ESPORTA("morvessa_campo")
Esito *MorvessaCampo(const char *g, std::size_t lg, const char *w, std::size_t lw, const char *h,
                     std::size_t lh, const char *er, std::size_t ler, const char *t, std::size_t lt,
                     const char *s, std::size_t ls, const char *m, std::size_t lm, const char *em,
                     std::size_t lem, const char *f, std::size_t lf, const char *sep,
                     std::size_t lsep) {
    const morvessa::campo::TestiSezione testi{{g, lg}, {w, lw}, {h, lh},   {er, ler}, {t, lt},
                                              {s, ls}, {m, lm}, {em, lem}, {f, lf}};
    auto e = morvessa::campo::CalcolaCampo(testi, {sep, lsep});
    auto *esito = new Esito{e.Messaggio.empty() ? 0 : 1, {}, {}};
    esito->testi.push_back(std::move(e.Messaggio));
    esito->testi.push_back(std::move(e.MessaggioTabelle));
    for (std::size_t i = 0; i < e.Testi.size(); ++i) {
        if (const auto riquadro = morvessa::campo::GrandezzeCampo[i].riquadro; !riquadro.empty()) {
            esito->testi.emplace_back(riquadro);
            esito->testi.push_back(std::move(e.Testi[i]));
        }
    }
    return esito;
}

// The same texts but the separator; code 0 and the lines as numbers (campo_testi.hpp): their
// count, then for each its level, its number of points and the points' x, y in mm; code 1 and
// text 0 the message where the section is not solved.
MORVESSA_ESPORTA("morvessa_campo_equipotenziali")
Esito *MorvessaCampoEquipotenziali(const char *g, std::size_t lg, const char *w, std::size_t lw,
                                   const char *h, std::size_t lh, const char *er, std::size_t ler,
                                   const char *t, std::size_t lt, const char *s, std::size_t ls,
                                   const char *m, std::size_t lm, const char *em, std::size_t lem,
                                   const char *f, std::size_t lf) {
    const morvessa::campo::TestiSezione testi{{g, lg}, {w, lw}, {h, lh},   {er, ler}, {t, lt},
                                              {s, ls}, {m, lm}, {em, lem}, {f, lf}};
    auto e = morvessa::campo::CalcolaEquipotenziali(testi);
    auto *esito = new Esito{e.Messaggio.empty() ? 0 : 1, {std::move(e.Messaggio)}, {}};
    auto &n = esito->numeri;
    n.push_back(static_cast<double>(e.Linee.size()));
    for (const auto &linea : e.Linee) {
        n.push_back(linea.livello);
        n.push_back(static_cast<double>(linea.punti.size() / 2));
        n.insert(n.end(), linea.punti.begin(), linea.punti.end());
    }
    return esito;
}
