#include "formato.hpp"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>

namespace morvessa {

namespace {

struct Schema {
    int zeriInteri = 0; // "0" places before the point: the least number of integer digits
    int decimali = 0;   // digit places after the point
    bool conPunto = false;
};

Schema LeggiSchema(std::string_view pattern) {
    Schema schema;
    for (const char c : pattern) {
        if (c == '.') {
            schema.conPunto = true;
        } else if (schema.conPunto && (c == '0' || c == '#')) {
            ++schema.decimali;
        } else if (c == '0') {
            ++schema.zeriInteri;
        }
    }
    return schema;
}

// Room for every integer digit of the largest double, the point, and the decimals.
constexpr std::size_t SpazioCifre(int decimali) {
    return static_cast<std::size_t>(std::numeric_limits<double>::max_exponent10) + 3 +
           static_cast<std::size_t>(decimali);
}

// The rounded magnitude as its integer and decimal digits; both views point into the
// buffer given to the function that made it.
struct Cifre {
    std::string_view intere;
    std::string_view decimali;
};

constexpr int DecimaliVeloci = 3;
constexpr std::uint64_t Potenze10[DecimaliVeloci + 1] = {1, 10, 100, 1000};

// Exact rounding in integers: with modulo = m * 2^e and m < 2^53, m * 10^d < 2^63 for
// d <= 3, so the product and the remainder of the shift are exact.
std::optional<Cifre> CifreVeloci(double modulo, int decimali, std::span<char> spazio) {
    if (decimali > DecimaliVeloci || !(modulo < 0x1p53)) {
        return std::nullopt;
    }
    const auto bit = std::bit_cast<std::uint64_t>(modulo);
    const auto campoEsponente = static_cast<int>(bit >> 52);
    const std::uint64_t frazione = bit & ((std::uint64_t{1} << 52) - 1);
    const std::uint64_t m = campoEsponente == 0 ? frazione : frazione | (std::uint64_t{1} << 52);
    const int e = campoEsponente == 0 ? -1074 : campoEsponente - 1075;

    const std::uint64_t scalato = m * Potenze10[decimali];
    std::uint64_t q;
    if (e >= 0) {
        q = scalato << e; // an integer below 2^53, times at most 1000
    } else if (-e >= 64) {
        q = 0; // below 2^63 / 2^64: less than half a unit
    } else {
        const int k = -e;
        const std::uint64_t resto = scalato & ((std::uint64_t{1} << k) - 1);
        // Half a unit or more rounds up: exact ties go away from zero.
        q = (scalato >> k) + (resto >= (std::uint64_t{1} << (k - 1)) ? 1 : 0);
    }

    // Digits of q, with zeros in front so that at least one integer digit stands.
    char *const fine = spazio.data() + spazio.size();
    char *p = fine;
    int scritte = 0;
    do {
        *--p = static_cast<char>('0' + q % 10);
        q /= 10;
        ++scritte;
    } while (q != 0 || scritte <= decimali);
    const std::string_view tutte(p, static_cast<std::size_t>(fine - p));
    const auto nIntere = tutte.size() - static_cast<std::size_t>(decimali);
    return Cifre{tutte.substr(0, nIntere), tutte.substr(nIntere)};
}

// Any value, any number of decimals. to_chars rounds the exact binary value correctly but
// breaks ties to even. A tie needs value * 2^(d+1) to be an odd integer (then value * 10^d is
// an odd multiple of one half), so value < 2^53; with d <= 3 that is handled above. Here a tie
// has d >= 4, and then the digit before its final 5 is always 2 or 7: it rounds up with no carry.
Cifre CifreGenerali(double modulo, int decimali, std::span<char> spazio) {
    const double scalato = std::ldexp(modulo, decimali + 1);
    const bool pareggio = scalato < 0x1p53 &&
                          static_cast<double>(static_cast<std::uint64_t>(scalato)) == scalato &&
                          (static_cast<std::uint64_t>(scalato) & 1U) != 0;
    const int precisione = pareggio ? decimali + 1 : decimali;
    const auto esito = std::to_chars(spazio.data(), spazio.data() + spazio.size(), modulo,
                                     std::chars_format::fixed, precisione);
    char *fine = esito.ptr;
    if (pareggio) {
        --fine; // the final 5
        ++fine[-1];
    }
    const std::string_view tutte(spazio.data(), static_cast<std::size_t>(fine - spazio.data()));
    if (decimali == 0) {
        return {tutte, {}};
    }
    const auto nIntere = tutte.size() - static_cast<std::size_t>(decimali) - 1;
    return {tutte.substr(0, nIntere), tutte.substr(nIntere + 1)};
}

} // namespace

std::string FormattaNumero(double valore, std::string_view pattern,
                           std::string_view separatoreDecimale) {
    if (!std::isfinite(valore)) {
        return std::isnan(valore) ? "NaN" : (valore < 0 ? "-Infinito" : "Infinito");
    }
    const Schema schema = LeggiSchema(pattern);
    const double modulo = std::fabs(valore);

    // Patterns have a handful of decimals; only an unusual one needs the heap.
    constexpr int DecimaliInPila = 32;
    std::array<char, SpazioCifre(DecimaliInPila + 1)> pila;
    std::string mucchio;
    std::span<char> spazio(pila);
    if (schema.decimali > DecimaliInPila) {
        mucchio.resize(SpazioCifre(schema.decimali + 1));
        spazio = std::span<char>(mucchio);
    }
    auto cifre = CifreVeloci(modulo, schema.decimali, spazio);
    if (!cifre) {
        cifre = CifreGenerali(modulo, schema.decimali, spazio);
    }
    std::string_view intere = cifre->intere;
    const std::string_view decimali = cifre->decimali;

    // A "#" place writes no digit, so with no "0" place a zero integer part disappears.
    if (intere == "0" && schema.zeriInteri == 0) {
        intere = {};
    }
    const auto mancanti = static_cast<std::size_t>(schema.zeriInteri) > intere.size()
                              ? static_cast<std::size_t>(schema.zeriInteri) - intere.size()
                              : 0;

    std::string testo;
    testo.reserve(1 + mancanti + intere.size() + separatoreDecimale.size() + decimali.size());
    if (valore < 0) {
        testo += '-';
    }
    testo.append(mancanti, '0');
    testo += intere;
    if (!decimali.empty()) {
        testo += separatoreDecimale;
        testo += decimali;
    }
    return testo;
}

} // namespace morvessa
