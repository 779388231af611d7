#include "campo_equipotenziali.hpp"

#include "campo_soluzione.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <utility>

namespace morvessa::campo {

namespace {

// A drawing needs the lines to a fraction of a pixel, not the figures' 0.01 %: one mesh about
// as fine as the solver's third.
constexpr double KappaDisegno = 0.45;
// Each element is traced on a lattice of Suddivisioni x Suddivisioni cells, two triangles each,
// so that the lines follow the element's quadratic potential and not only its nodes.
constexpr int Suddivisioni = 4;
// How far beyond the copper and the mask the lines go, in units of h: past what any drawing of
// the section shows (2 h each side, under 1.8 h above the copper).
constexpr double Oltre = 4;
// Points closer than this to the line through their neighbours are left out, as a fraction of
// the width a drawing shows: a tenth of a pixel on a drawing 2000 px wide.
constexpr double Tolleranza = 5e-5;

// Where column line i crosses height y: vertical outside the copper layer, straight across it.
double XColonna(const Maglia &m, std::size_t i, double y) {
    const double b = m.basso[i];
    const double a = m.alto[i];
    if (m.y1 <= m.y0 || a == b) {
        return b;
    }
    return b + (a - b) * std::clamp((y - m.y0) / (m.y1 - m.y0), 0.0, 1.0);
}

bool DiRame(const Maglia &m, int i, int j) {
    return m.rameSopra > m.rameSotto && i >= m.rameSinistra && i < m.rameDestra &&
           j >= m.rameSotto && j < m.rameSopra;
}

// The element's biquadratic potential at (s, r) of [-1, 1]^2.
double NelElemento(const Potenziale &p, int i, int j, double s, double r) {
    const auto NI = static_cast<std::size_t>(p.maglia.NodiX());
    double v = 0;
    for (int c = 0; c < 3; ++c) {
        for (int a = 0; a < 3; ++a) {
            const auto n =
                static_cast<std::size_t>(2 * j + c) * NI + static_cast<std::size_t>(2 * i + a);
            v += Forma(a, s) * Forma(c, r) * p.valori[n];
        }
    }
    return v;
}

struct Nodo {
    double x, y, v;
};

// The half domain's lines at one level on the lattice (nP x nQ points): each triangle the level
// crosses gives a segment between two of its edges, and segments meeting on an edge are joined.
std::vector<std::vector<std::pair<double, double>>> Traccia(const std::vector<Nodo> &nodi,
                                                            const std::vector<bool> &celle, int nP,
                                                            int nQ, double livello) {
    const auto Indice = [nP](int P, int Q) {
        return static_cast<std::size_t>(Q) * static_cast<std::size_t>(nP) +
               static_cast<std::size_t>(P);
    };
    std::unordered_map<std::uint64_t, int> perLato;
    std::vector<std::pair<double, double>> punti;
    std::vector<std::array<int, 2>> vicini;
    const auto Punto = [&](std::size_t a, std::size_t b) {
        const auto chiave = (static_cast<std::uint64_t>(std::min(a, b)) << 32) | std::max(a, b);
        const auto [dove, nuovo] = perLato.try_emplace(chiave, static_cast<int>(punti.size()));
        if (nuovo) {
            const Nodo &na = nodi[a];
            const Nodo &nb = nodi[b];
            const double f = (livello - na.v) / (nb.v - na.v);
            punti.emplace_back(na.x + f * (nb.x - na.x), na.y + f * (nb.y - na.y));
            vicini.push_back({-1, -1});
        }
        return dove->second;
    };
    // Each point lies on one edge, which at most two triangles share.
    const auto Unisci = [&](int a, int b) {
        auto &va = vicini[static_cast<std::size_t>(a)];
        (va[0] < 0 ? va[0] : va[1]) = b;
        auto &vb = vicini[static_cast<std::size_t>(b)];
        (vb[0] < 0 ? vb[0] : vb[1]) = a;
    };
    for (int Q = 0; Q + 1 < nQ; ++Q) {
        for (int P = 0; P + 1 < nP; ++P) {
            if (!celle[static_cast<std::size_t>(Q) * static_cast<std::size_t>(nP - 1) +
                       static_cast<std::size_t>(P)]) {
                continue;
            }
            const std::size_t a = Indice(P, Q), b = Indice(P + 1, Q), c = Indice(P + 1, Q + 1),
                              d = Indice(P, Q + 1);
            for (const auto &t : {std::array{a, b, c}, std::array{a, c, d}}) {
                std::array<int, 2> estremi{};
                int trovati = 0;
                for (std::size_t k = 0; k < 3; ++k) {
                    const std::size_t u = t[k];
                    const std::size_t w = t[(k + 1) % 3];
                    if ((nodi[u].v > livello) != (nodi[w].v > livello)) {
                        estremi[static_cast<std::size_t>(trovati++)] = Punto(u, w);
                    }
                }
                if (trovati == 2) {
                    Unisci(estremi[0], estremi[1]);
                }
            }
        }
    }
    // Walk the chains: first those that end (at the lattice's edge), then the closed ones.
    std::vector<bool> presi(punti.size(), false);
    std::vector<std::vector<std::pair<double, double>>> linee;
    const auto Cammina = [&](int da) {
        std::vector<std::pair<double, double>> linea;
        int prima = -1;
        for (int q = da; q >= 0 && !presi[static_cast<std::size_t>(q)];) {
            presi[static_cast<std::size_t>(q)] = true;
            linea.push_back(punti[static_cast<std::size_t>(q)]);
            const auto &v = vicini[static_cast<std::size_t>(q)];
            const int dopo = v[0] != prima ? v[0] : v[1];
            prima = q;
            q = dopo;
        }
        // A closed chain comes back to its start.
        if (linea.size() > 2 && (vicini[static_cast<std::size_t>(prima)][0] == da ||
                                 vicini[static_cast<std::size_t>(prima)][1] == da)) {
            linea.push_back(linea.front());
        }
        if (linea.size() >= 2) {
            linee.push_back(std::move(linea));
        }
    };
    for (std::size_t q = 0; q < punti.size(); ++q) {
        if (!presi[q] && vicini[q][1] < 0) {
            Cammina(static_cast<int>(q));
        }
    }
    for (std::size_t q = 0; q < punti.size(); ++q) {
        if (!presi[q]) {
            Cammina(static_cast<int>(q));
        }
    }
    return linee;
}

// Douglas-Peucker: the points that keep the line within tolleranza of the one through all.
void Semplifica(const std::vector<std::pair<double, double>> &linea, std::size_t a, std::size_t b,
                double tolleranza, std::vector<bool> &tenuti) {
    if (b <= a + 1) {
        return;
    }
    const auto [xa, ya] = linea[a];
    const auto [xb, yb] = linea[b];
    const double lunghezza = std::hypot(xb - xa, yb - ya);
    double massima = -1;
    std::size_t dove = a;
    for (std::size_t k = a + 1; k < b; ++k) {
        const auto [x, y] = linea[k];
        const double d = lunghezza > 0
                             ? std::abs((xb - xa) * (ya - y) - (xa - x) * (yb - ya)) / lunghezza
                             : std::hypot(x - xa, y - ya);
        if (d > massima) {
            massima = d;
            dove = k;
        }
    }
    if (massima > tolleranza) {
        tenuti[dove] = true;
        Semplifica(linea, a, dove, tolleranza, tenuti);
        Semplifica(linea, dove, b, tolleranza, tenuti);
    }
}

} // namespace

Potenziale RisolviPotenziale(const Sezione &sezione, const Finezza &finezza) {
    Potenziale p;
    p.dominio = CostruisciDominio(sezione);
    p.maglia = CostruisciMaglia(p.dominio, finezza);
    p.h = sezione.h;
    p.dispari = sezione.coppia;
    RisolviMaglia(p.dominio, p.maglia, p.dispari, &p.valori);
    return p;
}

double ValoreIn(const Potenziale &p, double x, double y) {
    const Maglia &m = p.maglia;
    double X = x / p.h;
    double Y = y / p.h;
    const double segno = X < 0 && p.dispari ? -1.0 : 1.0;
    X = std::abs(X);
    if (p.dominio.sopraSimmetria && Y > 1) {
        Y = 2 - Y;
    }
    if (!(Y >= m.y.front() && Y <= m.y.back())) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    const int nx = m.ElementiX();
    const int ny = m.ElementiY();
    const auto riga = std::upper_bound(m.y.begin(), m.y.end(), Y) - m.y.begin() - 1;
    const int j = std::clamp(static_cast<int>(riga), 0, ny - 1);
    int i = 0;
    while (i + 1 < nx && XColonna(m, static_cast<std::size_t>(i + 1), Y) <= X) {
        ++i;
    }
    const double xa = XColonna(m, static_cast<std::size_t>(i), Y);
    const double xb = XColonna(m, static_cast<std::size_t>(i + 1), Y);
    if (X > xb) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (DiRame(m, i, j)) {
        return segno;
    }
    const auto ju = static_cast<std::size_t>(j);
    const double r = 2 * (Y - m.y[ju]) / (m.y[ju + 1] - m.y[ju]) - 1;
    const double s = 2 * (X - xa) / (xb - xa) - 1;
    return segno * NelElemento(p, i, j, s, r);
}

std::vector<Equipotenziale> Equipotenziali(const Sezione &sezione,
                                           std::span<const double> livelli) {
    std::vector<Equipotenziale> uscita;
    if (Controlla(sezione) != EsitoCampo::Ok) {
        return uscita;
    }
    const Potenziale p = RisolviPotenziale(sezione, Finezza{KappaDisegno});
    const Maglia &m = p.maglia;
    const Dominio &d = p.dominio;
    // The elements a drawing shows: the mesh's columns and rows are a tensor product, so they
    // are the first nI columns and nJ rows.
    const double xMassimo = d.xb1 + d.m + Oltre;
    const double yMassimo = d.sopraSimmetria ? m.y.back() : d.y1 + d.m + Oltre;
    int nI = 0;
    while (nI < m.ElementiX() && std::min(m.basso[static_cast<std::size_t>(nI)],
                                          m.alto[static_cast<std::size_t>(nI)]) < xMassimo) {
        ++nI;
    }
    int nJ = 0;
    while (nJ < m.ElementiY() && m.y[static_cast<std::size_t>(nJ)] < yMassimo) {
        ++nJ;
    }
    constexpr int n = Suddivisioni;
    const int nP = n * nI + 1;
    const int nQ = n * nJ + 1;
    std::vector<Nodo> nodi(static_cast<std::size_t>(nP) * static_cast<std::size_t>(nQ));
    std::vector<bool> celle(static_cast<std::size_t>(nP - 1) * static_cast<std::size_t>(nQ - 1));
    for (int Q = 0; Q < nQ; ++Q) {
        const int j = std::min(Q / n, nJ - 1);
        const double r = -1 + 2.0 * (Q - n * j) / n;
        const auto ju = static_cast<std::size_t>(j);
        const double y = m.y[ju] + (r + 1) / 2 * (m.y[ju + 1] - m.y[ju]);
        for (int P = 0; P < nP; ++P) {
            const int i = std::min(P / n, nI - 1);
            const double s = -1 + 2.0 * (P - n * i) / n;
            const double xa = XColonna(m, static_cast<std::size_t>(i), y);
            const double xb = XColonna(m, static_cast<std::size_t>(i + 1), y);
            const double v = DiRame(m, i, j) ? 1.0 : NelElemento(p, i, j, s, r);
            nodi[static_cast<std::size_t>(Q) * static_cast<std::size_t>(nP) +
                 static_cast<std::size_t>(P)] = {xa + (s + 1) / 2 * (xb - xa), y, v};
            if (P + 1 < nP && Q + 1 < nQ) {
                celle[static_cast<std::size_t>(Q) * static_cast<std::size_t>(nP - 1) +
                      static_cast<std::size_t>(P)] = !DiRame(m, P / n, Q / n);
            }
        }
    }
    for (const double livello : livelli) {
        for (const auto &intera : Traccia(nodi, celle, nP, nQ, livello)) {
            std::vector<bool> tenuti(intera.size(), false);
            tenuti.front() = tenuti.back() = true;
            Semplifica(intera, 0, intera.size() - 1, Tolleranza * 2 * (d.xb1 + d.m + 2), tenuti);
            std::vector<std::pair<double, double>> linea;
            for (std::size_t k = 0; k < intera.size(); ++k) {
                if (tenuti[k]) {
                    linea.push_back(intera[k]);
                }
            }
            // The half as solved, then its mirror images.
            for (const double sx : {1.0, -1.0}) {
                for (const bool sopra : {false, true}) {
                    if (sopra && !d.sopraSimmetria) {
                        continue;
                    }
                    Equipotenziale e;
                    e.livello = livello;
                    e.punti.reserve(2 * linea.size());
                    for (const auto &[x, y] : linea) {
                        e.punti.push_back(sx * x * p.h);
                        e.punti.push_back((sopra ? 2 - y : y) * p.h);
                    }
                    uscita.push_back(std::move(e));
                }
            }
        }
    }
    return uscita;
}

} // namespace morvessa::campo
