// What the page calls: the field texts and the separator go in as UTF-8, one outcome comes
// out. The page frees what it is handed, so that presses do not add up.
#include "calcolo.hpp"
#include "curva.hpp"
#include "esiti.hpp"
#include "formato.hpp"
#include "sintesi.hpp"
#include "tolleranze.hpp"

#include <cstddef>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#define MORVESSA_ESPORTA(nome) extern "C" __attribute__((export_name(nome)))

namespace {

// The panels' own fields take the number as the page writes it, with the comma, as well as with
// the point: one comma and no point is a decimal comma. Anything else goes to the core as typed,
// which names what is wrong. The window's three fields are never passed through this.
std::string ConPunto(const char *testo, std::size_t lunghezza) {
    std::string t(testo, lunghezza);
    const auto virgola = t.find(',');
    if (virgola != std::string::npos && t.find(',', virgola + 1) == std::string::npos &&
        t.find('.') == std::string::npos) {
        t[virgola] = '.';
    }
    return t;
}

} // namespace

MORVESSA_ESPORTA("morvessa_alloca") void *MorvessaAlloca(std::size_t byte) {
    return std::malloc(byte == 0 ? 1 : byte);
}

MORVESSA_ESPORTA("morvessa_libera") void MorvessaLibera(void *area) {
    std::free(area);
}

namespace {

// What "Calcola" and the inverse hand the page: texts by index.
struct Testi {
    std::vector<std::string> parti;
};

} // namespace

// Texts: 0 the message, then the text of each result box, in the order of the core's Riquadri
// (Zc, kv).
MORVESSA_ESPORTA("morvessa_calcola")
Testi *MorvessaCalcola(const char *w, std::size_t lw, const char *h, std::size_t lh, const char *er,
                       std::size_t ler, const char *separatore, std::size_t ls) {
    auto esito = morvessa::CalcolaRiquadri({w, lw}, {h, lh}, {er, ler}, {separatore, ls});
    auto *testi = new Testi;
    testi->parti.push_back(morvessa::FraseCompleta(esito.esito));
    for (auto &testo : esito.Testi) {
        testi->parti.push_back(std::move(testo));
    }
    return testi;
}

MORVESSA_ESPORTA("morvessa_testo")
const char *MorvessaTesto(const Testi *testi, int indice) {
    return testi->parti[static_cast<std::size_t>(indice)].data();
}

MORVESSA_ESPORTA("morvessa_lunghezza")
std::size_t MorvessaLunghezza(const Testi *testi, int indice) {
    return testi->parti[static_cast<std::size_t>(indice)].size();
}

MORVESSA_ESPORTA("morvessa_libera_esito") void MorvessaLiberaEsito(Testi *testi) {
    delete testi;
}

// The inverse: the target Zc, h and er, and the separator. Texts: 0 the message, 1 the width,
// 2 the Zc text, 3 the kv text.
MORVESSA_ESPORTA("morvessa_sintesi")
Testi *MorvessaSintesi(const char *zc, std::size_t lzc, const char *h, std::size_t lh,
                       const char *er, std::size_t ler, const char *separatore, std::size_t ls) {
    const std::string_view s(separatore, ls);
    const auto esito = morvessa::CalcolaLarghezza(ConPunto(zc, lzc), {h, lh}, {er, ler}, s);
    return new Testi{{morvessa::FraseCompleta(esito.esito, esito.ZcMinima, esito.ZcMassima, s),
                      esito.TestoW, esito.TestoZc, esito.TestoKv}};
}

MORVESSA_ESPORTA("morvessa_sintesi_testo")
const char *MorvessaSintesiTesto(const Testi *testi, int indice) {
    return MorvessaTesto(testi, indice);
}

MORVESSA_ESPORTA("morvessa_sintesi_lunghezza")
std::size_t MorvessaSintesiLunghezza(const Testi *testi, int indice) {
    return MorvessaLunghezza(testi, indice);
}

