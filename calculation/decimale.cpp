#include "decimale.hpp"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace morvessa {

namespace {

constexpr bool Cifra(char c) {
    return c >= '0' && c <= '9';
}

// Far beyond any double's range and any digit a person types; an exponent past it is read as
// this bound, which gives the same double.
constexpr std::int64_t EsponenteLimite = 100'000;

// |a| and |b| as digit strings of the same scale.
struct Allineati {
    std::string a, b;
    std::int64_t esponente;
};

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

std::optional<Decimale> Decimale::Leggi(std::string_view testo) {
    std::size_t i = 0;
    if (i < testo.size() && (testo[i] == '+' || testo[i] == '-')) {
        ++i;
    }
    bool punto = false;
    std::size_t cifre = 0;
    for (; i < testo.size(); ++i) {
        if (Cifra(testo[i])) {
            ++cifre;
        } else if (testo[i] == '.' && !punto) {
            punto = true;
        } else {
            break;
        }
    }
    if (cifre == 0) {
        return std::nullopt;
    }
    if (i < testo.size() && (testo[i] == 'e' || testo[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < testo.size() && (testo[j] == '+' || testo[j] == '-')) {
            ++j;
        }
        if (j == testo.size() || !Cifra(testo[j])) {
            return std::nullopt;
        }
        while (j < testo.size() && Cifra(testo[j])) {
            ++j;
        }
        i = j;
    }
    if (i != testo.size()) {
        return std::nullopt;
    }
    return DaCampo(testo);
}

Decimale Decimale::DaCampo(std::string_view testo) {
    Decimale d;
    std::size_t i = 0;
    if (i < testo.size() && (testo[i] == '+' || testo[i] == '-')) {
        d.negativo_ = testo[i] == '-';
        ++i;
    }
    bool punto = false;
    std::size_t cifre = 0;
    std::int64_t decimali = 0;
    for (; i < testo.size(); ++i) {
        if (Cifra(testo[i])) {
            d.cifre_ += testo[i];
            ++cifre;
            decimali += punto ? 1 : 0;
        } else if (testo[i] == '.' && !punto) {
            punto = true;
        } else {
            break;
        }
    }
    if (cifre == 0) {
        return {};
    }
    std::int64_t esponente = 0;
    if (i < testo.size() && (testo[i] == 'e' || testo[i] == 'E')) {
        std::size_t j = i + 1;
        const bool meno = j < testo.size() && testo[j] == '-';
        if (j < testo.size() && (testo[j] == '+' || testo[j] == '-')) {
            ++j;
        }
        for (; j < testo.size() && Cifra(testo[j]); ++j) {
            if (esponente < EsponenteLimite * 10) {
                esponente = esponente * 10 + (testo[j] - '0');
            }
        }
        esponente = meno ? -esponente : esponente;
    }
    d.esponente_ = std::clamp(esponente, -EsponenteLimite * 10, EsponenteLimite * 10) - decimali;
    d.Normalizza();
    // Below every double: read as 0, as the window reads it.
    if (!d.Zero() && d.esponente_ + static_cast<std::int64_t>(d.cifre_.size()) < -EsponenteLimite) {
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
        testo.append(decimali - cifre_.size(), '0');
        testo += cifre_;
    }
    return testo;
}

} // namespace morvessa
