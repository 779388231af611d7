// The field solver as the yardstick: the tables' Zc and kv against it over w/h 0.1 ... 10 in
// steps of 0.05 for four boards (CSV on standard output, the summary as '#' lines after it),
// the solver against the exact stripline, and what 35 um of copper and a solder mask do to a
// 50 ohm line on 1.6 mm FR-4.
//   campo_confronto > confronto.csv
#include "campo.hpp"
#include "ellittici.hpp"
#include "linea.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace {

using morvessa::campo::Geometria;
using morvessa::campo::Sezione;

// With cifre negative, the shortest digits that read back as the same double, so 0.15 prints as
// 0.15; otherwise that many decimals, in which form the value has to fit the 64 characters.
// to_chars ignores the locale, so the decimal point can't turn into a comma and split a CSV field.
std::string Numero(double x, int cifre = -1) {
    std::array<char, 64> testo{};
    const auto fine = cifre < 0 ? std::to_chars(testo.data(), testo.data() + testo.size(), x).ptr
                                : std::to_chars(testo.data(), testo.data() + testo.size(), x,
                                                std::chars_format::fixed, cifre)
                                      .ptr;
    return std::string(testo.data(), fine);
}

// False when fputs reports an error. Output is buffered, so a true here doesn't yet mean the text
// has arrived; main's final fflush settles that.
bool Scrivi(const std::string &testo) {
    return std::fputs(testo.c_str(), stdout) >= 0;
}

// Gathers the errors of one quantity over all boards and sums them up in one line of text.
struct Statistica {
    std::vector<double> valori; // |errors| in percent
    // Keeps its sign, unlike valori, so the summary tells whether the tables lie above or below
    // the solver.
    double peggiore = 0;
    std::string dove;

    // Of equal magnitudes the first stays: after 0.4, -0.9 and 0.9 the worst is -0.9, with the
    // case that gave it.
    void Aggiungi(double percento, const std::string &caso) {
        valori.push_back(std::abs(percento));
        if (std::abs(percento) > std::abs(peggiore)) {
            peggiore = percento;
            dove = caso;
        }
    }
    // Sorts a copy, leaving the values in the order they came. Needs at least one value, as the
    // median reads a middle element and the rms divides by n.
    std::string Riassunto() const {
        std::vector<double> ordinati = valori;
        std::sort(ordinati.begin(), ordinati.end());
        const std::size_t n = ordinati.size();
        // An even count takes the mean of the two middle values: the 796 of a full run use
        // elements 397 and 398.
        const double mediana =
            n % 2 == 1 ? ordinati[n / 2] : (ordinati[n / 2 - 1] + ordinati[n / 2]) / 2;
        double quadrati = 0;
        for (const double v : ordinati) {
            quadrati += v * v;
        }
        return "max " + Numero(peggiore, 3) + " % (" + dove + "), median " + Numero(mediana, 3) +
               " %, rms " + Numero(std::sqrt(quadrati / static_cast<double>(n)), 3) + " %, " +
               std::to_string(n) + " boards";
    }
};

// Sets only these fields and leaves the rest of Sezione at its defaults; callers switch to
// stripline, pair or mask afterwards. Lengths share one unit, so with h = 1 the width is w/h
// itself.
Sezione Microstriscia(double w, double h, double er, double t = 0) {
    Sezione s;
    s.w = w;
    s.h = h;
    s.er = er;
    s.t = t;
    return s;
}

// Complains on stderr, so that the CSV on standard output stays free of messages.
bool Risolto(const morvessa::campo::Risultato &r) {
    if (r.esito == morvessa::campo::EsitoCampo::Ok) {
        return true;
    }
    std::fprintf(stderr, "campo_confronto: the solver did not reach its target (outcome %d)\n",
                 static_cast<int>(r.esito));
    return false;
}

