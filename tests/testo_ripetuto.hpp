// A test's text that may be megabytes long: a start, one character many times, an end. It is
// built when a test reads it, not when the cases are listed: ctest runs every case of a
// program as a process of its own, and each would otherwise first build every long text.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <utility>

namespace morvessa::prove {

class TestoRipetuto {
public:
    TestoRipetuto(const char *testo) : prima_(testo) {}
    TestoRipetuto(std::string testo) : prima_(std::move(testo)) {}
    TestoRipetuto(std::string prima, std::size_t volte, char carattere, std::string dopo = "")
        : prima_(std::move(prima)), dopo_(std::move(dopo)), volte_(volte), carattere_(carattere) {}

    std::string Testo() const { return prima_ + std::string(volte_, carattere_) + dopo_; }

    // What a failure or a listing shows: the start, the repeat in brief, the end, each cut short.
    friend void PrintTo(const TestoRipetuto &t, std::ostream *os) {
        *os << '"' << t.prima_.substr(0, 40) << (t.prima_.size() > 40 ? "..." : "");
        if (t.volte_ > 0) {
            *os << "\" + " << t.volte_ << " x '" << t.carattere_ << "' + \""
                << t.dopo_.substr(0, 40);
        }
        *os << '"';
    }

private:
    std::string prima_, dopo_;
    std::size_t volte_ = 0;
    char carattere_ = ' ';
};

} // namespace morvessa::prove
