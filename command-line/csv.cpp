/*
 * Splits delimited lines into fields, tracks quoted fields that run across lines, checks and
 * repairs UTF-8, and writes text back as CSV or JSON. Splitting and the open-quote test share one
 * scanner, so both agree on where a field ends. No state is kept between calls: a quoted field
 * that spans lines is followed by passing the previous answer back in as `dentro`. Split fields
 * mostly point into the line, which must therefore outlive them.
 */
#include "csv.hpp"

#include <algorithm>
#include <cstddef>

namespace morvessa::riga {

namespace {

// Length of the valid UTF-8 sequence at the start of the text, or 0 when it is not one:
// no overlong forms, no surrogates, nothing beyond U+10FFFF.
std::size_t LunghezzaSequenza(std::string_view testo) {
    // Reads are unchecked, so the text must not be empty; both loops that call this stop before
    // the end.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(testo[i]); };
    const unsigned char primo = byte(0);
    if (primo < 0x80) {
        return 1;
    }
    std::size_t lunghezza;
    // These bounds apply to the second byte alone, the only one whose range depends on the first.
    // ED A0 80, a surrogate, fails because A0 is above 9F; later bytes take the plain 80 to BF.
    unsigned char minimo = 0x80;
    unsigned char massimo = 0xBF;
    if (primo >= 0xC2 && primo <= 0xDF) {
        lunghezza = 2;
    } else if (primo >= 0xE0 && primo <= 0xEF) {
        lunghezza = 3;
        minimo = primo == 0xE0 ? 0xA0 : 0x80;
        massimo = primo == 0xED ? 0x9F : 0xBF;
    } else if (primo >= 0xF0 && primo <= 0xF4) {
        lunghezza = 4;
        minimo = primo == 0xF0 ? 0x90 : 0x80;
        massimo = primo == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The size test comes first, so that a sequence cut short by the end of the text is refused
    // before its missing bytes are read.
    if (testo.size() < lunghezza || byte(1) < minimo || byte(1) > massimo) {
        return 0;
    }
    for (std::size_t i = 2; i < lunghezza; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) {
            return 0;
        }
    }
    return lunghezza;
}

} // namespace

bool Utf8Valido(std::string_view testo) {
    for (std::size_t i = 0; i < testo.size();) {
        const std::size_t n = LunghezzaSequenza(testo.substr(i));
        if (n == 0) {
            return false;
        }
        i += n;
    }
    return true;
}

std::string Utf8Ripulito(std::string_view testo) {
    std::string uscita;
    uscita.reserve(testo.size());
    for (std::size_t i = 0; i < testo.size();) {
        // NUL is valid one-byte UTF-8, so it has to be forced to 0 here to be replaced.
        const std::size_t n = testo[i] == '\0' ? 0 : LunghezzaSequenza(testo.substr(i));
        if (n == 0) {
            uscita += "\xEF\xBF\xBD";
            // One byte at a time: E2 82 followed by 'A' gives two replacement characters and keeps
            // the 'A'.
            ++i;
        } else {
            uscita.append(testo.substr(i, n));
            i += n;
        }
    }
    return uscita;
}

namespace {

// One field from byte `inizio`: where it ends (at its delimiter or the line's end), whether it
// is quoted, whether "" stands in it, and what is wrong with it.
struct Pezzo {
    std::size_t fine;
    bool virgolette;
    bool doppie;
    ErroreDivisione errore;
};

Pezzo Scorri(std::string_view riga, std::size_t inizio, char delimitatore) {
    const auto finoAl = [&](std::size_t da) {
        // A failed find returns npos, the largest value, so the minimum turns it into the line's
        // end.
        return std::min(riga.find(delimitatore, da), riga.size());
    };
    // A quote opens a field only as its first byte; in a"b it is plain text. A start at the line's
    // end is the empty field after a last delimiter.
    if (inizio >= riga.size() || riga[inizio] != '"') {
        return {finoAl(inizio), false, false, ErroreDivisione::Nessuno};
    }
    bool doppie = false;
    // For "a""b",c the quote at 2 is followed by another, so the search resumes at 4; the one at 5
    // is followed by the delimiter, and the field ends at 6.
    for (std::size_t i = inizio + 1;;) {
        const std::size_t q = riga.find('"', i);
        if (q == std::string_view::npos) {
            return {riga.size(), true, doppie, ErroreDivisione::VirgoletteAperte};
        }
        if (q + 1 < riga.size() && riga[q + 1] == '"') {
            doppie = true;
            i = q + 2;
            continue;
        }
        if (q + 1 == riga.size() || riga[q + 1] == delimitatore) {
            return {q + 1, true, doppie, ErroreDivisione::Nessuno};
        }
        return {finoAl(q + 1), true, doppie, ErroreDivisione::DopoVirgolette};
    }
}

} // namespace

Divisione DividiAlPiu(std::string_view riga, char delimitatore, std::size_t massimo,
                      std::vector<Campo> &campi) {
    campi.clear();
    Divisione esito;
    for (std::size_t i = 0;;) {
        // Nearly every field: unquoted, and kept.
        if (esito.campi < massimo && (i == riga.size() || riga[i] != '"')) {
            const std::size_t fine = std::min(riga.find(delimitatore, i), riga.size());
            Campo &campo = campi.emplace_back();
            campo.grezzo = campo.dentro = std::string_view(riga.data() + i, fine - i);
            ++esito.campi;
            if (fine == riga.size()) {
                return esito;
            }
            i = fine + 1;
            continue;
        }
        const Pezzo pezzo = Scorri(riga, i, delimitatore);
        // Fields past the limit are still scanned, so their errors and their number are reported
        // too.
        if (esito.errore == ErroreDivisione::Nessuno) {
            esito.errore = pezzo.errore;
        }
        // The count rises after each field, so this holds once, at the first field beyond the
        // limit, and the rest starts there.
        if (esito.campi == massimo) {
            esito.resto = riga.substr(i);
        } else if (esito.campi < massimo) {
            Campo &campo = campi.emplace_back();
            campo.grezzo = riga.substr(i, pezzo.fine - i);
            campo.dentro = campo.grezzo;
            if (pezzo.virgolette && pezzo.errore != ErroreDivisione::DopoVirgolette) {
                const bool chiuso = pezzo.errore == ErroreDivisione::Nessuno;
                // With both quotes, "ab" ends at 4 and leaves 4 - 2 = 2 bytes; unclosed, it ends
                // at 3 and only the opening quote is taken off.
                campo.dentro = riga.substr(i + 1, pezzo.fine - i - (chiuso ? 2 : 1));
                if (pezzo.doppie) {
                    // Rare: only then is the text copied.
                    campo.conCopia = true;
                    // Each quote left inside is the first of a pair, since a lone one would have
                    // ended the field; the extra step skips its twin.
                    for (std::size_t j = 0; j < campo.dentro.size(); ++j) {
                        campo.copia += campo.dentro[j];
                        j += campo.dentro[j] == '"' ? 1 : 0;
                    }
                }
            }
        }
        ++esito.campi;
        if (pezzo.fine >= riga.size()) {
            return esito;
        }
        i = pezzo.fine + 1; // past the delimiter
    }
}

ErroreDivisione DividiCampi(std::string_view riga, char delimitatore, std::vector<Campo> &campi) {
    // The largest size_t as limit keeps every field, so no rest is set. The fields are filled even
    // when an error is returned.
    return DividiAlPiu(riga, delimitatore, static_cast<std::size_t>(-1), campi).errore;
}

bool FinisceTraVirgolette(std::string_view riga, char delimitatore, bool dentro) {
    // This shortcut holds only outside a field: inside one, a line without quotes leaves it open.
    if (!dentro && riga.find('"') == std::string_view::npos) {
        return false; // nearly every line
    }
    std::size_t i = 0;
    if (dentro) {
        // The rest of the quoted field, then whatever runs on to its delimiter.
        while (true) {
            const std::size_t q = riga.find('"', i);
            if (q == std::string_view::npos) {
                return true;
            }
            i = q + 1;
            if (i < riga.size() && riga[i] == '"') {
                ++i;
                continue;
            }
            break;
        }
        // Text after the closing quote belongs to the same field, so quotes in it open nothing
        // until a delimiter has passed.
        const std::size_t fine = riga.find(delimitatore, i);
        if (fine == std::string_view::npos) {
            return false;
        }
        i = fine + 1;
    }
    for (;;) {
        const Pezzo pezzo = Scorri(riga, i, delimitatore);
        if (pezzo.errore == ErroreDivisione::VirgoletteAperte) {
            return true;
        }
        if (pezzo.fine >= riga.size()) {
            return false;
        }
        i = pezzo.fine + 1;
    }
}

// A doubled quote flips the state twice and leaves it unchanged. Quotes count wherever they stand,
// even in the middle of an unquoted field.
bool HaFuoriVirgolette(std::string_view riga, char carattere) {
    bool dentro = false;
    for (const char c : riga) {
        if (c == '"') {
            dentro = !dentro;
        } else if (c == carattere && !dentro) {
            return true;
        }
    }
    return false;
}

bool CampoDaVirgolette(std::string_view testo, char delimitatore, bool primo) {
    // The array has no terminating NUL, hence the explicit length of 4 below.
    const char speciali[] = {delimitatore, '"', '\r', '\n'};
    return testo.find_first_of(std::string_view(speciali, 4)) != std::string_view::npos ||
           (!testo.empty() && (testo.front() == ' ' || testo.back() == ' ')) ||
           (primo && testo.starts_with('{'));
}

void AggiungiDentroCsv(std::string &uscita, std::string_view testo) {
    for (const char c : testo) {
        if (c == '"') {
            uscita += '"';
        }
        uscita += c;
    }
}

void AggiungiCampoCsv(std::string &uscita, std::string_view testo, char delimitatore, bool primo) {
    if (!CampoDaVirgolette(testo, delimitatore, primo)) {
        uscita += testo;
        return;
    }
    uscita += '"';
    AggiungiDentroCsv(uscita, testo);
    uscita += '"';
}

void AggiungiStringaJson(std::string &uscita, std::string_view testo) {
    uscita += '"';
    AggiungiDentroJson(uscita, testo);
    uscita += '"';
}

void AggiungiDentroJson(std::string &uscita, std::string_view testo) {
    static constexpr char Esadecimali[] = "0123456789abcdef";
    for (const char c : testo) {
        // Where char is signed, bytes from 0x80 up would be negative and pass for control
        // characters; unsigned, they are copied as they are, and UTF-8 stays whole.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            uscita += '\\';
            uscita += c;
        } else if (u < 0x20) {
            uscita += "\\u00";
            uscita += Esadecimali[u >> 4];
            uscita += Esadecimali[u & 15];
        } else {
            uscita += c;
        }
    }
}

} // namespace morvessa::riga
