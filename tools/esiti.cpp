// The native core's outcome for each line of field texts, to hold the page's outcomes against.
// Each input line is four fields, w h er separator, each its UTF-8 bytes in hex ("-" when
// empty); each output line is the message, the Zc text and the kv text, written the same way.
// With --zc the fields are Zc h er separator, and the output is message, w, Zc and kv.
#include "esiti.hpp"
#include "calcolo.hpp"
#include "esadecimale.hpp"
#include "sintesi.hpp"

#include <iostream>
#include <string>
#include <string_view>

using morvessa::strumenti::DaEsadecimale;
using morvessa::strumenti::InEsadecimale;

int main(int argc, char **argv) {
    const bool inversa = argc > 1 && std::string_view(argv[1]) == "--zc";
    std::string riga;
    while (std::getline(std::cin, riga)) {
        std::string campi[4];
        std::size_t inizio = 0;
        for (auto &campo : campi) {
            const auto fine = riga.find(' ', inizio);
            campo = DaEsadecimale(std::string_view(riga).substr(inizio, fine - inizio));
            inizio = fine == std::string::npos ? riga.size() : fine + 1;
        }
        if (inversa) {
            const auto esito = morvessa::CalcolaLarghezza(campi[0], campi[1], campi[2], campi[3]);
            const std::string messaggio =
                morvessa::FraseCompleta(esito.esito, esito.ZcMinima, esito.ZcMassima, campi[3]);
            std::cout << InEsadecimale(messaggio) << ' ' << InEsadecimale(esito.TestoW) << ' '
                      << InEsadecimale(esito.TestoZc) << ' ' << InEsadecimale(esito.TestoKv)
                      << '\n';
        } else {
            const auto esito = morvessa::CalcolaZcKv(campi[0], campi[1], campi[2], campi[3]);
            std::cout << InEsadecimale(morvessa::FraseCompleta(esito.esito)) << ' '
                      << InEsadecimale(esito.TestoZc) << ' ' << InEsadecimale(esito.TestoKv)
                      << '\n';
        }
    }
    return 0;
}
