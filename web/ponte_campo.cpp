// The field solver's module, apart from the core's so that the page does not carry it: the
// panel's texts go in as UTF-8, one outcome comes out, and the page frees it.
#include "campo_testi.hpp"

#include <cstddef>
#include <cstdlib>
#include <string>

#define MORVESSA_ESPORTA(nome) extern "C" __attribute__((export_name(nome)))

namespace {

// Index 0 is the solver's message, 1 the tables' message, then the figures in their order.
struct Esito {
    morvessa::campo::EsitoTestiCampo esito;
};

const std::string &Parte(const Esito *e, int indice) {
    if (indice == 0) {
        return e->esito.Messaggio;
    }
    if (indice == 1) {
        return e->esito.MessaggioTabelle;
    }
    return e->esito.Testi[static_cast<std::size_t>(indice - 2) % e->esito.Testi.size()];
}

} // namespace

MORVESSA_ESPORTA("morvessa_alloca") void *MorvessaAlloca(std::size_t byte) {
    return std::malloc(byte == 0 ? 1 : byte);
}

MORVESSA_ESPORTA("morvessa_libera") void MorvessaLibera(void *area) {
    std::free(area);
}

// The geometry, w, h, er, t, s, the mask's thickness and permittivity, the etch factor and
// the separator.
MORVESSA_ESPORTA("morvessa_campo")
Esito *MorvessaCampo(const char *g, std::size_t lg, const char *w, std::size_t lw, const char *h,
                     std::size_t lh, const char *er, std::size_t ler, const char *t, std::size_t lt,
                     const char *s, std::size_t ls, const char *m, std::size_t lm, const char *em,
                     std::size_t lem, const char *f, std::size_t lf, const char *sep,
                     std::size_t lsep) {
    const morvessa::campo::TestiSezione testi{{g, lg}, {w, lw}, {h, lh},   {er, ler}, {t, lt},
                                              {s, ls}, {m, lm}, {em, lem}, {f, lf}};
    return new Esito{morvessa::campo::CalcolaCampo(testi, {sep, lsep})};
}

MORVESSA_ESPORTA("morvessa_campo_parti") int MorvessaCampoParti() {
    return 2 + morvessa::campo::NumeroFigure;
}

MORVESSA_ESPORTA("morvessa_campo_testo") const char *MorvessaCampoTesto(const Esito *e, int i) {
    return Parte(e, i).data();
}

MORVESSA_ESPORTA("morvessa_campo_lunghezza")
std::size_t MorvessaCampoLunghezza(const Esito *e, int i) {
    return Parte(e, i).size();
}

MORVESSA_ESPORTA("morvessa_libera_campo") void MorvessaLiberaCampo(Esito *e) {
    delete e;
}
