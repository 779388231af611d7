#pragma once

#include <string_view>

namespace morvessa {

// Reads the decimal number at the start of the text: optional sign, digits with at most
// one point, optional exponent. Whatever follows is ignored; no digits read as 0. The
// result is the nearest double; beyond the range of a double it is +-infinity, below the
// smallest subnormal +-0. The point is always the decimal separator.
double LeggiNumero(std::string_view testo);

} // namespace morvessa
