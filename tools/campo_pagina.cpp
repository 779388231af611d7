// The native solver's texts for each line of the field solver panel's texts, to hold the
// page's figures against. Each input line is ten fields, geometry w h er t s mask mask-er etch
// separator, each its UTF-8 bytes in hex ("-" when empty); each output line is the solver's
// message, the tables' message and the figures the page shows in their order, written the same
// way.
#include "campo_testi.hpp"
#include "esadecimale.hpp"

#include <iostream>
#include <string>
#include <string_view>

using morvessa::strumenti::DaEsadecimale;
using morvessa::strumenti::InEsadecimale;

int main() {
    std::string riga;
    while (std::getline(std::cin, riga)) {
        std::string campi[10];
        std::size_t inizio = 0;
        for (auto &campo : campi) {
            const auto fine = riga.find(' ', inizio);
            campo = DaEsadecimale(std::string_view(riga).substr(inizio, fine - inizio));
            inizio = fine == std::string::npos ? riga.size() : fine + 1;
        }
        const morvessa::campo::TestiSezione testi{campi[0], campi[1], campi[2], campi[3], campi[4],
                                                  campi[5], campi[6], campi[7], campi[8]};
        const auto esito = morvessa::campo::CalcolaCampo(testi, campi[9]);
        std::cout << InEsadecimale(morvessa::FraseCompleta(esito.esito, campi[9])) << ' '
                  << InEsadecimale(morvessa::FraseCompleta(esito.tabelle, campi[9]));
        for (std::size_t i = 0; i < esito.Testi.size(); ++i) {
            if (!morvessa::campo::GrandezzeCampo[i].riquadro.empty()) {
                std::cout << ' ' << InEsadecimale(esito.Testi[i]);
            }
        }
        std::cout << '\n';
    }
    return std::cout.good() ? 0 : 1;
}
