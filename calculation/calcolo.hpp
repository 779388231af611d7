#pragma once

#include "esiti.hpp"
#include "grandezze.hpp"
#include "linea.hpp"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace morvessa {

// One press of "Calcola" as the window and the page show it: the outcome, and when it is Ok
// the text of each result box, in the order of Riquadri (else all empty). Each surface words an
// outcome itself (FraseCompleta).
struct EsitoRiquadri {
    Esito esito = Esito::Ok;
    std::array<std::string, NumeroRiquadri> Testi;
};

// The same press with its two results by name: those of Zc and kv.
struct EsitoCalcolo {
    Esito esito = Esito::Ok;
    std::string TestoZc;
    std::string TestoKv;
};

// The same calculation before anything is written: an outcome and, when it is Ok, the line
// model's own unrounded values.
struct EsitoLinea {
    Esito esito = Esito::Ok;
    Linea Valori{};
};

// Checks the three field texts (UTF-8, untrimmed) in the order w, h, er, reads them and
// works out the line.
EsitoLinea CalcolaValori(std::string_view w, std::string_view h, std::string_view er);

// The window's test of the ratio w / h, formed in double arithmetic: 0.1 and 10 pass.
bool RapportoAmmesso(double r);

// The ratio that the calculation of the fields w and h takes, given their quotient r in double
// arithmetic: r when it passes that test, or else 0.1 or 10 when the typed numbers are exactly
// that ratio (0.16 / 1.6 is 0.09999999999999999 in binary, but the limit is about what was
// typed); no value when the ratio is outside.
std::optional<double> RapportoDeiCampi(std::string_view w, std::string_view h, double r);

// CalcolaValori with the figure of each result box worked out and written as the window shows
// it. The results use the given decimal separator; the fields always take the point.
EsitoRiquadri CalcolaRiquadri(std::string_view w, std::string_view h, std::string_view er,
                              std::string_view separatoreDecimale = ".");

// CalcolaRiquadri's texts of Zc and kv.
EsitoCalcolo CalcolaZcKv(std::string_view w, std::string_view h, std::string_view er,
                         std::string_view separatoreDecimale = ".");

} // namespace morvessa
