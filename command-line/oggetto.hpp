#pragma once

#include <cstddef>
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

// More keys than this in one object, or columns in a header, are no table anyone means; past it
// nothing is kept apart, so that memory stays within a few times the line.
inline constexpr std::size_t ColonneMassime = 100000;

enum class EsitoOggetto { Oggetto, NonValido, TroppeChiavi };

// The keys of a line holding one JSON object, in their order. Any JSON value stands in a key,
// numbers beyond double's range too (nlohmann refuses those, JSON does not).
EsitoOggetto LeggiOggetto(std::string_view riga, std::vector<Voce> &voci);

} // namespace morvessa::riga
