/*
 * Splits the number at the start of a text into sign, digits and exponent, in one pass from left
 * to right. The digit parts are views into the caller's text, so they last only as long as it
 * does.
 */
#include "scansione.hpp"

#include <algorithm>

namespace morvessa {

namespace {

constexpr bool Cifra(char c) {
    return c >= '0' && c <= '9';
}

std::size_t Cifre(std::string_view testo, std::size_t da) {
    std::size_t i = da;
    while (i < testo.size() && Cifra(testo[i])) {
        ++i;
    }
    return i;
}

} // namespace

FormaNumero ScandisciNumero(std::string_view testo) {
    FormaNumero forma;
    std::size_t i = 0;
    if (i < testo.size() && (testo[i] == '+' || testo[i] == '-')) {
        forma.segno = true;
        forma.negativo = testo[i] == '-';
        ++i;
    }

    const std::size_t fineIntere = Cifre(testo, i);
    forma.intere = testo.substr(i, fineIntere - i);
    i = fineIntere;
    if (i < testo.size() && testo[i] == '.') {
        const std::size_t fineDecimali = Cifre(testo, i + 1);
        forma.decimali = testo.substr(i + 1, fineDecimali - i - 1);
        i = fineDecimali;
    }
    // A lone "+" or "." has no digits: the blank form also drops the sign already noted.
    if (!forma.Numero()) {
        return {};
    }

    if (i < testo.size() && (testo[i] == 'e' || testo[i] == 'E')) {
        std::size_t j = i + 1;
        const bool meno = j < testo.size() && testo[j] == '-';
        if (j < testo.size() && (testo[j] == '+' || testo[j] == '-')) {
            ++j;
        }
        // Only a digit here moves i past the letter, so "2e+" ends after the 2, with fine = 1.
        if (j < testo.size() && Cifra(testo[j])) {
            std::int64_t esponente = 0;
            for (; j < testo.size() && Cifra(testo[j]); ++j) {
                // Capping at each digit keeps the next product near 10^13, so no run of digits
                // overflows.
                esponente = std::min(esponente * 10 + (testo[j] - '0'), EsponenteMassimo);
            }
            forma.esponente = meno ? -esponente : esponente;
            i = j;
        }
    }
    forma.fine = i;
    return forma;
}

} // namespace morvessa
