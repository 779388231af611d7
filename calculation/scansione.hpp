#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace morvessa {

// The two bounds on a written exponent, kept together because they answer different needs.
//
// The scanner's: far beyond any double and any exact decimal, and small enough that sums of it
// with a digit count cannot overflow. A larger exponent is read as this bound.
inline constexpr std::int64_t EsponenteMassimo = 1'000'000'000'000;
// The exact decimals', much smaller: their arithmetic writes out every zero of a value, so its
// power of ten must stay within what a sum can hold. Still far beyond any double's range and
// any digit a person types: an exponent past ten times this bound is read as that, and a value
// below 10^-(bound + 1) as 0; either gives the same double as the text.
inline constexpr std::int64_t EsponenteLimiteDecimale = 100'000;

// The shape of the number at the start of a text, nothing converted: an optional sign, digits
// with at most one point, and an exponent (a letter e or E, an optional sign, at least one
// digit). A letter not followed so is no part of the number.
struct FormaNumero {
    bool segno = false;         // a '+' or '-' stands first
    bool negativo = false;      // it is '-'
    std::string_view intere;    // the digits before the point
    std::string_view decimali;  // the digits after it
    std::int64_t esponente = 0; // 0 when none is written; at most EsponenteMassimo either way
    std::size_t fine = 0;       // where the number ends in the text; 0 when it has no digits

    bool Numero() const { return !intere.empty() || !decimali.empty(); }
};

FormaNumero ScandisciNumero(std::string_view testo);

} // namespace morvessa
