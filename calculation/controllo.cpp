#include "controllo.hpp"

namespace morvessa {

namespace {

constexpr bool CarattereAmmesso(char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+';
}

} // namespace

StatoCampo ControllaCampo(std::string_view T) {
    if (T.empty()) {
        return StatoCampo::Vuoto;
    }
    // Any byte of a multi-byte UTF-8 sequence is >= 0x80 and so fails here, exactly as
    // every non-ASCII UTF-16 unit would.
    for (const char c : T) {
        if (!CarattereAmmesso(c)) {
            return StatoCampo::Carattere;
        }
    }
    return StatoCampo::Buono;
}

EsitoControllo ControlloCasellaTesto(std::string_view T, std::string_view Frase,
                                     std::string_view Frase1) {
    switch (ControllaCampo(T)) {
    case StatoCampo::Vuoto:
        return {1, std::string(Frase)};
    case StatoCampo::Carattere:
        return {1, std::string(Frase1)};
    case StatoCampo::Buono:
        break;
    }
    return {0, {}};
}

} // namespace morvessa
