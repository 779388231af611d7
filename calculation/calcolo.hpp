#pragma once

#include <string>
#include <string_view>

namespace morvessa {

// Outcome of one press of "Calcola": either Messaggio, the one text to show, or the two
// result texts; the other side is empty.
struct EsitoCalcolo {
    std::string Messaggio;
    std::string TestoZc;
    std::string TestoKv;
};

// Checks the three field texts (UTF-8, untrimmed) in the order w, h, er, reads them and
// works out Zc and kv. The results use the given decimal separator; the fields always
// take the point.
EsitoCalcolo CalcolaZcKv(std::string_view w, std::string_view h, std::string_view er,
                         std::string_view separatoreDecimale = ".");

} // namespace morvessa
