#pragma once

#include "flussi.hpp"

#include <string>
#include <string_view>

namespace morvessa::riga {

// The records of standard input: each a line, or, where a quoted CSV field holds line breaks,
// the lines it spans joined by LF, as spreadsheets write such a field. A line that starts
// with '{' is a JSON object's, and a JSON string holds no line break.
class LettoreRighe {
public:
    explicit LettoreRighe(int fd = 0) : ingresso_(fd) {}

    // The next record; false at the end of input or when reading failed (Errore()).
    bool Prossima(std::string_view &riga, Uscita &uscita);
    // The delimiter, as the first line decides it: ';' when it has one outside quotes.
    char Delimitatore() const { return delimitatore_; }
    int Errore() const { return ingresso_.Errore(); }

private:
    Ingresso ingresso_;
    std::string unite_;
    bool prima_ = true;
    char delimitatore_ = ',';
};

} // namespace morvessa::riga
