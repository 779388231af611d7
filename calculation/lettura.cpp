#include "lettura.hpp"

#include <charconv>
#include <cstdint>
#include <limits>
#include <system_error>

namespace morvessa {

namespace {

constexpr bool Cifra(char c) {
    return c >= '0' && c <= '9';
}

// Large enough that no double lies beyond it, small enough that sums of it with a
// digit count cannot overflow.
constexpr std::int64_t EsponenteMassimo = 1'000'000'000'000;

} // namespace

double LeggiNumero(std::string_view testo) {
    const char *p = testo.data();
    const char *const fine = p + testo.size();

    const char *const numero = p;
    const bool conSegno = p != fine && (*p == '+' || *p == '-');
    const bool negativo = conSegno && *p == '-';
    if (conSegno) {
        ++p;
    }

    // Mantissa: digits with at most one point. Remember where the first significant digit
    // stands, so that a reading out of range can tell overflow from underflow.
    std::int64_t cifre = 0;
    std::int64_t cifreIntere = -1;
    std::int64_t primaSignificativa = -1;
    for (; p != fine; ++p) {
        if (Cifra(*p)) {
            if (primaSignificativa < 0 && *p != '0') {
                primaSignificativa = cifre;
            }
            ++cifre;
        } else if (*p == '.' && cifreIntere < 0) {
            cifreIntere = cifre;
        } else {
            break;
        }
    }
    if (cifre == 0) {
        return 0.0;
    }
    if (cifreIntere < 0) {
        cifreIntere = cifre;
    }

    // Exponent, only when at least one digit follows the letter and its sign.
    std::int64_t esponente = 0;
    if (p != fine && (*p == 'e' || *p == 'E')) {
        const char *q = p + 1;
        const bool esponenteNegativo = q != fine && *q == '-';
        if (q != fine && (*q == '+' || *q == '-')) {
            ++q;
        }
        if (q != fine && Cifra(*q)) {
            for (; q != fine && Cifra(*q); ++q) {
                if (esponente < EsponenteMassimo) {
                    esponente = esponente * 10 + (*q - '0');
                }
            }
            esponente = esponenteNegativo ? -esponente : esponente;
            p = q;
        }
    }

    if (primaSignificativa < 0) {
        return negativo ? -0.0 : 0.0;
    }

    // from_chars takes no leading '+', and is locale-independent and correctly rounded.
    double valore = 0.0;
    const char *const daLeggere = (conSegno && !negativo) ? numero + 1 : numero;
    const auto esito = std::from_chars(daLeggere, p, valore, std::chars_format::general);
    if (esito.ec == std::errc::result_out_of_range) {
        // Decimal order of magnitude of the first significant digit.
        const std::int64_t ordine = cifreIntere - 1 - primaSignificativa + esponente;
        const double modulo = ordine > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        return negativo ? -modulo : modulo;
    }
    return valore;
}

} // namespace morvessa
