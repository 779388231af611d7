// Prints CSV comparing the program's tables with the Hammerstad-Jensen closed form over
// w/h from 0.1 to 10, for the two usual boards.
#include "hammerstad_jensen.hpp"
#include "linea.hpp"
#include "tabelle.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

void Aggiungi(std::string &riga, double valore) {
    std::array<char, 32> testo{};
    const auto fine = std::to_chars(testo.data(), testo.data() + testo.size(), valore).ptr;
    riga.append(testo.data(), fine);
}

} // namespace

int main() {
    // Log-spaced points from 0.1 to 10, and the grid points, where the tables turn.
    constexpr int Passi = 400;
    std::vector<double> rapporti(morvessa::tabelle::Limiti.begin(),
                                 morvessa::tabelle::Limiti.end());
    for (int i = 1; i < Passi; ++i) {
        rapporti.push_back(0.1 * std::pow(100.0, double(i) / Passi));
    }
    std::sort(rapporti.begin(), rapporti.end());

    std::fputs("er,w_h,zc_tabelle,eps_eff_tabelle,zc_hj,eps_eff_hj\n", stdout);
    for (const double er : {2.74, 4.5}) {
        for (const double u : rapporti) {
            const auto linea = morvessa::CalcolaLinea(u, er);
            if (!linea) {
                continue;
            }
            std::string riga;
            for (const double valore :
                 {er, u, linea->Zc, 1 / (linea->kv * linea->kv), morvessa::riferimento::Zc(u, er),
                  morvessa::riferimento::EpsEff(u, er)}) {
                Aggiungi(riga, valore);
                riga += ',';
            }
            riga.back() = '\n';
            std::fputs(riga.c_str(), stdout);
        }
    }
    return 0;
}
