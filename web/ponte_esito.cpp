// The calls that every module shares: memory for the texts the page puts in, and the reading
// of an outcome (ponte.hpp). An index past the end reads as an empty text or a NaN, never as
// another field.
#include "ponte.hpp"

#include <cstddef>
#include <cstdlib>

using morvessa::ponte::Esito;

MORVESSA_ESPORTA("morvessa_alloca") void *MorvessaAlloca(std::size_t byte) {
    return std::malloc(byte == 0 ? 1 : byte);
}

MORVESSA_ESPORTA("morvessa_libera") void MorvessaLibera(void *area) {
    std::free(area);
}

MORVESSA_ESPORTA("morvessa_codice") int MorvessaCodice(const Esito *esito) {
    return esito->codice;
}

MORVESSA_ESPORTA("morvessa_testi") int MorvessaTesti(const Esito *esito) {
    return static_cast<int>(esito->testi.size());
}

namespace {

const std::string &Testo(const Esito *esito, int i) {
    static const std::string vuoto;
    const auto indice = static_cast<std::size_t>(i);
    return i >= 0 && indice < esito->testi.size() ? esito->testi[indice] : vuoto;
}

} // namespace

MORVESSA_ESPORTA("morvessa_testo") const char *MorvessaTesto(const Esito *esito, int i) {
    return Testo(esito, i).data();
}

MORVESSA_ESPORTA("morvessa_lunghezza") std::size_t MorvessaLunghezza(const Esito *esito, int i) {
    return Testo(esito, i).size();
}

MORVESSA_ESPORTA("morvessa_numeri") int MorvessaNumeri(const Esito *esito) {
    return static_cast<int>(esito->numeri.size());
}

MORVESSA_ESPORTA("morvessa_numero") double MorvessaNumero(const Esito *esito, int i) {
    const auto indice = static_cast<std::size_t>(i);
    return i >= 0 && indice < esito->numeri.size() ? esito->numeri[indice] : __builtin_nan("");
}

MORVESSA_ESPORTA("morvessa_libera_esito") void MorvessaLiberaEsito(Esito *esito) {
    delete esito;
}
