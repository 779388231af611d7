#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace morvessa::riga {

// One key of a JSON object line and its value.
struct Voce {
    enum class Tipo { Testo, Numero, Altro };
    std::string nome;
    Tipo tipo = Tipo::Altro;
    // Testo: the string's text; Numero: the number as it was written; Altro: the value as
    // compact JSON (true, null, an array or an object).
    std::string valore;
};

// The keys of a line holding one JSON object, in their order; false when it is not one.
bool LeggiOggetto(std::string_view riga, std::vector<Voce> &voci);

} // namespace morvessa::riga
