#include "campo_maglia.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace morvessa::campo {

namespace {

// Element size at distance d from the nearest singular point: kappa d^Radice l^(1 - Radice)
// within l, kappa d beyond. Near an edge, where the potential
// goes as the square root of the distance, the elements grow faster than geometrically: there
// the error of each element falls with its distance, and this spreads it evenly.
constexpr double Radice = 0.75;

// Beyond Lontano (in units of h) the field is smooth, a dipole's: the elements grow twice as
// fast out to the far boundary.
constexpr double Lontano = 8;

// The elements taken from the singular point out to distance d: the integral of 1 / size.
double Conteggio(double d, const Finezza &f, double l) {
    const double interno = 1 / (f.kappa * (1 - Radice));
    if (d <= l) {
        return std::pow(d / l, 1 - Radice) * interno;
    }
    const double lontano = std::max(Lontano, l);
    if (d <= lontano) {
        return interno + std::log(d / l) / f.kappa;
    }
    return interno + std::log(lontano / l) / f.kappa + std::log(d / lontano) / (2 * f.kappa);
}

double Distanza(double n, const Finezza &f, double l) {
    const double interno = 1 / (f.kappa * (1 - Radice));
    if (n <= interno) {
        return l * std::pow(n / interno, 1 / (1 - Radice));
    }
    const double lontano = std::max(Lontano, l);
    const double medio = interno + std::log(lontano / l) / f.kappa;
    if (n <= medio) {
        return l * std::exp((n - interno) * f.kappa);
    }
    return lontano * std::exp((n - medio) * 2 * f.kappa);
}

// A piece of the line on which one singular point c is the nearest.
struct Tratto {
    double a, b;
    double c;
};

std::vector<Tratto> Tratti(double a, double b, const std::vector<double> &singolari) {
    std::vector<double> tagli = {a, b};
    for (std::size_t k = 0; k < singolari.size(); ++k) {
        tagli.push_back(singolari[k]);
        if (k + 1 < singolari.size()) {
            tagli.push_back((singolari[k] + singolari[k + 1]) / 2);
        }
    }
    std::sort(tagli.begin(), tagli.end());
    std::vector<Tratto> tratti;
    for (std::size_t k = 0; k + 1 < tagli.size(); ++k) {
        const double p = std::max(a, tagli[k]);
        const double q = std::min(b, tagli[k + 1]);
        if (!(q > p)) {
            continue;
        }
        const double centro = (p + q) / 2;
        // With no singular point, one beyond the far end grades the line gently.
        double c = singolari.empty() ? a - (b - a) : singolari.front();
        for (const double s : singolari) {
            if (std::abs(centro - s) < std::abs(centro - c)) {
                c = s;
            }
        }
        tratti.push_back({p, q, c});
    }
    return tratti;
}

} // namespace

std::vector<double> GrigliaGraduata(const std::vector<double> &fissi,
                                    const std::vector<double> &singolari, const Finezza &f) {
    // The scale of the grading is h, whatever the copper's size: a feature far smaller (a thin
    // strip, a thin mask) still takes a few elements, and from a few of its sizes away it
    // looks like one edge, which this grading already suits.
    constexpr double l = 1;
    std::vector<double> punti = {fissi.front()};
    for (std::size_t k = 0; k + 1 < fissi.size(); ++k) {
        const auto tratti = Tratti(fissi[k], fissi[k + 1], singolari);
        // Each piece's count from its start, and where along the count it starts.
        std::vector<double> somme = {0};
        for (const auto &p : tratti) {
            const double da = std::abs(p.a - p.c);
            const double db = std::abs(p.b - p.c);
            somme.push_back(somme.back() + std::abs(Conteggio(db, f, l) - Conteggio(da, f, l)));
        }
        const double totale = somme.back();
        const int n = std::max(1, static_cast<int>(std::ceil(totale - 1e-9)));
        std::size_t pezzo = 0;
        for (int i = 1; i < n; ++i) {
            const double obiettivo = totale * i / n;
            while (pezzo + 1 < tratti.size() && somme[pezzo + 1] < obiettivo) {
                ++pezzo;
            }
            const auto &p = tratti[pezzo];
            const double da = std::abs(p.a - p.c);
            const double db = std::abs(p.b - p.c);
            const double passi = obiettivo - somme[pezzo];
            const double d = db > da ? Distanza(Conteggio(da, f, l) + passi, f, l)
                                     : Distanza(Conteggio(da, f, l) - passi, f, l);
            const double lato = p.a + p.b > 2 * p.c ? 1.0 : -1.0;
            punti.push_back(std::clamp(p.c + lato * d, p.a, p.b));
        }
        punti.push_back(fissi[k + 1]);
    }
    return punti;
}

