#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace morvessa {

struct FormaNumero;

// A decimal number held exactly, as its digits times a power of ten, so that 3 + 0.05 is 3.05
// and never 3.0499999999999998. Texts made from it are typed into the window as they are.
class Decimale {
public:
    Decimale() = default;

    // The whole text as one number: sign, digits with at most one point, an exponent; no
    // value when anything else stands in it.
    static std::optional<Decimale> Leggi(std::string_view testo);

    // The number at the start of the text, read as LeggiNumero reads a field: whatever follows
    // is ignored, no digits is 0. A value far below any double is 0, as the window reads it.
    static Decimale DaCampo(std::string_view testo);

    Decimale operator+(const Decimale &altro) const;
    Decimale operator-(const Decimale &altro) const;
    Decimale operator*(const Decimale &altro) const;
    // The value over 10^n.
    Decimale Diviso10(int n) const;
    // The value over a whole number, exact when the quotient ends within `cifre` more digits,
    // cut there otherwise.
    Decimale DivisoIntero(unsigned divisore, int cifre = 40) const;
    Decimale Assoluto() const;

    // -1, 0 or 1 as this is below, equal to or above the other.
    int Confronta(const Decimale &altro) const;
    bool Negativo() const { return negativo_; }
    bool Zero() const { return cifre_.empty(); }
    // Digits and zeros that Testo writes, about: to refuse a text too long to be of use.
    std::int64_t Lunghezza() const;

    // The plain decimal text, with the point and no exponent: "3.05", "-0.001", "1200".
    std::string Testo() const;

private:
    static Decimale DaForma(const FormaNumero &forma);
    void Normalizza();

    bool negativo_ = false;
    std::string cifre_; // most significant first, no zero at either end; empty for 0
    std::int64_t esponente_ = 0;
};

} // namespace morvessa
