// What the page calls: the field texts and the separator go in as UTF-8, one outcome comes
// out. The page frees what it is handed, so that presses do not add up.
#include "calcolo.hpp"
#include "sintesi.hpp"

#include <cstddef>
#include <cstdlib>
#include <string>
#include <string_view>

#define MORVESSA_ESPORTA(nome) extern "C" __attribute__((export_name(nome)))

MORVESSA_ESPORTA("morvessa_alloca") void *MorvessaAlloca(std::size_t byte) {
    return std::malloc(byte == 0 ? 1 : byte);
}

MORVESSA_ESPORTA("morvessa_libera") void MorvessaLibera(void *area) {
    std::free(area);
}

MORVESSA_ESPORTA("morvessa_calcola")
morvessa::EsitoCalcolo *MorvessaCalcola(const char *w, std::size_t lw, const char *h,
                                        std::size_t lh, const char *er, std::size_t ler,
                                        const char *separatore, std::size_t ls) {
    return new morvessa::EsitoCalcolo(
        morvessa::CalcolaZcKv({w, lw}, {h, lh}, {er, ler}, {separatore, ls}));
}

namespace {

// Index 0 is the message, 1 the Zc text, 2 the kv text.
const std::string &Parte(const morvessa::EsitoCalcolo *esito, int indice) {
    switch (indice) {
    case 0:
        return esito->Messaggio;
    case 1:
        return esito->TestoZc;
    default:
        return esito->TestoKv;
    }
}

// Index 0 is the message, 1 the width, 2 the Zc text, 3 the kv text.
const std::string &Parte(const morvessa::EsitoSintesi *esito, int indice) {
    switch (indice) {
    case 0:
        return esito->Messaggio;
    case 1:
        return esito->TestoW;
    case 2:
        return esito->TestoZc;
    default:
        return esito->TestoKv;
    }
}

} // namespace

MORVESSA_ESPORTA("morvessa_testo")
const char *MorvessaTesto(const morvessa::EsitoCalcolo *esito, int indice) {
    return Parte(esito, indice).data();
}

MORVESSA_ESPORTA("morvessa_lunghezza")
std::size_t MorvessaLunghezza(const morvessa::EsitoCalcolo *esito, int indice) {
    return Parte(esito, indice).size();
}

MORVESSA_ESPORTA("morvessa_libera_esito") void MorvessaLiberaEsito(morvessa::EsitoCalcolo *esito) {
    delete esito;
}

// The inverse: the target Zc, h and er, and the separator.
MORVESSA_ESPORTA("morvessa_sintesi")
morvessa::EsitoSintesi *MorvessaSintesi(const char *zc, std::size_t lzc, const char *h,
                                        std::size_t lh, const char *er, std::size_t ler,
                                        const char *separatore, std::size_t ls) {
    return new morvessa::EsitoSintesi(
        morvessa::CalcolaLarghezza({zc, lzc}, {h, lh}, {er, ler}, {separatore, ls}));
}

MORVESSA_ESPORTA("morvessa_sintesi_testo")
const char *MorvessaSintesiTesto(const morvessa::EsitoSintesi *esito, int indice) {
    return Parte(esito, indice).data();
}

MORVESSA_ESPORTA("morvessa_sintesi_lunghezza")
std::size_t MorvessaSintesiLunghezza(const morvessa::EsitoSintesi *esito, int indice) {
    return Parte(esito, indice).size();
}

MORVESSA_ESPORTA("morvessa_libera_sintesi")
void MorvessaLiberaSintesi(morvessa::EsitoSintesi *esito) {
    delete esito;
}
