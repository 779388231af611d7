/*
 * Does exact signed decimal arithmetic on strings of digits, so that sums, differences and
 * products carry no binary rounding. A value is its digits times ten to an exponent, with a sign
 * beside them. Text enters through the number scanner and DaForma; the operators work digit by
 * digit on the magnitudes, settle the sign apart and pass their result through Normalizza, and
 * Testo writes it back in full. Only division can drop digits, once its allowance of extra ones is
 * spent.
 */
#include "decimale.hpp"

#include "scansione.hpp"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace morvessa {

namespace {

// |a| and |b| as digit strings of the same scale.
struct Allineati {
    std::string a, b;
    std::int64_t esponente;
};

// Length decides first, which holds only because neither string has leading zeros; at equal length
// the character order is the numeric order.
int ConfrontaModuli(const std::string &a, const std::string &b) {
    if (a.size() != b.size()) {
        return a.size() < b.size() ? -1 : 1;
    }
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

std::string SommaModuli(const std::string &a, const std::string &b) {
    std::string somma;
    int riporto = 0;
    // The carry keeps the loop going past the longer string: 95 + 7 gives 2, 0, then a last 1,
    // reversed below to 102.
    for (std::size_t i = 0; i < std::max(a.size(), b.size()) || riporto != 0; ++i) {
        const int x = i < a.size() ? a[a.size() - 1 - i] - '0' : 0;
        const int y = i < b.size() ? b[b.size() - 1 - i] - '0' : 0;
        const int s = x + y + riporto;
        somma += static_cast<char>('0' + s % 10);
        riporto = s / 10;
    }
    std::reverse(somma.begin(), somma.end());
    return somma;
}

// a - b with a >= b.
std::string DifferenzaModuli(const std::string &a, const std::string &b) {
    // The result keeps its leading zeros, as 100 - 1 gives 099, and leaves them for Normalizza.
    // With a < b the final borrow would be lost.
    std::string differenza;
    int prestito = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        int x = a[a.size() - 1 - i] - '0' - prestito;
        const int y = i < b.size() ? b[b.size() - 1 - i] - '0' : 0;
        prestito = x < y ? 1 : 0;
        x += prestito * 10;
        differenza += static_cast<char>('0' + (x - y));
    }
    std::reverse(differenza.begin(), differenza.end());
    return differenza;
}

} // namespace

// Gives each value one form: no zeros at either end, and zero as no digits, exponent 0 and no
// minus. Digits 01200 with exponent -2 become 12 with exponent 0.
void Decimale::Normalizza() {
    const auto primo = cifre_.find_first_not_of('0');
    if (primo == std::string::npos) {
        cifre_.clear();
        esponente_ = 0;
        negativo_ = false;
        return;
    }
    cifre_.erase(0, primo);
    const auto ultimo = cifre_.find_last_not_of('0');
    esponente_ += static_cast<std::int64_t>(cifre_.size() - 1 - ultimo);
    cifre_.erase(ultimo + 1);
}

// Strict reading: the number must take up the whole text, whereas DaCampo ignores what follows it
// and turns a text without a number into zero.
std::optional<Decimale> Decimale::Leggi(std::string_view testo) {
    const FormaNumero forma = ScandisciNumero(testo);
    if (!forma.Numero() || forma.fine != testo.size()) {
        return std::nullopt;
    }
    return DaForma(forma);
}

Decimale Decimale::DaCampo(std::string_view testo) {
    return DaForma(ScandisciNumero(testo));
}

Decimale Decimale::DaForma(const FormaNumero &forma) {
    if (!forma.Numero()) {
        return {};
    }
    Decimale d;
    d.negativo_ = forma.negativo;
    d.cifre_.reserve(forma.intere.size() + forma.decimali.size());
    d.cifre_.append(forma.intere).append(forma.decimali);
    // The clamp keeps an enormous written exponent from overflowing the subtraction of the
    // decimals' count. 1.50 becomes 150 with exponent -2, then 15 with -1.
    constexpr std::int64_t limite = EsponenteLimiteDecimale * 10;
    d.esponente_ = std::clamp(forma.esponente, -limite, limite) -
                   static_cast<std::int64_t>(forma.decimali.size());
    d.Normalizza();
    // Below every double: read as 0, as the window reads it.
    if (!d.Zero() &&
        d.esponente_ + static_cast<std::int64_t>(d.cifre_.size()) < -EsponenteLimiteDecimale) {
        return {};
    }
    return d;
}

