/*
 * Finds a strip's capacitance by minimising the field energy over nine-node elements, with the
 * copper at 1 V. Soluzione does the work behind both entry points: it classifies the lattice
 * nodes, numbers the free ones by nested dissection, builds and condenses each element's matrix,
 * then factorises and solves, first as if all were air and then with the dielectrics. The
 * capacitance is the energy sum of the solved potential. The numbering matters beyond speed: when
 * the nodes on x = 0 come last, the odd mode is read from the leading block of the even mode's
 * factors, with no second factorisation.
 */
#include "campo_soluzione.hpp"

#include <Eigen/SparseCholesky>
#include <Eigen/SparseCore>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace morvessa::campo {

namespace {

using Matrice9 = std::array<double, 81>;

// The one-dimensional quadratic element on [-1, 1]: stiffness and mass of its three shape
// functions (nodes -1, 0, 1).
constexpr double Rigidezza1[3][3] = {
    {7.0 / 6, -8.0 / 6, 1.0 / 6}, {-8.0 / 6, 16.0 / 6, -8.0 / 6}, {1.0 / 6, -8.0 / 6, 7.0 / 6}};
// Each row sums to the integral of its shape function, 1/3, 4/3 and 1/3, together the length 2 of
// the interval. The rows of Rigidezza1 sum to 0, so a constant potential has no energy.
constexpr double Massa1[3][3] = {{4.0 / 15, 2.0 / 15, -1.0 / 15},
                                 {2.0 / 15, 16.0 / 15, 2.0 / 15},
                                 {-1.0 / 15, 2.0 / 15, 4.0 / 15}};

// Slopes of the functions in Forma, in the same node order; the two must change together. They sum
// to 0 at every s, as the shape functions sum to 1.
double Derivata(int a, double s) {
    switch (a) {
    case 0:
        return s - 0.5;
    case 1:
        return -2 * s;
    default:
        return s + 0.5;
    }
}

// Local node (a, c) is number 3 c + a: a along x, c along y.
Matrice9 Rettangolo(double hx, double hy) {
    // Closed form of the integral as products of one-dimensional matrices. The half lengths of the
    // map leave only the side ratio: an element 2 wide and 1 high has rx = 0.5 and ry = 2,
    // whatever the unit.
    Matrice9 k{};
    const double rx = hy / hx;
    const double ry = hx / hy;
    for (int c = 0; c < 3; ++c) {
        for (int a = 0; a < 3; ++a) {
            for (int d = 0; d < 3; ++d) {
                for (int b = 0; b < 3; ++b) {
                    k[static_cast<std::size_t>((3 * c + a) * 9 + 3 * d + b)] =
                        rx * Rigidezza1[a][b] * Massa1[c][d] + ry * Massa1[a][b] * Rigidezza1[c][d];
                }
            }
        }
    }
    return k;
}

// A general quadrilateral (a trapezoid's flank) on its bilinear map, by 3 x 3 Gauss points.
Matrice9 Quadrilatero(const std::array<double, 4> &x, const std::array<double, 4> &y) {
    // Corners in the order (-1,-1), (1,-1), (1,1), (-1,1).
    constexpr double g = 0.7745966692414834;
    // Three Gauss points integrate up to degree 5 in each direction. The integrand reaches degree
    // 4 on a parallelogram, so it is exact there; on other shapes the division by a varying jac
    // makes it an approximation.
    constexpr std::array<double, 3> punti = {-g, 0, g};
    constexpr std::array<double, 3> pesi = {5.0 / 9, 8.0 / 9, 5.0 / 9};
    Matrice9 k{};
    for (std::size_t p = 0; p < 3; ++p) {
        for (std::size_t q = 0; q < 3; ++q) {
            const double s = punti[p];
            const double r = punti[q];
            const double dxds = ((x[1] - x[0]) * (1 - r) + (x[2] - x[3]) * (1 + r)) / 4;
            const double dxdr = ((x[3] - x[0]) * (1 - s) + (x[2] - x[1]) * (1 + s)) / 4;
            const double dyds = ((y[1] - y[0]) * (1 - r) + (y[2] - y[3]) * (1 + r)) / 4;
            const double dydr = ((y[3] - y[0]) * (1 - s) + (y[2] - y[1]) * (1 + s)) / 4;
            // Positive when the corners run counterclockwise, as listed above. It divides the
            // gradients below, so an element folded or flattened to no area would break them.
            const double jac = dxds * dydr - dxdr * dyds;
            std::array<double, 9> gx{};
            std::array<double, 9> gy{};
            for (int c = 0; c < 3; ++c) {
                for (int a = 0; a < 3; ++a) {
                    const double ns = Derivata(a, s) * Forma(c, r);
                    const double nr = Forma(a, s) * Derivata(c, r);
                    const auto i = static_cast<std::size_t>(3 * c + a);
                    // The inverse of the map's Jacobian turns slopes in s and r into slopes in x
                    // and y.
                    gx[i] = (dydr * ns - dyds * nr) / jac;
                    gy[i] = (-dxdr * ns + dxds * nr) / jac;
                }
            }
            const double peso = pesi[p] * pesi[q] * jac;
            for (std::size_t i = 0; i < 9; ++i) {
                for (std::size_t j = 0; j < 9; ++j) {
                    k[i * 9 + j] += peso * (gx[i] * gx[j] + gy[i] * gy[j]);
                }
            }
        }
    }
    return k;
}

// The element's centre node belongs to it alone: it is eliminated within the element (static
// condensation), which leaves the energy of every boundary potential unchanged and the sparse
// system a quarter smaller.
constexpr std::size_t Centro = 4;

// Subtracts from each pair of boundary nodes what passes through the centre. The centre's row and
// column are skipped in the loop because every step still reads them unchanged.
void Condensa(Matrice9 &k) {
    const double kcc = k[Centro * 9 + Centro];
    for (std::size_t p = 0; p < 9; ++p) {
        for (std::size_t q = 0; q < 9; ++q) {
            if (p != Centro && q != Centro) {
                k[p * 9 + q] -= k[p * 9 + Centro] * k[Centro * 9 + q] / kcc;
            }
        }
    }
    // With these cleared, assembly and energy can run over all nine nodes: the centre adds
    // nothing, whatever value it is given.
    for (std::size_t p = 0; p < 9; ++p) {
        k[p * 9 + Centro] = 0;
        k[Centro * 9 + p] = 0;
    }
}

// What a node of the lattice is.
constexpr int Rame = -1;    // on the copper, at 1 V
// The marks are all negative, so that a state of 0 or more is the number of an unknown.
constexpr int Zero = -2;    // at 0 V
constexpr int Vuoto = -3;   // inside the copper: no element uses it
constexpr int Interno = -4; // an element's centre, condensed away

// Nested dissection of the lattice: each block is cut in two by a line of element edges, the
// halves are numbered first and the line last, so that the factorisation fills in little.
// Lines of even index separate elements; only those serve as cuts.
void Dissezione(int i0, int i1, int j0, int j1, std::vector<std::pair<int, int>> &ordine) {
    const int larghezza = i1 - i0 + 1;
    const int altezza = j1 - j0 + 1;
    if (larghezza <= 0 || altezza <= 0) {
        return;
    }
    // Small blocks gain nothing from more cuts and are numbered row by row. The bounds i0 ... i1
    // and j0 ... j1 are inclusive.
    if (larghezza * altezza <= 64 || (larghezza < 5 && altezza < 5)) {
        for (int j = j0; j <= j1; ++j) {
            for (int i = i0; i <= i1; ++i) {
                ordine.emplace_back(i, j);
            }
        }
        return;
    }
    // The cut goes across the longer side, which keeps the separating line short and the fill with
    // it.
    if (larghezza >= altezza && larghezza >= 5) {
        // The middle is rounded down to an even line: for 1 ... 21 it is 11, then 10, leaving 1
        // ... 9 and 11 ... 21. No element has nodes in both halves, so they couple only through
        // the line.
        int m = (i0 + i1) / 2;
        m -= m % 2;
        if (m <= i0) {
            m += 2;
        }
        Dissezione(i0, m - 1, j0, j1, ordine);
        Dissezione(m + 1, i1, j0, j1, ordine);
        for (int j = j0; j <= j1; ++j) {
            ordine.emplace_back(m, j);
        }
    } else {
        int m = (j0 + j1) / 2;
        m -= m % 2;
        if (m <= j0) {
            m += 2;
        }
        Dissezione(i0, i1, j0, m - 1, ordine);
        Dissezione(i0, i1, m + 1, j1, ordine);
        for (int i = i0; i <= i1; ++i) {
            ordine.emplace_back(i, m);
        }
    }
}

// One mesh solved; with dispari (and x = 0 a symmetry plane), the odd mode as well.
Capacita Soluzione(const Dominio &d, const Maglia &m, bool sinistraZero,
                   std::vector<double> *potenziale, Capacita *dispari) {
    const int nx = m.ElementiX();
    const int ny = m.ElementiY();
    const int NI = m.NodiX();
    const int NJ = m.NodiY();
    const auto nodi = static_cast<std::size_t>(NI) * static_cast<std::size_t>(NJ);
    auto indice = [NI](int I, int J) {
        return static_cast<std::size_t>(J) * static_cast<std::size_t>(NI) +
               static_cast<std::size_t>(I);
    };
    // Copper of no thickness has equal bottom and top rows: it removes no element and is just a
    // line of nodes at 1 V.
    const bool spesso = m.rameSopra > m.rameSotto;
    auto elementoDiRame = [&](int i, int j) {
        return spesso && i >= m.rameSinistra && i < m.rameDestra && j >= m.rameSotto &&
               j < m.rameSopra;
    };

    // Classify the nodes, then number the free ones.
    std::vector<int> stato(nodi, Vuoto);
    // Only elements outside the copper mark their nodes, so those strictly inside thick copper
    // stay Vuoto, while those on its surface are reached from a neighbour.
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
            if (elementoDiRame(i, j)) {
                continue;
            }
            for (int c = 0; c < 3; ++c) {
                for (int a = 0; a < 3; ++a) {
                    stato[indice(2 * i + a, 2 * j + c)] = 0;
                }
            }
        }
    }
    // The lattice's outer lines are all fixed or natural boundaries: the dissection starts
    // inside them and takes them last.
    std::vector<std::pair<int, int>> ordine;
    ordine.reserve(nodi);
    Dissezione(1, NI - 2, 1, NJ - 2, ordine);
    for (int I = 0; I < NI; ++I) {
        ordine.emplace_back(I, 0);
        ordine.emplace_back(I, NJ - 1);
    }
    // The corners were entered with the rows above. Entering a free one again would give it a
    // second number and leave the first as an unknown with no equation.
    for (int J = 1; J < NJ - 1; ++J) {
        ordine.emplace_back(0, J);
        ordine.emplace_back(NI - 1, J);
    }
    int liberi = 0;
    for (const auto &[I, J] : ordine) {
        int &s = stato[indice(I, J)];
        if (s == Vuoto) {
            continue;
        }
        const bool suRame = I >= 2 * m.rameSinistra && I <= 2 * m.rameDestra &&
                            J >= 2 * m.rameSotto && J <= 2 * m.rameSopra;
        if (suRame) {
            s = Rame;
        } else if (I % 2 == 1 && J % 2 == 1) {
            s = Interno;
        } else if (J == 0 || I == NI - 1 || (J == NJ - 1 && !d.sopraSimmetria) ||
                   (I == 0 && sinistraZero)) {
            // Grounded are the bottom, the far right, the top unless it is a symmetry plane, and x
            // = 0 on request. A side left free needs no term: zero normal slope is the natural
            // condition of the energy.
            s = Zero;
        } else {
            // Numbers follow the order of the dissection, which the factorisation below keeps.
            s = liberi++;
        }
    }
    // The odd mode's unknowns: all but those on x = 0, which must come last for its system to
    // be the leading block of this one.
    int primi = liberi;
    int primoSinistro = liberi;
    for (int J = 0; J < NJ; ++J) {
        const int s = stato[indice(0, J)];
        if (s >= 0) {
            --primi;
            primoSinistro = std::min(primoSinistro, s);
        }
    }
    // The x = 0 nodes are the last numbers only if the smallest of them equals the count of the
    // others. A free top line breaks this, since its left corner is numbered before the rest of
    // that line; the odd mode then gets its own solve.
    if (dispari != nullptr && primoSinistro != primi) {
        *dispari = Soluzione(d, m, true, nullptr, nullptr);
        // Switches off every odd-mode branch below, as the result is already written.
        dispari = nullptr;
    }

    // The elements' own matrices, kept for the energy.
    const auto elementi = static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny);
    std::vector<Matrice9> matrici(elementi);
    // An entry left at 0 marks a copper element, which the energy sum skips.
    std::vector<double> permittivita(elementi, 0);
    std::vector<std::array<int, 9>> nodiElemento(elementi);
    // Each centre's row before condensation, from which its potential comes back.
    std::vector<std::array<double, 9>> righeCentro(potenziale != nullptr ? elementi : 0);
    std::vector<Eigen::Triplet<double>> terne;
    std::vector<Eigen::Triplet<double>> terneAria;
    // The lower triangle of a nine by nine matrix has 45 entries, the most an element can add.
    terne.reserve(elementi * 45);
    terneAria.reserve(elementi * 45);
    Eigen::VectorXd termine = Eigen::VectorXd::Zero(liberi);
    Eigen::VectorXd termineAria = Eigen::VectorXd::Zero(liberi);
    bool omogeneo = true;
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
            const auto e = static_cast<std::size_t>(j) * static_cast<std::size_t>(nx) +
                           static_cast<std::size_t>(i);
            if (elementoDiRame(i, j)) {
                continue;
            }
            const std::array<double, 4> x = {m.NodoX(2 * i, 2 * j), m.NodoX(2 * i + 2, 2 * j),
                                             m.NodoX(2 * i + 2, 2 * j + 2),
                                             m.NodoX(2 * i, 2 * j + 2)};
            const std::array<double, 4> y = {
                m.y[static_cast<std::size_t>(j)], m.y[static_cast<std::size_t>(j)],
                m.y[static_cast<std::size_t>(j + 1)], m.y[static_cast<std::size_t>(j + 1)]};
            // Exact comparison is enough: outside the copper layer NodoX computes both ends of a
            // side alike, and a slanted side differs.
            matrici[e] = (x[0] == x[3] && x[1] == x[2]) ? Rettangolo(x[1] - x[0], y[2] - y[0])
                                                        : Quadrilatero(x, y);
            // Must come before Condensa, which clears this row.
            if (potenziale != nullptr) {
                for (std::size_t p = 0; p < 9; ++p) {
                    righeCentro[e][p] = matrici[e][Centro * 9 + p];
                }
            }
            // Condensed without the permittivity: it is constant in the element and only scales
            // the result, so one matrix serves both the air and the dielectric system.
            Condensa(matrici[e]);
            const double eps =
                d.eps[MaterialeIn(d, (x[0] + x[1] + x[2] + x[3]) / 4, (y[0] + y[2]) / 2)];
            permittivita[e] = eps;
            // If this holds throughout, the permittivity is a common factor that leaves the
            // potential unchanged, and the second solve is not needed.
            omogeneo = omogeneo && eps == d.eps[Aria];
            for (int c = 0; c < 3; ++c) {
                for (int a = 0; a < 3; ++a) {
                    nodiElemento[e][static_cast<std::size_t>(3 * c + a)] =
                        stato[indice(2 * i + a, 2 * j + c)];
                }
            }
            const auto &k = matrici[e];
            const auto &n = nodiElemento[e];
            for (std::size_t p = 0; p < 9; ++p) {
                if (n[p] < 0) {
                    continue;
                }
                for (std::size_t q = 0; q < 9; ++q) {
                    const double valore = k[p * 9 + q];
                    // Only the lower triangle is stored, the half that the factorisation is told
                    // to read.
                    if (n[q] >= 0 && n[q] <= n[p]) {
                        terne.emplace_back(n[p], n[q], eps * valore);
                        terneAria.emplace_back(n[p], n[q], valore);
                    } else if (n[q] == Rame) {
                        // A copper node's potential is known to be 1, so its coefficient moves to
                        // the right-hand side with its sign changed. Nodes at 0 V contribute
                        // nothing.
                        termine[n[p]] -= eps * valore;
                        termineAria[n[p]] -= valore;
                    }
                }
            }
        }
    }

    Eigen::SparseMatrix<double> rigidezza(liberi, liberi);
    // NaturalOrdering keeps the numbering as given. A reordering here would discard the dissection
    // and move the x = 0 unknowns from the end, on which soloPrimi relies.
    Eigen::SimplicialLDLT<Eigen::SparseMatrix<double>, Eigen::Lower, Eigen::NaturalOrdering<int>>
        fattorizzazione;
    // Unknowns from limite on are at 0 V (the odd mode's x = 0).
    auto energia = [&](const Eigen::VectorXd &u, bool aria, int limite) {
        // Sums v K v over the elements, twice the stored energy; at 1 V that is the capacitance,
        // before d.fattore. With aria the permittivity counts as 1 and the caller multiplies by
        // d.eps[Aria].
        double somma = 0;
        for (std::size_t e = 0; e < elementi; ++e) {
            if (permittivita[e] == 0) {
                continue;
            }
            std::array<double, 9> v{};
            for (std::size_t p = 0; p < 9; ++p) {
                const int n = nodiElemento[e][p];
                // The test against limite comes before u is read: the odd mode's vector has only
                // that many entries.
                v[p] = n >= 0 ? (n < limite ? u[n] : 0.0) : (n == Rame ? 1.0 : 0.0);
            }
            double parziale = 0;
            for (std::size_t p = 0; p < 9; ++p) {
                double riga = 0;
                for (std::size_t q = 0; q < 9; ++q) {
                    riga += matrici[e][p * 9 + q] * v[q];
                }
                parziale += v[p] * riga;
            }
            somma += (aria ? 1.0 : permittivita[e]) * parziale;
        }
        return somma;
    };

    // The odd mode's solution from the leading block of the factors, in the steps and the
    // order of the factorisation's own solve.
    auto soloPrimi = [&](const Eigen::VectorXd &b) {
        // As L is lower triangular, the leading block of L D L^T depends only on the leading
        // blocks of L and D, which are thus the odd system's own factors. They are those of the
        // latest factorize, so the right-hand side passed must belong to the same system.
        const auto &tutta = fattorizzazione.matrixL().nestedExpression();
        std::vector<Eigen::Triplet<double>> blocco;
        blocco.reserve(static_cast<std::size_t>(tutta.nonZeros()));
        for (int k = 0; k < primi; ++k) {
            for (Eigen::SparseMatrix<double>::InnerIterator it(tutta, k); it; ++it) {
                if (it.row() < primi) {
                    blocco.emplace_back(static_cast<int>(it.row()), k, it.value());
                }
            }
        }
        Eigen::SparseMatrix<double> l(primi, primi);
        l.setFromTriplets(blocco.begin(), blocco.end());
        Eigen::VectorXd x = b.head(primi);
        // The unit diagonal of L is implied, not stored, hence the Unit forms in both triangular
        // solves.
        l.triangularView<Eigen::UnitLower>().solveInPlace(x);
        x = fattorizzazione.vectorD().head(primi).asDiagonal().inverse() * x;
        l.adjoint().triangularView<Eigen::UnitUpper>().solveInPlace(x);
        return x;
    };

    Capacita risultato;
    risultato.Incognite = liberi;
    if (dispari != nullptr) {
        dispari->Incognite = primi;
    }
    // Entries with the same row and column are added up, which joins the elements at their shared
    // nodes.
    rigidezza.setFromTriplets(terneAria.begin(), terneAria.end());
    fattorizzazione.analyzePattern(rigidezza);
    fattorizzazione.factorize(rigidezza);
    const Eigen::VectorXd uAria = fattorizzazione.solve(termineAria);
    risultato.C0 = d.fattore * energia(uAria, true, liberi) * d.eps[Aria];
    if (dispari != nullptr) {
        // Has to run before the matrix is factorised again with the dielectrics.
        dispari->C0 = d.fattore * energia(soloPrimi(termineAria), true, primi) * d.eps[Aria];
    }
    Eigen::VectorXd u;
    if (omogeneo) {
        risultato.C = risultato.C0;
        if (dispari != nullptr) {
            dispari->C = dispari->C0;
        }
    } else {
        // Both triplet lists were filled at the same positions, so the pattern analysed for air
        // still holds and only the numbers are factorised anew.
        rigidezza.setFromTriplets(terne.begin(), terne.end());
        fattorizzazione.factorize(rigidezza);
        u = fattorizzazione.solve(termine);
        risultato.C = d.fattore * energia(u, false, liberi);
        if (dispari != nullptr) {
            dispari->C = d.fattore * energia(soloPrimi(termine), false, primi);
        }
    }
    if (potenziale != nullptr) {
        const Eigen::VectorXd &soluzione = omogeneo ? uAria : u;
        auto &v = *potenziale;
        v.assign(nodi, 0);
        for (std::size_t n = 0; n < nodi; ++n) {
            const int s = stato[n];
            // Nodes inside the copper share its 1 V. Element centres get 0 for now and their value
            // in the loop below.
            v[n] = s >= 0 ? soluzione[s] : (s == Rame || s == Vuoto ? 1.0 : 0.0);
        }
        // The centre's row of the element's equations, solved for it: sum_p k_cp v_p = 0.
        for (int j = 0; j < ny; ++j) {
            for (int i = 0; i < nx; ++i) {
                const auto e = static_cast<std::size_t>(j) * static_cast<std::size_t>(nx) +
                               static_cast<std::size_t>(i);
                // No centre row was saved for copper elements: it is all zeros and the division
                // would be 0 / 0. Their centre keeps its 1 V.
                if (elementoDiRame(i, j)) {
                    continue;
                }
                double somma = 0;
                for (int c = 0; c < 3; ++c) {
                    for (int a = 0; a < 3; ++a) {
                        const auto p = static_cast<std::size_t>(3 * c + a);
                        if (p != Centro) {
                            somma += righeCentro[e][p] * v[indice(2 * i + a, 2 * j + c)];
                        }
                    }
                }
                v[indice(2 * i + 1, 2 * j + 1)] = -somma / righeCentro[e][Centro];
            }
        }
    }
    // The stripline's one dielectric fills everything: in air it would be eps times less.
    if (d.geometria == Geometria::Stripline) {
        risultato.C0 = risultato.C / d.eps[Aria];
        if (dispari != nullptr) {
            dispari->C0 = dispari->C / d.eps[Aria];
        }
    }
    return risultato;
}

} // namespace

double Forma(int a, double s) {
    switch (a) {
    case 0:
        return s * (s - 1) / 2;
    case 1:
        return 1 - s * s;
    default:
        return s * (s + 1) / 2;
    }
}

// One mode per call: sinistraZero holds x = 0 at 0 V, otherwise it is a natural boundary. A
// non-null potenziale is resized to the whole lattice, node (I, J) at J * NodiX() + I.
Capacita RisolviMaglia(const Dominio &d, const Maglia &m, bool sinistraZero,
                       std::vector<double> *potenziale) {
    return Soluzione(d, m, sinistraZero, potenziale, nullptr);
}

// The even mode is returned, with x = 0 left natural, while the odd one is written through the
// pointer during the same call.
DueModi RisolviModi(const Dominio &d, const Maglia &m) {
    DueModi r;
    r.pari = Soluzione(d, m, false, nullptr, &r.dispari);
    return r;
}

} // namespace morvessa::campo
