// The field solver's module, apart from the core's so that the page does not carry it: the
// panel's texts go in as UTF-8, one outcome comes out in the shape that every entry point
// shares (ponte.hpp), and the page frees it.
#include "campo_ricerca.hpp"
#include "campo_testi.hpp"
#include "esiti.hpp"
#include "ponte.hpp"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using morvessa::ponte::Esito;

namespace {

// An answer as every export writes it: its code, the core's sentence of each outcome given
// (empty for Ok) with the separator, then the texts.
Esito *Risposta(int codice, std::initializer_list<const morvessa::campo::EsitoTesti *> esiti,
                std::string_view separatore, std::vector<std::string> testi = {}) {
    auto *esito = new Esito{codice, {}, {}};
    for (const auto *e : esiti) {
        esito->testi.push_back(morvessa::FraseCompleta(*e, separatore));
    }
    for (auto &testo : testi) {
        esito->testi.push_back(std::move(testo));
    }
    return esito;
}

// A length, permittivity or tolerance for the tables as the panel's own reading has it: the
// blanks around it gone and one decimal comma made a point (the solver's reading takes both as
// they are).
std::string ConPunto(const char *testo, std::size_t lunghezza) {
    return morvessa::campo::TestoConPunto({testo, lunghezza});
}

} // namespace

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
    std::vector<std::string> figure;
    for (std::size_t i = 0; i < e.Testi.size(); ++i) {
        if (const auto riquadro = morvessa::campo::GrandezzeCampo[i].riquadro; !riquadro.empty()) {
            figure.emplace_back(riquadro);
            figure.push_back(std::move(e.Testi[i]));
        }
    }
    return Risposta(e.esito.Ok() ? 0 : 1, {&e.esito, &e.tabelle}, {sep, lsep}, std::move(figure));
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
    auto *esito = Risposta(e.esito.Ok() ? 0 : 1, {&e.esito}, ".");
    auto &n = esito->numeri;
    n.push_back(static_cast<double>(e.Linee.size()));
    for (const auto &linea : e.Linee) {
        n.push_back(linea.livello);
        n.push_back(static_cast<double>(linea.punti.size() / 2));
        n.insert(n.end(), linea.punti.begin(), linea.punti.end());
    }
    return esito;
}

namespace {

// A search's outcome: code 0 with text 1 the dimension found, as a field text with the point;
// code 1 with text 0 the message.
Esito *Ricerca(morvessa::campo::EsitoRicercaTesti e, std::string_view separatore) {
    return Risposta(e.esito.Ok() ? 0 : 1, {&e.esito}, separatore, {std::move(e.Trovata)});
}

} // namespace

// The width for a target: the texts as morvessa_campo takes them, w not read, then the target
// Zc (a pair's Zdiff) and the separator; the outcome as Ricerca says.
MORVESSA_ESPORTA("morvessa_campo_larghezza")
Esito *MorvessaCampoLarghezza(const char *g, std::size_t lg, const char *w, std::size_t lw,
                              const char *h, std::size_t lh, const char *er, std::size_t ler,
                              const char *t, std::size_t lt, const char *s, std::size_t ls,
                              const char *m, std::size_t lm, const char *em, std::size_t lem,
                              const char *f, std::size_t lf, const char *zc, std::size_t lzc,
                              const char *sep, std::size_t lsep) {
    static_cast<void>(w);
    static_cast<void>(lw);
    const std::string hp = ConPunto(h, lh), erp = ConPunto(er, ler);
    const morvessa::campo::TestiSezione testi{{g, lg}, {},      hp,        erp,    {t, lt},
                                              {s, ls}, {m, lm}, {em, lem}, {f, lf}};
    return Ricerca(morvessa::campo::TrovaLarghezzaTesti(testi, {zc, lzc}), {sep, lsep});
}

// A pair's gap for a target Zdiff: the same texts, s not read.
MORVESSA_ESPORTA("morvessa_campo_distanza")
Esito *MorvessaCampoDistanza(const char *g, std::size_t lg, const char *w, std::size_t lw,
                             const char *h, std::size_t lh, const char *er, std::size_t ler,
                             const char *t, std::size_t lt, const char *s, std::size_t ls,
                             const char *m, std::size_t lm, const char *em, std::size_t lem,
                             const char *f, std::size_t lf, const char *zdiff, std::size_t lzd,
                             const char *sep, std::size_t lsep) {
    static_cast<void>(s);
    static_cast<void>(ls);
    const std::string wp = ConPunto(w, lw), hp = ConPunto(h, lh), erp = ConPunto(er, ler);
    const morvessa::campo::TestiSezione testi{{g, lg}, wp,      hp,        erp,    {t, lt},
                                              {},      {m, lm}, {em, lem}, {f, lf}};
    return Ricerca(morvessa::campo::TrovaDistanzaTesti(testi, {zdiff, lzd}), {sep, lsep});
}

// The solver over the tolerance box around the section's w, h and er, and as asked around its
// own inputs: the texts as morvessa_campo takes them, then dw, dh, der (each an amount or a
// percent), dt, ds, the mask's dm and dem, the etch factor's df (each empty for none) and the
// separator. Code 0: figures; 2: figures with text 0 a note (an order not shown); 1: text 0 the
// message and no figure. Texts 1 to 8: each figure's lowest then highest, in the order Zc, kv,
// Zdiff, Zcomm (campo_tolleranze.hpp), empty where one does not apply.
MORVESSA_ESPORTA("morvessa_campo_scatola")
Esito *MorvessaCampoScatola(const char *g, std::size_t lg, const char *w, std::size_t lw,
                            const char *h, std::size_t lh, const char *er, std::size_t ler,
                            const char *t, std::size_t lt, const char *s, std::size_t ls,
                            const char *m, std::size_t lm, const char *em, std::size_t lem,
                            const char *f, std::size_t lf, const char *dw, std::size_t ldw,
                            const char *dh, std::size_t ldh, const char *der, std::size_t lder,
                            const char *dt, std::size_t ldt, const char *ds, std::size_t lds,
                            const char *dm, std::size_t ldm, const char *dem, std::size_t ldem,
                            const char *df, std::size_t ldf, const char *sep, std::size_t lsep) {
    const std::string wp = ConPunto(w, lw), hp = ConPunto(h, lh), erp = ConPunto(er, ler);
    const morvessa::campo::TestiSezione testi{{g, lg}, wp,      hp,        erp,    {t, lt},
                                              {s, ls}, {m, lm}, {em, lem}, {f, lf}};
    auto e = morvessa::campo::CalcolaScatolaTolleranze(
        testi, ConPunto(dw, ldw), ConPunto(dh, ldh), ConPunto(der, lder), {sep, lsep},
        {{{dt, ldt}, {ds, lds}, {dm, ldm}, {dem, ldem}, {df, ldf}}});
    const int codice = e.esito.Ok() ? 0 : e.Nota() ? 2 : 1;
    std::vector<std::string> estremi(e.Testi.size());
    if (codice != 1) {
        std::move(e.Testi.begin(), e.Testi.end(), estremi.begin());
    }
    return Risposta(codice, {&e.esito}, {sep, lsep}, std::move(estremi));
}
