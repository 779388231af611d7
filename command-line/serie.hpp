#pragma once

#include "colonne.hpp"
#include "scrittore.hpp"

#include <array>
#include <string>
#include <string_view>

namespace morvessa::riga {

// The command line's three numbers: one calculation, or with series (START:STOP:STEP) one row
// for each combination, w outermost, then h, then er.
int UnCalcolo(Formato formato, const Modo &modo, const std::array<std::string_view, 3> &numeri);

// Whether the text is a series, and why it is not a usable one (empty when it is).
struct EsitoSerie {
    bool serie = false;
    std::string errore;
};
EsitoSerie ControllaSerie(std::string_view testo);

} // namespace morvessa::riga
