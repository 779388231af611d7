#pragma once

#include <cstddef>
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

// A line split into at most `massimo` fields, the rest kept whole: a line of ten million empty
// fields costs no record for each of them.
struct Divisione {
    ErroreDivisione errore = ErroreDivisione::Nessuno; // the first one met
    std::size_t campi = 0;                             // all the line's fields
    std::string_view resto; // the bytes of the fields past the first `massimo`
};

// Splits one line (without its end) on the delimiter, with fields in double quotes as
// spreadsheets write them ("" stands for one quote). The fields are views into the line; the
// vector is reused from line to line. An unclosed quote takes the rest of the line; bytes after
// a closing quote run on to the next delimiter, as the field's text.
Divisione DividiAlPiu(std::string_view riga, char delimitatore, std::size_t massimo,
                      std::vector<Campo> &campi);
ErroreDivisione DividiCampi(std::string_view riga, char delimitatore, std::vector<Campo> &campi);

// Whether the line ends inside a quoted field, so that its line break belongs to the field;
// `dentro`: the line starts inside one, opened on an earlier line.
bool FinisceTraVirgolette(std::string_view riga, char delimitatore, bool dentro = false);

// Whether the line has the character outside quotes.
bool HaFuoriVirgolette(std::string_view riga, char carattere);

bool Utf8Valido(std::string_view testo);

// The text with every byte that is not part of valid UTF-8, and every NUL, replaced by
// U+FFFD, so that what is echoed is always text.
std::string Utf8Ripulito(std::string_view testo);

// A field as CSV: quoted when it holds the delimiter, a quote, a line break or a blank at an
// end, or when it is a row's first (`primo`) and starts with '{', which would make the line a
// JSON object's when read back.
void AggiungiCampoCsv(std::string &uscita, std::string_view testo, char delimitatore,
                      bool primo = false);
bool CampoDaVirgolette(std::string_view testo, char delimitatore, bool primo = false);
// The inside of a quoted CSV field: each quote doubled.
void AggiungiDentroCsv(std::string &uscita, std::string_view testo);

// A JSON string literal, with the quotes; and its inside alone.
void AggiungiStringaJson(std::string &uscita, std::string_view testo);
void AggiungiDentroJson(std::string &uscita, std::string_view testo);

} // namespace morvessa::riga