// The width, to 1 um, whose Zc is 50 ohm, by bisection (Zc falls as w grows).
double Larghezza50(Sezione s) {
    // The bracket, in the unit of s.h, must contain the answer; a width outside it would make the
    // search close in on one end.
    double basso = 0.5;
    double alto = 6;
    // Each pass halves the 5.5 between the ends, so 16 passes, each a full solution, bring it
    // under 1e-4.
    while (alto - basso > 1e-4) {
        // Changes the function's own copy, so the caller's width stays. A Zc above 50 means the
        // strip is too narrow and raises the lower end; otherwise the upper end comes down.
        s.w = (basso + alto) / 2;
        const auto r = morvessa::campo::Risolvi(s);
        (r.singolo.Zc > 50 ? basso : alto) = s.w;
    }
    return (basso + alto) / 2;
}

} // namespace

// Returns 1 as soon as the tables refuse a width or a checked solution misses its target, and at
// the end if any write failed.
int main() {
    // Once a write fails, the && chain skips the later ones, while the calculations run on to the
    // final check.
    bool scritto = Scrivi("er,w_h,zc_tabelle,zc_campo,errore_zc_pct,kv_tabelle,kv_campo,"
                          "errore_kv_pct,stima_campo_pct\n");
    Statistica zc;
    Statistica kv;
    double tempo = 0;
    int soluzioni = 0;
    for (const double er : {1.0, 2.74, 4.5, 10.2}) {
        for (int i = 0; i <= 198; ++i) {
            // Taken from whole numbers, 10/100 to 1000/100, so that rounding doesn't build up over
            // 199 steps and the last point is exactly 10.
            const double u = (10 + 5 * i) / 100.0;
            const auto tabelle = morvessa::CalcolaLinea(u, er);
            if (!tabelle) {
                std::fprintf(stderr, "campo_confronto: the tables refuse w/h %g\n", u);
                return 1;
            }
            // Only the solver is timed, not the tables or the printing, and on a clock that is
            // never set back.
            const auto inizio = std::chrono::steady_clock::now();
            const auto r = morvessa::campo::Risolvi(Microstriscia(u, 1, er));
            tempo +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
            ++soluzioni;
            if (!Risolto(r)) {
                return 1;
            }
            // Relative to the solver, with sign: 50.5 ohm in the tables against 50 gives +1 %.
            const double ez = 100 * (tabelle->Zc / r.singolo.Zc - 1);
            const double ek = 100 * (tabelle->kv / r.singolo.kv - 1);
            const std::string caso = "w/h " + Numero(u) + " er " + Numero(er);
            zc.Aggiungi(ez, caso);
            kv.Aggiungi(ek, caso);
            std::string riga;
            // Must follow the order of the header's columns. ErroreZc is a fraction and becomes a
            // percentage here.
            for (const double v : {er, u, tabelle->Zc, r.singolo.Zc, ez, tabelle->kv, r.singolo.kv,
                                   ek, 100 * r.singolo.ErroreZc}) {
                riga += Numero(v) + ',';
            }
            riga.back() = '\n';
            scritto = scritto && Scrivi(riga);
        }
    }
    scritto = scritto && Scrivi("# tables' Zc against the field solver: " + zc.Riassunto() + "\n");
    scritto = scritto && Scrivi("# tables' kv against the field solver: " + kv.Riassunto() + "\n");
    scritto = scritto && Scrivi("# mean time per microstrip solution: " +
                                Numero(1e3 * tempo / soluzioni, 1) + " ms\n");

    // The solver against the exact zero-thickness stripline and coupled pair.
    double peggioreStripline = 0;
    // Starts at infinity because the smallest ratio is sought. A scarto of zero gives infinity or
    // NaN, and std::min with the running value first then keeps what it had.
    double peggioreStima = std::numeric_limits<double>::infinity();
    for (const double u : {0.01, 0.03, 0.1, 0.3, 1.0, 3.0, 10.0, 30.0, 100.0}) {
        // The strip lies h = 1 from each plane, so the exact formula gets a plane spacing of 2.
        Sezione s = Microstriscia(u, 1, 2.2);
        s.geometria = Geometria::Stripline;
        const auto r = morvessa::campo::Risolvi(s);
        if (!Risolto(r)) {
            return 1;
        }
        const double scarto =
            std::abs(r.singolo.Zc / morvessa::riferimento::ZcStripline(u, 2, 2.2) - 1);
        peggioreStripline = std::max(peggioreStripline, scarto);
        // The solver's own error estimate over its true error; at 1 or more the estimate covers
        // the error.
        peggioreStima = std::min(peggioreStima, r.singolo.ErroreZc / scarto);
    }
    double peggioreCoppia = 0;
    for (const double u : {0.1, 0.5, 2.0}) {
        for (const double g : {0.05, 0.3, 1.0, 3.0}) {
            Sezione s = Microstriscia(u, 1, 2.2);
            s.geometria = Geometria::Stripline;
            s.coppia = true;
            s.s = g;
            const auto r = morvessa::campo::Risolvi(s);
            if (!Risolto(r)) {
                return 1;
            }
            // One solution carries both modes, so 3 widths by 4 gaps give the 24 modes named in
            // the summary.
            for (const bool dispari : {true, false}) {
                const double esatto =
                    morvessa::riferimento::ZcCoppiaStripline(u, g, 2, 2.2, dispari);
                const double z = dispari ? r.dispari.Zc : r.pari.Zc;
                peggioreCoppia = std::max(peggioreCoppia, std::abs(z / esatto - 1));
            }
        }
    }
    scritto = scritto && Scrivi("# solver against the exact stripline (w/h 0.01 ... 100): max " +
                                Numero(100 * peggioreStripline, 5) + " %, its estimate at least " +
                                Numero(peggioreStima, 1) +
                                " times the true error; coupled pair (24 modes): max " +
                                Numero(100 * peggioreCoppia, 5) + " %\n");

    // A 50 ohm line on 1.6 mm FR-4: bare, with 35 um of copper, and with a 20 um mask of 3.5.
    Sezione nudo = Microstriscia(3, 1.6, 4.5);
    // Lengths are in mm from here on. The width goes into nudo before the copies are made, so all
    // three sections are solved at w0 and differ only in what covers the board.
    const double w0 = Larghezza50(nudo);
    nudo.w = w0;
    Sezione rame = nudo;
    rame.t = 0.035;
    // Copied from the section with copper, so its figures show mask and copper together.
    Sezione maschera = rame;
    maschera.maschera = 0.02;
    maschera.erMaschera = 3.5;
    const auto r0 = morvessa::campo::Risolvi(nudo);
    const auto r1 = morvessa::campo::Risolvi(rame);
    const auto r2 = morvessa::campo::Risolvi(maschera);
    if (!Risolto(r0) || !Risolto(r1) || !Risolto(r2)) {
        return 1;
    }
    // The search sets its own width, so w0 in the section has no effect; the result is the width
    // that brings the covered line back to 50 ohm.
    const double w1 = Larghezza50(rame);
    const double w2 = Larghezza50(maschera);
    // Zc and eps_eff belong to width w0, while w is the width this section needs for 50 ohm; only
    // in the first row are the two widths the same.
    auto linea = [](const char *nome, const morvessa::campo::Risultato &r, double w) {
        return std::string("# ") + nome + ": Zc " + Numero(r.singolo.Zc, 3) + " ohm, eps_eff " +
               Numero(r.singolo.EpsEff, 4) + "; 50 ohm at w = " + Numero(w, 3) + " mm\n";
    };
    scritto = scritto && Scrivi("# 50 ohm on h = 1.6 mm, er 4.5, at w = " + Numero(w0, 3) +
                                " mm (zero thickness):\n");
    scritto = scritto && Scrivi(linea("t = 0", r0, w0));
    scritto = scritto && Scrivi(linea("t = 35 um", r1, w1));
    scritto = scritto && Scrivi(linea("t = 35 um, mask 20 um er 3.5", r2, w2));
    // Flushing here brings out failures that buffering hid, such as a full disk, while the exit
    // code can still report them.
    if (!scritto || std::fflush(stdout) != 0) {
        std::perror("campo_confronto: standard output");
        return 1;
    }
    return 0;
}
