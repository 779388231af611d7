#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace morvessa {

// What a field text is, for the check: usable, empty, or holding a forbidden character.
enum class StatoCampo : std::uint8_t { Buono, Vuoto, Carattere };

// Looks at single characters only, never at the shape: any byte other than the digits and
// ". e E - +" is forbidden.
StatoCampo ControllaCampo(std::string_view T);

// Outcome of checking one field: Bandierina is 0 when the text may be used, 1 when it
// may not, and then Messaggio holds the text to show.
struct EsitoControllo {
    std::int16_t Bandierina;
    std::string Messaggio;
};

// ControllaCampo with the field's two messages: Frase for an empty field, Frase1 for a
// forbidden character.
EsitoControllo ControlloCasellaTesto(std::string_view T, std::string_view Frase,
                                     std::string_view Frase1);

} // namespace morvessa
