// What the page calls: the field texts and the separator go in as UTF-8, one outcome comes
// out, in the shape that every entry point shares (ponte.hpp); beside each entry point, the
// order of its texts and numbers. The page frees what it is handed, so that presses do not add
// up.
#include "ponte.hpp"
#include "calcolo.hpp"
#include "curva.hpp"
#include "esiti.hpp"
#include "formato.hpp"
#include "sintesi.hpp"
#include "tolleranze.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

using morvessa::ponte::Esito;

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

int CodiceEsito(morvessa::Esito esito) {
    return static_cast<int>(esito);
}

} // namespace

// w, h, er and the separator. Texts: 0 the message, then the text of each result box in the
// order of the core's Riquadri (1 Zc, 2 kv).
MORVESSA_ESPORTA("morvessa_calcola")
Esito *MorvessaCalcola(const char *w, std::size_t lw, const char *h, std::size_t lh, const char *er,
                       std::size_t ler, const char *separatore, std::size_t ls) {
    auto e = morvessa::CalcolaRiquadri({w, lw}, {h, lh}, {er, ler}, {separatore, ls});
    auto *esito = new Esito{CodiceEsito(e.esito), {}, {}};
    esito->testi.push_back(morvessa::FraseCompleta(e.esito));
    for (auto &testo : e.Testi) {
        esito->testi.push_back(std::move(testo));
    }
    return esito;
}

// The inverse: the target Zc, h, er and the separator. Texts: 0 the message, 1 the width, then
// the text of each result box for that width, in the order of the core's Riquadri (2 Zc, 3 kv).
MORVESSA_ESPORTA("morvessa_sintesi")
Esito *MorvessaSintesi(const char *zc, std::size_t lzc, const char *h, std::size_t lh,
                       const char *er, std::size_t ler, const char *separatore, std::size_t ls) {
    const std::string_view s(separatore, ls);
    auto e = morvessa::TrovaLarghezza(ConPunto(zc, lzc), {h, lh}, {er, ler});
    auto *esito = new Esito{CodiceEsito(e.esito), {}, {}};
    auto &testi = esito->testi;
    testi.resize(2 + morvessa::NumeroRiquadri);
    testi[0] = morvessa::FraseCompleta(e.esito, e.ZcMinima, e.ZcMassima, s);
    if (e.esito != morvessa::Esito::Ok) {
        return esito;
    }
    testi[1] = std::move(e.TestoW);
    for (std::size_t k = 0; k < morvessa::NumeroRiquadri; ++k) {
        const std::size_t riga = morvessa::Riquadri[k];
        testi[2 + k] =
            morvessa::ScriviGrandezza(riga, morvessa::Grandezze[riga].calcola(e.Valori), s);
    }
    return esito;
}

// Tolerances: w, h, er, their three tolerances and the separator. Texts: 0 the message, then for
// each figure the box bounds, in the order of the core's Limitate, its lowest and its highest
// (1 and 2 Zc, 3 and 4 kv; empty when there is a message).
MORVESSA_ESPORTA("morvessa_tolleranze")
Esito *MorvessaTolleranze(const char *w, std::size_t lw, const char *h, std::size_t lh,
                          const char *er, std::size_t ler, const char *dw, std::size_t ldw,
                          const char *dh, std::size_t ldh, const char *der, std::size_t lder,
                          const char *separatore, std::size_t ls) {
    const std::string_view s(separatore, ls);
    const auto esito = morvessa::CalcolaTolleranze({w, lw}, {h, lh}, {er, ler}, ConPunto(dw, ldw),
                                                   ConPunto(dh, ldh), ConPunto(der, lder));
    auto *tolleranze = new Esito{CodiceEsito(esito.esito), {}, {}};
    auto &testi = tolleranze->testi;
    testi.resize(1 + 2 * morvessa::NumeroLimitate);
    if (esito.esito != morvessa::Esito::Ok) {
        testi[0] = morvessa::FraseCompleta(esito.esito);
        return tolleranze;
    }
    for (std::size_t k = 0; k < morvessa::NumeroLimitate; ++k) {
        const std::size_t riga = morvessa::Limitate[k];
        const auto calcola = morvessa::Grandezze[riga].calcola;
        testi[1 + 2 * k] = morvessa::ScriviGrandezza(riga, calcola(esito.bassa), s);
        testi[2 + 2 * k] = morvessa::ScriviGrandezza(riga, calcola(esito.alta), s);
    }
    return tolleranze;
}