double Maglia::NodoY(int J) const {
    const auto j = static_cast<std::size_t>(J / 2);
    return J % 2 == 0 ? y[j] : (y[j] + y[j + 1]) / 2;
}

double Maglia::NodoX(int I, int J) const {
    const auto i = static_cast<std::size_t>(I / 2);
    const double b = I % 2 == 0 ? basso[i] : (basso[i] + basso[i + 1]) / 2;
    const double a = I % 2 == 0 ? alto[i] : (alto[i] + alto[i + 1]) / 2;
    if (y1 <= y0 || a == b) {
        return b;
    }
    const double f = std::clamp((NodoY(J) - y0) / (y1 - y0), 0.0, 1.0);
    return b + (a - b) * f;
}

Maglia CostruisciMaglia(const Dominio &d, const Finezza &f) {
    Maglia m;
    m.y0 = d.y0;
    m.y1 = d.y1;

    std::vector<double> fissi;
    std::vector<double> singolari;
    for (const auto &c : d.colonne) {
        fissi.push_back(c.basso);
        if (c.singolare) {
            singolari.push_back(c.basso);
        }
    }
    m.basso = GrigliaGraduata(fissi, singolari, f);
    // Each column's top end lies at the same fraction between the two mesh lines around it.
    std::size_t k = 0;
    for (const double x : m.basso) {
        while (k + 2 < d.colonne.size() && x > d.colonne[k + 1].basso) {
            ++k;
        }
        const auto &sinistra = d.colonne[k];
        const auto &destra = d.colonne[k + 1];
        const double frazione = (x - sinistra.basso) / (destra.basso - sinistra.basso);
        m.alto.push_back(sinistra.alto + (destra.alto - sinistra.alto) * frazione);
    }
    for (std::size_t c = 0; c < d.colonne.size(); ++c) {
        const auto posizione = std::find(m.basso.begin(), m.basso.end(), d.colonne[c].basso);
        const int indice = static_cast<int>(posizione - m.basso.begin());
        m.alto[static_cast<std::size_t>(indice)] = d.colonne[c].alto;
        if (static_cast<int>(c) == d.rameSinistra) {
            m.rameSinistra = indice;
        }
        if (static_cast<int>(c) == d.rameDestra) {
            m.rameDestra = indice;
        }
    }

    fissi.clear();
    singolari.clear();
    for (const auto &r : d.righe) {
        fissi.push_back(r.y);
        if (r.singolare) {
            singolari.push_back(r.y);
        }
    }
    m.y = GrigliaGraduata(fissi, singolari, f);
    for (std::size_t r = 0; r < d.righe.size(); ++r) {
        const auto posizione = std::find(m.y.begin(), m.y.end(), d.righe[r].y);
        const int indice = static_cast<int>(posizione - m.y.begin());
        if (static_cast<int>(r) == d.rameSotto) {
            m.rameSotto = indice;
        }
        if (static_cast<int>(r) == d.rameSopra) {
            m.rameSopra = indice;
        }
    }
    return m;
}

} // namespace morvessa::campo
