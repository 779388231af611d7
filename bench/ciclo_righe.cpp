// The core's own loop over a file of "w,h,er" rows: every figure that morvessa-linea --csv
// writes, worked out with nothing around it. The file is read whole first; what is printed
// is a sum of the texts' lengths, so that nothing is left out by the optimiser.
#include "grandezze.hpp"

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
    std::ifstream file(argv[1], std::ios::binary);
    const std::string dati{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::size_t somma = 0;
    std::string_view resto = dati;
    while (!resto.empty()) {
        const std::size_t fine = resto.find('\n');
        const std::string_view riga = resto.substr(0, fine);
        resto = fine == std::string_view::npos ? std::string_view{} : resto.substr(fine + 1);
        const std::size_t a = riga.find(',');
        const std::size_t b = riga.find(',', a + 1);
        const auto g = morvessa::CalcolaGrandezze(riga.substr(0, a), riga.substr(a + 1, b - a - 1),
                                                  riga.substr(b + 1));
        somma += g.Messaggio.size() + g.TestoZc.size() + g.TestoKv.size() + g.TestoEpsEff.size() +
                 g.TestoRitardo.size() + g.TestoInduttanza.size() + g.TestoCapacita.size();
    }
    char cifre[24];
    const auto fine = std::to_chars(cifre, cifre + sizeof cifre, somma).ptr;
    std::fwrite(cifre, 1, static_cast<std::size_t>(fine - cifre), stdout);
    std::fputc('\n', stdout);
    return 0;
}