Decimale Decimale::operator+(const Decimale &altro) const {
    if (Zero()) {
        return altro;
    }
    if (altro.Zero()) {
        return *this;
    }
    // Both are brought to the lower exponent by appending zeros: 1.5 + 20 adds 15 and 200 at
    // exponent -1, giving 21.5. The strings grow with the gap between the exponents.
    const std::int64_t e = std::min(esponente_, altro.esponente_);
    const std::string a = cifre_ + std::string(static_cast<std::size_t>(esponente_ - e), '0');
    const std::string b =
        altro.cifre_ + std::string(static_cast<std::size_t>(altro.esponente_ - e), '0');
    Decimale somma;
    somma.esponente_ = e;
    if (negativo_ == altro.negativo_) {
        somma.cifre_ = SommaModuli(a, b);
        somma.negativo_ = negativo_;
    } else if (ConfrontaModuli(a, b) >= 0) {
        somma.cifre_ = DifferenzaModuli(a, b);
        somma.negativo_ = negativo_;
    } else {
        somma.cifre_ = DifferenzaModuli(b, a);
        somma.negativo_ = altro.negativo_;
    }
    somma.Normalizza();
    return somma;
}

Decimale Decimale::operator-(const Decimale &altro) const {
    Decimale opposto = altro;
    // Zero is never given a minus, since the sum may hand this operand back as it is.
    opposto.negativo_ = !altro.negativo_ && !altro.Zero();
    return *this + opposto;
}

Decimale Decimale::operator*(const Decimale &altro) const {
    if (Zero() || altro.Zero()) {
        return {};
    }
    std::vector<int> prodotto(cifre_.size() + altro.cifre_.size(), 0);
    for (std::size_t i = cifre_.size(); i-- > 0;) {
        for (std::size_t j = altro.cifre_.size(); j-- > 0;) {
            // Columns gather whole products first and carry afterwards: 12 * 34 gives 0, 3, 10, 8,
            // which the carries turn into 0408.
            prodotto[i + j + 1] += (cifre_[i] - '0') * (altro.cifre_[j] - '0');
        }
    }
    for (std::size_t k = prodotto.size(); k-- > 1;) {
        prodotto[k - 1] += prodotto[k] / 10;
        prodotto[k] %= 10;
    }
    Decimale d;
    for (const int c : prodotto) {
        d.cifre_ += static_cast<char>('0' + c);
    }
    d.esponente_ = esponente_ + altro.esponente_;
    d.negativo_ = negativo_ != altro.negativo_;
    d.Normalizza();
    return d;
}

Decimale Decimale::Diviso10(int n) const {
    Decimale d = *this;
    if (!d.Zero()) {
        d.esponente_ -= n;
    }
    return d;
}

// Long division, cut off towards zero; a zero divisor gives zero. At most `cifre` digits are added
// after the value's own, and zeros among them count too.
Decimale Decimale::DivisoIntero(unsigned divisore, int cifre) const {
    if (Zero() || divisore == 0) {
        return {};
    }
    Decimale d;
    d.negativo_ = negativo_;
    d.esponente_ = esponente_;
    unsigned long long resto = 0;
    std::size_t i = 0;
    int aggiunte = 0;
    while (i < cifre_.size() || (resto != 0 && aggiunte < cifre)) {
        const int cifra = i < cifre_.size() ? cifre_[i] - '0' : 0;
        // Past the last digit a zero is brought down and the exponent drops by one: 1 / 8 yields
        // 0125 with exponent -3, so 0.125.
        if (i >= cifre_.size()) {
            --d.esponente_;
            ++aggiunte;
        }
        resto = resto * 10 + static_cast<unsigned>(cifra);
        d.cifre_ += static_cast<char>('0' + resto / divisore);
        resto %= divisore;
        ++i;
    }
    d.Normalizza();
    return d;
}

Decimale Decimale::Assoluto() const {
    Decimale d = *this;
    d.negativo_ = false;
    return d;
}

int Decimale::Confronta(const Decimale &altro) const {
    const Decimale differenza = *this - altro;
    return differenza.Zero() ? 0 : (differenza.negativo_ ? -1 : 1);
}

std::int64_t Decimale::Lunghezza() const {
    const auto n = static_cast<std::int64_t>(cifre_.size());
    // Digits that Testo writes, without sign or point: 0.05 is 5 with exponent -2 and counts 3,
    // its leading zeros included.
    return esponente_ >= 0 ? n + esponente_ : std::max(n, -esponente_ + 1);
}

std::string Decimale::Testo() const {
    if (Zero()) {
        return "0";
    }
    std::string testo = negativo_ ? "-" : "";
    if (esponente_ >= 0) {
        testo += cifre_;
        testo.append(static_cast<std::size_t>(esponente_), '0');
        return testo;
    }
    const auto decimali = static_cast<std::size_t>(-esponente_);
    if (cifre_.size() > decimali) {
        testo.append(cifre_, 0, cifre_.size() - decimali);
        testo += '.';
        testo.append(cifre_, cifre_.size() - decimali);
    } else {
        testo += "0.";
        // Zeros fill the places between the point and the first digit: 5 with exponent -2 needs
        // one, giving 0.05.
        testo.append(decimali - cifre_.size(), '0');
        testo += cifre_;
    }
    return testo;
}

} // namespace morvessa
