#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace morvessa::riga {

// Standard input and output as bytes: binary mode on Windows (no CRLF, no end at 0x1A), and
// UTF-8 on a Windows console.
void PreparaFlussi();

// The error text of an errno value, as the C library words it.
std::string TestoErrore(int numero);

// One line of text on standard error, whole; nothing more can be done if it fails.
void ScriviErrore(std::string_view testo);

// Standard output, collected and written in blocks. The first failed write is kept and every
// later one skipped, so that the caller can stop and say why.
class Uscita {
public:
    explicit Uscita(int fd = 1) : fd_(fd) {}
    std::string &Testo() { return testo_; }
    // Appends a piece of any size; a large one goes straight out instead of being copied.
    void Aggiungi(std::string_view pezzo);
    // Writes what is collected; false once a write has failed.
    bool Svuota();
    bool Piena() const { return testo_.size() >= Blocco; }
    int Errore() const { return errore_; }

    static constexpr std::size_t Blocco = 65536;

private:
    bool ScriviTutto(std::string_view pezzo);
    int fd_;
    std::string testo_;
    int errore_ = 0;
};

// Standard input, line by line. A line ends at LF, CRLF or a lone CR; the last one may have no
// end. Nothing is held but the line being read and what has come after it.
class Ingresso {
public:
    explicit Ingresso(int fd = 0);
    // The next line, without its end. Before it waits for more input it hands on what the
    // output holds, so that a coprocess gets each answer as soon as its line is read.
    // False at the end of input, or when reading failed (Errore() is then its errno).
    bool Riga(std::string_view &riga, Uscita &uscita);
    int Errore() const { return errore_; }

private:
    bool Leggi(Uscita &uscita);
    // Not a vector: growing one would set every new byte before the read writes it.
    int fd_;
    std::unique_ptr<char[]> dati_;
    std::size_t capacita_ = 0;
    std::size_t inizio_ = 0;    // start of the line being read
    std::size_t esplorato_ = 0; // bytes from inizio_ on already searched for a line end
    std::size_t fine_ = 0;      // end of the bytes read
    bool finito_ = false;
    bool saltaLf_ = false; // the last line ended with CR: a LF right after it belongs to it
    int errore_ = 0;
};

} // namespace morvessa::riga
