#pragma once

// Texts as their UTF-8 bytes in hex, "-" for an empty one: how the tools that the page's tests
// compare with read and write any bytes on one line.

#include <string>
#include <string_view>

namespace morvessa::strumenti {

inline std::string DaEsadecimale(std::string_view esa) {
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

inline std::string InEsadecimale(std::string_view byte) {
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

} // namespace morvessa::strumenti
