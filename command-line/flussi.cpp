/*
 * Moves bytes between file descriptors and two buffers, one that collects output and one that is
 * cut into lines. Riga looks for a line end in the bytes held and calls Leggi when it finds none;
 * Leggi makes room, flushes the output and then reads. The line handed out is a view into the read
 * buffer, so it holds until the next call of Riga. A failure leaves its errno in errore_.
 */
#include "flussi.hpp"

#include <cerrno>
#include <cstring>
#include <utility>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace morvessa::riga {

namespace {

#ifdef _WIN32
long LeggiByte(int fd, char *dove, std::size_t quanti) {
    // _read takes an unsigned count and returns an int, so a request is cut to 1 GiB; Leggi can
    // use however much arrives.
    return _read(fd, dove, static_cast<unsigned>(quanti > 1u << 30 ? 1u << 30 : quanti));
}
long ScriviByte(int fd, const char *cosa, std::size_t quanti) {
    return _write(fd, cosa, static_cast<unsigned>(quanti > 1u << 30 ? 1u << 30 : quanti));
}
#else
long LeggiByte(int fd, char *dove, std::size_t quanti) {
    return static_cast<long>(::read(fd, dove, quanti));
}
long ScriviByte(int fd, const char *cosa, std::size_t quanti) {
    return static_cast<long>(::write(fd, cosa, quanti));
}
#endif

// Every byte, or the errno of the write that failed.
int ScriviFd(int fd, std::string_view pezzo) {
    while (!pezzo.empty()) {
        const long scritti = ScriviByte(fd, pezzo.data(), pezzo.size());
        if (scritti < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        // A write that takes nothing from a piece that isn't empty would keep this loop going for
        // ever, so it counts as an error.
        if (scritti == 0) {
            return EIO;
        }
        pezzo.remove_prefix(static_cast<std::size_t>(scritti));
    }
    return 0;
}

constexpr std::size_t Iniziale = 65536;

} // namespace

void PreparaFlussi() {
#ifdef _WIN32
    _setmode(0, _O_BINARY);
    _setmode(1, _O_BINARY);
    _setmode(2, _O_BINARY);
    if (_isatty(1) || _isatty(2)) {
        SetConsoleOutputCP(CP_UTF8);
    }
#endif
}

std::string TestoErrore(int numero) {
    return std::strerror(numero);
}

void ScriviErrore(std::string_view testo) {
    std::string riga(testo);
    riga += '\n';
    ScriviFd(2, riga);
}

bool Uscita::ScriviTutto(std::string_view pezzo) {
    if (errore_ == 0) {
        errore_ = ScriviFd(fd_, pezzo);
    }
    return errore_ == 0;
}

void Uscita::Aggiungi(std::string_view pezzo) {
    // A piece below Blocco is just appended, and the buffer may grow past Blocco until Svuota is
    // called. A larger one has to wait for Svuota, or it would overtake the text collected before
    // it.
    if (pezzo.size() < Blocco) {
        testo_ += pezzo;
    } else if (Svuota()) {
        ScriviTutto(pezzo);
    }
}

bool Uscita::Svuota() {
    const bool scritto = ScriviTutto(testo_);
    testo_.clear();
    return scritto;
}

Ingresso::Ingresso(int fd)
    : fd_(fd), dati_(std::make_unique_for_overwrite<char[]>(Iniziale)), capacita_(Iniziale) {}

bool Ingresso::Leggi(Uscita &uscita) {
    // Room at the end: first by moving the line to the front, then by growing.
    if (fine_ == capacita_) {
        // With 65536 bytes full and inizio_ at 65000, the 536 left move to the front and 65000
        // come free. esplorato_ counts from inizio_, so it stays right.
        if (inizio_ > 0) {
            std::memmove(dati_.get(), dati_.get() + inizio_, fine_ - inizio_);
            fine_ -= inizio_;
            inizio_ = 0;
        } else {
            auto nuovi = std::make_unique_for_overwrite<char[]>(capacita_ * 2);
            std::memcpy(nuovi.get(), dati_.get(), fine_);
            dati_ = std::move(nuovi);
            capacita_ *= 2;
        }
    }
    uscita.Svuota();
    while (true) {
        const long letti = LeggiByte(fd_, dati_.get() + fine_, capacita_ - fine_);
        if (letti > 0) {
            fine_ += static_cast<std::size_t>(letti);
            return true;
        }
        if (letti < 0 && errno == EINTR) {
            continue;
        }
        if (letti < 0) {
            errore_ = errno;
        }
        finito_ = true;
        return false;
    }
}

bool Ingresso::Riga(std::string_view &riga, Uscita &uscita) {
    while (true) {
        // The CR may have been the last byte read: the flag then waits until there is a byte to
        // compare.
        if (saltaLf_ && inizio_ < fine_) {
            saltaLf_ = false;
            if (dati_[inizio_] == '\n') {
                ++inizio_;
            }
        }
        const char *const base = dati_.get() + inizio_;
        const std::size_t disponibili = fine_ - inizio_;
        const char *lf = static_cast<const char *>(
            std::memchr(base + esplorato_, '\n', disponibili - esplorato_));
        // CR is looked for just up to the LF, so the earlier of the two ends the line: in "a\rb\n"
        // the LF is at 3 and the CR at 1, and the line is "a".
        const std::size_t finoA = lf != nullptr ? static_cast<std::size_t>(lf - base) : disponibili;
        const char *cr =
            static_cast<const char *>(std::memchr(base + esplorato_, '\r', finoA - esplorato_));
        if (cr != nullptr || lf != nullptr) {
            const std::size_t lunghezza =
                static_cast<std::size_t>((cr != nullptr ? cr : lf) - base);
            riga = std::string_view(base, lunghezza);
            inizio_ += lunghezza + 1;
            esplorato_ = 0;
            saltaLf_ = cr != nullptr;
            return true;
        }
        esplorato_ = disponibili;
        if (finito_ || !Leggi(uscita)) {
            // After a failed read the unfinished line is not handed out, since the rest of it may
            // be missing.
            if (errore_ != 0 || inizio_ == fine_) {
                return false;
            }
            // The last line, with no end (Leggi may have moved it).
            riga = std::string_view(dati_.get() + inizio_, fine_ - inizio_);
            inizio_ = fine_;
            esplorato_ = 0;
            return true;
        }
    }
}

} // namespace morvessa::riga
