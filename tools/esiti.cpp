// The native core's outcome for each line of field texts, to hold the page's outcomes against.
// Each input line is four fields, w h er separator, each its UTF-8 bytes in hex ("-" when
// empty); each output line is the message, the Zc text and the kv text, written the same way.
// With --zc the fields are Zc h er separator, and the output is message, w, Zc and kv.
#include "esiti.hpp"
#include "calcolo.hpp"
#include "sintesi.hpp"

#include <iostream>
#include <string>
#include <string_view>

namespace {

std::string DaEsadecimale(std::string_view esa) {
    std::string byte;
    if (esa == "-") {
        return byte;
    }
    const auto cifra = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
    for (std::size_t i = 0; i + 1 < esa.size(); i += 2) {
        byte += static_cast<char>(cifra(esa[i]) * 16 + cifra(esa[i + 1]));
    }
    return byte;
}

std::string InEsadecimale(std::string_view byte) {
    if (byte.empty()) {
        return "-";
    }
    static constexpr char Cifre[] = "0123456789abcdef";
    std::string esa;
    for (const char c : byte) {
        esa += Cifre[static_cast<unsigned char>(c) >> 4];
        esa += Cifre[static_cast<unsigned char>(c) & 15];
    }
    return esa;
}

} // namespace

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