MORVESSA_ESPORTA("morvessa_libera_sintesi")
void MorvessaLiberaSintesi(Testi *testi) {
    delete testi;
}

// Tolerances: w, h, er, their three tolerances and the separator. Parts: 0 the message, 1 the
// lowest Zc, 2 the highest, 3 the lowest kv, 4 the highest.
namespace {

struct Tolleranze {
    std::string parti[5];
};

} // namespace

MORVESSA_ESPORTA("morvessa_tolleranze")
Tolleranze *MorvessaTolleranze(const char *w, std::size_t lw, const char *h, std::size_t lh,
                               const char *er, std::size_t ler, const char *dw, std::size_t ldw,
                               const char *dh, std::size_t ldh, const char *der, std::size_t lder,
                               const char *separatore, std::size_t ls) {
    const std::string_view s(separatore, ls);
    const auto esito = morvessa::CalcolaTolleranze({w, lw}, {h, lh}, {er, ler}, ConPunto(dw, ldw),
                                                   ConPunto(dh, ldh), ConPunto(der, lder));
    auto *tolleranze = new Tolleranze;
    if (esito.esito != morvessa::Esito::Ok) {
        tolleranze->parti[0] = morvessa::FraseCompleta(esito.esito);
        return tolleranze;
    }
    tolleranze->parti[1] = morvessa::FormattaNumero(esito.bassa.Zc, morvessa::SchemaZc, s);
    tolleranze->parti[2] = morvessa::FormattaNumero(esito.alta.Zc, morvessa::SchemaZc, s);
    tolleranze->parti[3] = morvessa::FormattaNumero(esito.bassa.kv, morvessa::SchemaKv, s);
    tolleranze->parti[4] = morvessa::FormattaNumero(esito.alta.kv, morvessa::SchemaKv, s);
    return tolleranze;
}

MORVESSA_ESPORTA("morvessa_tolleranze_testo")
const char *MorvessaTolleranzeTesto(const Tolleranze *t, int indice) {
    return t->parti[indice].data();
}

MORVESSA_ESPORTA("morvessa_tolleranze_lunghezza")
std::size_t MorvessaTolleranzeLunghezza(const Tolleranze *t, int indice) {
    return t->parti[indice].size();
}

MORVESSA_ESPORTA("morvessa_libera_tolleranze") void MorvessaLiberaTolleranze(Tolleranze *t) {
    delete t;
}

// The chart: w, h, er, the moved field (0 w, 1 h, 2 er), the steps, the target Zc and its
// tolerance, the separator. Texts: 0 the message, 1 and 2 the band's ends, then for point i
// 3 + 2i its x and 4 + 2i its Zc.
namespace {

struct Curva {
    morvessa::EsitoCurva esito;
    std::string messaggio;
};

const std::string &TestoCurva(const Curva *c, int indice) {
    static const std::string vuoto;
    switch (indice) {
    case 0:
        return c->messaggio;
    case 1:
        return c->esito.testoBandaBassa;
    case 2:
        return c->esito.testoBandaAlta;
    default:
        break;
    }
    const auto i = static_cast<std::size_t>(indice - 3) / 2;
    if (i >= c->esito.punti.size()) {
        return vuoto;
    }
    return (indice - 3) % 2 == 0 ? c->esito.punti[i].testoX : c->esito.punti[i].testoZc;
}

} // namespace

MORVESSA_ESPORTA("morvessa_curva")
Curva *MorvessaCurva(const char *w, std::size_t lw, const char *h, std::size_t lh, const char *er,
                     std::size_t ler, const char *zc, std::size_t lzc, const char *tolleranza,
                     std::size_t lt, const char *separatore, std::size_t ls, int parametro,
                     int passi) {
    auto *curva = new Curva;
    curva->esito = morvessa::CalcolaCurva(
        {w, lw}, {h, lh}, {er, ler}, static_cast<morvessa::Parametro>(parametro % 3), passi,
        ConPunto(zc, lzc), ConPunto(tolleranza, lt), {separatore, ls});
    curva->messaggio = morvessa::FraseCompleta(curva->esito.esito);
    return curva;
}

