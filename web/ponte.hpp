#pragma once

// The one shape of every outcome that a module hands the page: a code, then texts and numbers
// in the order that each entry point names beside it. The page reads any outcome with the same
// calls (morvessa_codice, morvessa_testi and morvessa_testo/morvessa_lunghezza, morvessa_numeri
// and morvessa_numero) and gives it back with morvessa_libera_esito, so it never holds an
// index of its own into a module's structures.
#include <string>
#include <vector>

#define MORVESSA_ESPORTA(nome) extern "C" __attribute__((export_name(nome)))

namespace morvessa::ponte {

struct Esito {
    int codice = 0; // 0 when the figures are there; otherwise text 0 says why they are not
    std::vector<std::string> testi;
    std::vector<double> numeri;
};

} // namespace morvessa::ponte
