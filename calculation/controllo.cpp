#include "controllo.hpp"

#include <utility>

namespace morvessa {

namespace {

constexpr bool CarattereAmmesso(char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+';
}

} // namespace

EsitoControllo ControlloCasellaTesto(std::string_view T, std::string_view Frase,
                                     std::string_view Frase1) {
    if (T.empty()) {
        return {1, std::string(Frase)};
    }
    // Any byte of a multi-byte UTF-8 sequence is >= 0x80 and so fails here, exactly as
    // every non-ASCII UTF-16 unit would.
    for (const char c : T) {
        if (!CarattereAmmesso(c)) {
            return {1, std::string(Frase1)};
        }
    }
    return {0, {}};
}

std::optional<std::string> PrimoCampoSbagliato(std::initializer_list<CampoDaControllare> campi) {
    for (const auto &campo : campi) {
        auto controllo = ControlloCasellaTesto(campo.testo, campo.vuoto, campo.carattere);
        if (controllo.Bandierina != 0) {
            return std::move(controllo.Messaggio);
        }
    }
    return std::nullopt;
}

} // namespace morvessa
