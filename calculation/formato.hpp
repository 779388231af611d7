#pragma once

#include <string>
#include <string_view>

namespace morvessa {

// Writes a value with a digit pattern such as "###0.00": as many decimals as the pattern has
// digit places after its point, rounded from the exact binary value with ties away from zero;
// every digit of the integer part, padded with zeros only to the number of "0" places before
// the point; no grouping; the given separator in place of the point.
std::string FormattaNumero(double valore, std::string_view pattern,
                           std::string_view separatoreDecimale = ".");

} // namespace morvessa
