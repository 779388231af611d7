#include "campo_geometria.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace morvessa::campo {

namespace {

// How far the open boundary lies, in units of the section's size: the potential of the strip
// and its image falls as a dipole's, so the truncation moves C by about its square's inverse.
constexpr double DistanzaAperta = 2000;
// Between two planes the field falls as exp(-pi x / 2h): 12 h beyond the copper it is gone.
constexpr double DistanzaStripline = 12;

void AggiungiRiga(std::vector<Riga> &righe, double y, bool singolare) {
    for (auto &riga : righe) {
        if (std::abs(riga.y - y) <= 1e-12 * std::max(1.0, std::abs(y))) {
            riga.singolare = riga.singolare || singolare;
            return;
        }
    }
    righe.push_back({y, singolare});
}

int RigaPiuVicina(const std::vector<Riga> &righe, double y) {
    int migliore = 0;
    for (int j = 1; j < static_cast<int>(righe.size()); ++j) {
        if (std::abs(righe[static_cast<std::size_t>(j)].y - y) <
            std::abs(righe[static_cast<std::size_t>(migliore)].y - y)) {
            migliore = j;
        }
    }
    return migliore;
}

double Frazione(const Dominio &d, double y) {
    if (d.y1 <= d.y0) {
        return 0;
    }
    return std::clamp((y - d.y0) / (d.y1 - d.y0), 0.0, 1.0);
}

} // namespace

Dominio CostruisciDominio(const Sezione &sezione) {
    Dominio d;
    const double h = sezione.h;
    const double w = sezione.w / h;
    const double t = sezione.t / h;
    const double m = sezione.geometria == Geometria::Microstriscia ? sezione.maschera / h : 0;
    // How far each flank leans in from bottom to top.
    const double rientro = sezione.incisione > 0 ? t / sezione.incisione : 0;
    d.geometria = sezione.geometria;
    d.coppia = sezione.coppia;
    d.m = m;
    if (sezione.coppia) {
        d.xb0 = sezione.s / h / 2;
        d.xt0 = d.xb0 + rientro;
        d.xb1 = d.xb0 + w;
    } else {
        d.xb0 = 0;
        d.xt0 = 0;
        d.xb1 = w / 2;
    }
    d.xt1 = d.xb1 - rientro;
    if (sezione.geometria == Geometria::Microstriscia) {
        d.y0 = 1;
        d.y1 = 1 + t;
    } else {
        d.y0 = 1 - t / 2;
        d.y1 = 1 + t / 2;
    }
    d.fessuraPiena = sezione.coppia && m > 0 && d.xb0 - m <= 0;

    // Columns, left to right: at most five, gathered in place and copied once (GCC 14 takes
    // a run of push_back here for an overflow, a false alarm that -Werror would make fatal).
    std::array<Colonna, 5> colonne{};
    std::size_t n = 0;
    colonne[n++] = {0, 0, false};
    if (sezione.coppia) {
        if (m > 0 && !d.fessuraPiena) {
            colonne[n++] = {d.xb0 - m, d.xt0 - m, false};
        }
        d.rameSinistra = static_cast<int>(n);
        colonne[n++] = {d.xb0, d.xt0, true};
    }
    d.rameDestra = static_cast<int>(n);
    colonne[n++] = {d.xb1, d.xt1, true};
    if (m > 0) {
        colonne[n++] = {d.xb1 + m, d.xt1 + m, false};
    }
    d.colonne.assign(colonne.begin(), colonne.begin() + static_cast<std::ptrdiff_t>(n));
    const double bordo = d.colonne.back().basso;

    // Rows, bottom to top.
    std::vector<Riga> righe;
    AggiungiRiga(righe, 0, false);
    double alto;
    if (sezione.geometria == Geometria::Microstriscia) {
        AggiungiRiga(righe, 1, true);
        if (t > 0) {
            AggiungiRiga(righe, 1 + t, true);
        }
        if (m > 0) {
            AggiungiRiga(righe, 1 + m, false);
            AggiungiRiga(righe, 1 + t + m, false);
        }
        alto = DistanzaAperta * std::max(1.0, 2 * bordo);
        d.colonne.push_back({alto, alto, false});
        AggiungiRiga(righe, alto, false);
        d.eps[Scheda] = sezione.er;
        d.eps[Maschera] = m > 0 ? sezione.erMaschera : 1;
    } else {
        // Rectangular copper is symmetric about y = h as well: half the height serves.
        d.sopraSimmetria = sezione.incisione == 0;
        AggiungiRiga(righe, d.y0, true);
        if (d.sopraSimmetria) {
            AggiungiRiga(righe, 1, false);
        } else {
            AggiungiRiga(righe, d.y1, true);
            AggiungiRiga(righe, 2, false);
        }
        alto = bordo + DistanzaStripline;
        d.colonne.push_back({alto, alto, false});
        d.eps[Aria] = sezione.er;
        d.eps[Scheda] = sezione.er;
        d.eps[Maschera] = sezione.er;
    }
    std::sort(righe.begin(), righe.end(), [](const Riga &a, const Riga &b) { return a.y < b.y; });
    d.righe = righe;
    d.rameSotto = RigaPiuVicina(righe, d.y0);
    d.rameSopra = t > 0 ? RigaPiuVicina(righe, d.sopraSimmetria ? 1.0 : d.y1) : d.rameSotto;
    d.fattore = (sezione.coppia ? 1.0 : 2.0) * (d.sopraSimmetria ? 2.0 : 1.0);
    return d;
}

Materiale MaterialeIn(const Dominio &d, double x, double y) {
    if (d.geometria == Geometria::Stripline) {
        return Scheda;
    }
    if (y < 1) {
        return Scheda;
    }
    if (d.m > 0) {
        if (y < 1 + d.m) {
            return Maschera;
        }
        if (y < d.y1 + d.m) {
            const double f = Frazione(d, y);
            const double sinistra = d.xb0 + (d.xt0 - d.xb0) * f - d.m;
            const double destra = d.xb1 + (d.xt1 - d.xb1) * f + d.m;
            const bool senzaSinistra = !d.coppia || d.fessuraPiena;
            if ((senzaSinistra || x > sinistra) && x < destra) {
                return Maschera;
            }
        }
    }
    return Aria;
}

} // namespace morvessa::campo