MORVESSA_ESPORTA("morvessa_curva_testo")
const char *MorvessaCurvaTesto(const Curva *c, int indice) {
    return TestoCurva(c, indice).data();
}

MORVESSA_ESPORTA("morvessa_curva_lunghezza")
std::size_t MorvessaCurvaLunghezza(const Curva *c, int indice) {
    return TestoCurva(c, indice).size();
}

MORVESSA_ESPORTA("morvessa_curva_punti") int MorvessaCurvaPunti(const Curva *c) {
    return static_cast<int>(c->esito.punti.size());
}

// A point's x and Zc (NaN where there is none), and whether it lies inside the band: the
// figures the chart is drawn from.
MORVESSA_ESPORTA("morvessa_curva_x") double MorvessaCurvaX(const Curva *c, int i) {
    return c->esito.punti[static_cast<std::size_t>(i)].x;
}

MORVESSA_ESPORTA("morvessa_curva_zc") double MorvessaCurvaZc(const Curva *c, int i) {
    const auto &punto = c->esito.punti[static_cast<std::size_t>(i)];
    return punto.valido ? punto.zc : __builtin_nan("");
}

MORVESSA_ESPORTA("morvessa_curva_dentro") int MorvessaCurvaDentro(const Curva *c, int i) {
    return c->esito.punti[static_cast<std::size_t>(i)].dentro ? 1 : 0;
}

MORVESSA_ESPORTA("morvessa_curva_banda") double MorvessaCurvaBanda(const Curva *c, int alta) {
    return alta != 0 ? c->esito.bandaAlta : c->esito.bandaBassa;
}

// The first and last point inside the band, or -1.
MORVESSA_ESPORTA("morvessa_curva_dentro_da") int MorvessaCurvaDentroDa(const Curva *c, int fine) {
    return fine != 0 ? c->esito.ultimoDentro : c->esito.primoDentro;
}

// The runs inside the band: how many, and for run r its end e (0 the lower x, 1 the higher):
// what = 0 its x, 1 its Zc, 2 how it comes about (0 a crossing, 1 the chart's end, 2 where the
// window stops giving a Zc), 3 the first point inside it and 4 the last (first > last: none).
MORVESSA_ESPORTA("morvessa_curva_tratti") int MorvessaCurvaTratti(const Curva *c) {
    return static_cast<int>(c->esito.tratti.size());
}

MORVESSA_ESPORTA("morvessa_curva_tratto")
double MorvessaCurvaTratto(const Curva *c, int r, int e, int cosa) {
    const auto &t = c->esito.tratti[static_cast<std::size_t>(r)];
    const auto fine = static_cast<std::size_t>(e != 0);
    switch (cosa) {
    case 0:
        return t.x[fine];
    case 1:
        return t.zc[fine];
    case 2:
        return static_cast<double>(t.fine[fine]);
    case 3:
        return t.primo;
    default:
        return t.ultimo;
    }
}

// The end's x as written, to a thousandth of the chart's span.
MORVESSA_ESPORTA("morvessa_curva_tratto_testo")
const char *MorvessaCurvaTrattoTesto(const Curva *c, int r, int e) {
    return c->esito.tratti[static_cast<std::size_t>(r)].testoX[e != 0].data();
}

MORVESSA_ESPORTA("morvessa_curva_tratto_lunghezza")
std::size_t MorvessaCurvaTrattoLunghezza(const Curva *c, int r, int e) {
    return c->esito.tratti[static_cast<std::size_t>(r)].testoX[e != 0].size();
}

MORVESSA_ESPORTA("morvessa_libera_curva") void MorvessaLiberaCurva(Curva *c) {
    delete c;
}
