// LeggiNumero against the C library's own reading, strtod_l in the C locale, on random texts
// made only of the characters a field may hold. Both read the longest start that has the shape
// of a number and round it to the nearest double, so they must agree to the bit, the sign of
// zero, infinities and subnormals included.
#include "lettura.hpp"

#include <gtest/gtest.h>

#if defined(__GLIBC__)
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <locale.h>
#include <random>
#include <string>

namespace {

TEST(LetturaComeStrtod, UnMilioneDiTestiACaso) {
    const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    ASSERT_NE(c, static_cast<locale_t>(nullptr));
    std::mt19937_64 caso(20261222);
    // Mostly digits, so that many texts are real numbers; the rest end or break the shape.
    static constexpr char Caratteri[] = "0123456789012345678901234567890123456789.eE+-";
    std::uniform_int_distribution<std::size_t> carattere(0, sizeof Caratteri - 2);
    std::uniform_int_distribution<int> lunghezza(1, 40);
    int diversi = 0;
    std::string testo;
    for (int i = 0; i < 1'000'000; ++i) {
        testo.clear();
        for (int n = lunghezza(caso); n > 0; --n) {
            testo += Caratteri[carattere(caso)];
        }
        const double atteso = strtod_l(testo.c_str(), nullptr, c);
        const double letto = morvessa::LeggiNumero(testo);
        if (std::bit_cast<std::uint64_t>(atteso) != std::bit_cast<std::uint64_t>(letto)) {
            ADD_FAILURE() << testo << ": strtod_l " << atteso << ", LeggiNumero " << letto;
            if (++diversi == 10) {
                break;
            }
        }
    }
    freelocale(c);
}

} // namespace
#endif
