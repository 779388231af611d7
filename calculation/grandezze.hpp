#pragma once

#include "esiti.hpp"
#include "linea.hpp"

#include <string>
#include <string_view>

namespace morvessa {

// Speed of light in vacuum, in m/s, exact by the definition of the metre.
inline constexpr double VelocitaLuce = 299792458.0;

// What a line of the given values means per millimetre of strip.
struct Derivate {
    double RitardoPsMm;    // delay: sqrt(epsEff) / c, in ps/mm
    double InduttanzaNhMm; // inductance: Zc * sqrt(epsEff) / c, in nH/mm
    double CapacitaPfMm;   // capacitance: sqrt(epsEff) / (Zc * c), in pF/mm
};

Derivate CalcolaDerivate(const Linea &linea);

// Every figure of one line as text: Zc and kv as the window writes them, epsEff with 4
// decimals, the delay with 3, inductance and capacitance with 5.
struct Grandezze {
    std::string Messaggio; // on a message every figure is empty
    std::string TestoZc;
    std::string TestoKv;
    std::string TestoEpsEff;
    std::string TestoRitardo;
    std::string TestoInduttanza;
    std::string TestoCapacita;
    Esito esito = Esito::Ok;
};

// The patterns of the figures beyond Zc and kv.
inline constexpr std::string_view SchemaEpsEff = "#0.0000";
inline constexpr std::string_view SchemaRitardo = "#0.000";
inline constexpr std::string_view SchemaInduttanza = "#0.00000";
inline constexpr std::string_view SchemaCapacita = "#0.00000";

// The figures of a line already worked out.
Grandezze ScriviGrandezze(const Linea &linea, std::string_view separatoreDecimale = ".");

Grandezze CalcolaGrandezze(std::string_view w, std::string_view h, std::string_view er,
                           std::string_view separatoreDecimale = ".");

} // namespace morvessa
