/*
 * Turns lines into records: the first one settles the delimiter, and a line that ends inside
 * quotes takes on the lines after it until the quotes close.
 */
#include "lettore.hpp"

#include "csv.hpp"

namespace morvessa::riga {

bool LettoreRighe::Prossima(std::string_view &riga, Uscita &uscita) {
    if (!ingresso_.Riga(riga, uscita)) {
        return false;
    }
    if (prima_) {
        prima_ = false;
        if (riga.starts_with("\xEF\xBB\xBF")) {
            riga.remove_prefix(3); // a spreadsheet's byte order mark
        }
        if (!riga.starts_with('{') && HaFuoriVirgolette(riga, ';')) {
            delimitatore_ = ';';
        }
    }
    if (riga.starts_with('{') || !FinisceTraVirgolette(riga, delimitatore_)) {
        return true;
    }
    // The line is copied: the next read may move it.
    unite_.assign(riga);
    std::string_view seguito;
    bool dentro = true;
    // Input that ends with the quotes still open ends the loop too, and the record goes out as far
    // as it came.
    while (dentro && ingresso_.Riga(seguito, uscita)) {
        unite_ += '\n';
        unite_ += seguito;
        dentro = FinisceTraVirgolette(seguito, delimitatore_, true);
    }
    riga = unite_;
    return true;
}

} // namespace morvessa::riga