// The chart: w, h, er, the target Zc and its tolerance, the separator, then the moved field
// (0 w, 1 h, 2 er) and the steps.
// Texts: 0 the message, 1 and 2 the band's ends; for point i, 3 + 2i its x and 4 + 2i its Zc
// (empty where there is none); then for run r, after the n points' texts, 3 + 2n + 2r and
// 4 + 2n + 2r its two ends' x, written to a thousandth of the chart's span.
// Numbers: 0 and 1 the band's ends, 2 the points n, 3 the runs inside the band; for point i,
// 4 + 2i its x and 5 + 2i its Zc (NaN where there is none); then for run r, from
// 4 + 2n + 8r: the lower end's x, Zc and how it comes about (0 a crossing, 1 the chart's end,
// 2 where the window stops giving a Zc), the same for the higher end, and the first and the
// last point inside it (first > last: none).
MORVESSA_ESPORTA("morvessa_curva")
Esito *MorvessaCurva(const char *w, std::size_t lw, const char *h, std::size_t lh, const char *er,
                     std::size_t ler, const char *zc, std::size_t lzc, const char *tolleranza,
                     std::size_t lt, const char *separatore, std::size_t ls, int parametro,
                     int passi) {
    auto c = morvessa::CalcolaCurva({w, lw}, {h, lh}, {er, ler},
                                    static_cast<morvessa::Parametro>(parametro % 3), passi,
                                    ConPunto(zc, lzc), ConPunto(tolleranza, lt), {separatore, ls});
    auto *curva = new Esito{CodiceEsito(c.esito), {}, {}};
    const auto n = c.punti.size();
    const auto quanti = c.tratti.size();
    auto &testi = curva->testi;
    auto &numeri = curva->numeri;
    testi.resize(3 + 2 * n + 2 * quanti);
    numeri.resize(4 + 2 * n + 8 * quanti);
    testi[0] = morvessa::FraseCompleta(c.esito);
    testi[1] = std::move(c.testoBandaBassa);
    testi[2] = std::move(c.testoBandaAlta);
    numeri[0] = c.bandaBassa;
    numeri[1] = c.bandaAlta;
    numeri[2] = static_cast<double>(n);
    numeri[3] = static_cast<double>(quanti);
    for (std::size_t i = 0; i < n; ++i) {
        auto &punto = c.punti[i];
        testi[3 + 2 * i] = std::move(punto.testoX);
        testi[4 + 2 * i] = std::move(punto.testoZc);
        numeri[4 + 2 * i] = punto.x;
        numeri[5 + 2 * i] = punto.valido ? punto.zc : __builtin_nan("");
    }
    for (std::size_t r = 0; r < quanti; ++r) {
        auto &tratto = c.tratti[r];
        auto *cifre = &numeri[4 + 2 * n + 8 * r];
        for (std::size_t e = 0; e < 2; ++e) {
            testi[3 + 2 * n + 2 * r + e] = std::move(tratto.testoX[e]);
            cifre[3 * e] = tratto.x[e];
            cifre[3 * e + 1] = tratto.zc[e];
            cifre[3 * e + 2] = static_cast<double>(tratto.fine[e]);
        }
        cifre[6] = tratto.primo;
        cifre[7] = tratto.ultimo;
    }
    return curva;
}
