#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace morvessa::riga {

// One input line split into its fields, or why it cannot be used.
struct CampiRiga {
    std::vector<std::string> campi;
    std::string errore; // Italian, for the message column; empty when the line is usable
};

// Splits one line (without its line feed; a carriage return before it is dropped) on commas,
// with fields in double quotes as spreadsheets write them ("" stands for one quote).
CampiRiga DividiRiga(std::string_view riga);

bool Utf8Valido(std::string_view testo);

// The text with every byte that is not part of valid UTF-8 replaced by U+FFFD, so that what
// is echoed back is always valid text.
std::string Utf8Ripulito(std::string_view testo);

// A field as CSV: quoted when it holds a comma, a quote, a line break or a blank at an end.
void AggiungiCampoCsv(std::string &uscita, std::string_view testo);

// A JSON string literal, with the quotes.
void AggiungiStringaJson(std::string &uscita, std::string_view testo);

} // namespace morvessa::riga
