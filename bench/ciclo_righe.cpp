// The command line's own work on a file of "w,h,er" rows, with nothing around it: each row
// worked out and every figure that morvessa-linea --csv writes written, by the very functions
// it calls (riga::Calcola, AggiungiFigura, Messaggio), but without its reader, its CSV and its
// output. The file is read whole first; what is printed is the written texts' length, so that
// nothing is left out by the optimiser.
#include "colonne.hpp"
#include "figure.hpp"

#include <charconv>
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fputs("usage: ciclo_righe FILE\n", stderr);
        return 2;
    }
    namespace riga = morvessa::riga;
    std::ifstream file(argv[1], std::ios::binary);
    const std::string dati{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const riga::Modo modo;
    const riga::Disposizione colonne = riga::Normale(modo);
    std::size_t somma = 0;
    std::string testo;
    std::string_view resto = dati;
    while (!resto.empty()) {
        const std::size_t fine = resto.find('\n');
        const std::string_view linea = resto.substr(0, fine);
        resto = fine == std::string_view::npos ? std::string_view{} : resto.substr(fine + 1);
        const std::size_t a = linea.find(',');
        const std::size_t b = linea.find(',', a + 1);
        riga::Figure figure;
        riga::Calcola(figure, modo, linea.substr(0, a), linea.substr(a + 1, b - a - 1),
                      linea.substr(b + 1));
        testo.clear();
        for (std::size_t i = colonne.entrate; i < colonne.colonne.size(); ++i) {
            const riga::Ruolo ruolo = colonne.colonne[i].ruolo;
            if (ruolo == riga::Ruolo::Messaggio) {
                testo += riga::Messaggio(figure, ".");
            } else if (ruolo == riga::Ruolo::Codice) {
                testo += riga::CodiceDi(figure);
            } else {
                riga::AggiungiFigura(testo, ruolo, figure, ".");
            }
        }
        somma += testo.size();
    }
    char cifre[24];
    const auto fine = std::to_chars(cifre, cifre + sizeof cifre, somma).ptr;
    std::fwrite(cifre, 1, static_cast<std::size_t>(fine - cifre), stdout);
    std::fputc('\n', stdout);
    return 0;
}
