#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace morvessa {

// Outcome of checking one field: Bandierina is 0 when the text may be used, 1 when it
// may not, and then Messaggio holds the text to show.
struct EsitoControllo {
    std::int16_t Bandierina;
    std::string Messaggio;
};

// Fails an empty field with Frase and a field holding any byte other than the digits
// and ". e E - +" with Frase1. Looks at single characters only, never at the shape.
EsitoControllo ControlloCasellaTesto(std::string_view T, std::string_view Frase,
                                     std::string_view Frase1);

// One field to check, with its two messages.
struct CampoDaControllare {
    std::string_view testo, vuoto, carattere;
};

// Checks the fields in the order given and stops at the first that fails: its message, or
// none when all pass.
std::optional<std::string> PrimoCampoSbagliato(std::initializer_list<CampoDaControllare> campi);

} // namespace morvessa
