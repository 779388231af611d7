#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace morvessa::riga {

// One field of a line: its bytes as they came, and its text once the quotes are taken off.
struct Campo {
    std::string_view grezzo;
    // The text: the inside of the quotes, or the copy with each "" made one quote.
    std::string_view Testo() const { return conCopia ? std::string_view(copia) : dentro; }

    std::string_view dentro;
    std::string copia;
    bool conCopia = false;
};

enum class ErroreDivisione { Nessuno, VirgoletteAperte, DopoVirgolette };

// Splits one line (without its end) on the delimiter, with fields in double quotes as
// spreadsheets write them ("" stands for one quote). The fields are views into the line; the
// vector is reused from line to line. A field that cannot be closed ends the split.
ErroreDivisione DividiCampi(std::string_view riga, char delimitatore, std::vector<Campo> &campi);

// Whether the line has the character outside quotes.
bool HaFuoriVirgolette(std::string_view riga, char carattere);

bool Utf8Valido(std::string_view testo);

// The text with every byte that is not part of valid UTF-8, and every NUL, replaced by
// U+FFFD, so that what is echoed is always text.
std::string Utf8Ripulito(std::string_view testo);

// A field as CSV: quoted when it holds the delimiter, a quote, a line break or a blank at an
// end.
void AggiungiCampoCsv(std::string &uscita, std::string_view testo, char delimitatore);

// A JSON string literal, with the quotes.
void AggiungiStringaJson(std::string &uscita, std::string_view testo);

} // namespace morvessa::riga
