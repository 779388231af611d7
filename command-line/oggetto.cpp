/*
 * Turns a line holding one JSON object into a list of its top-level keys and values, in one pass
 * of nlohmann's SAX parser and without building a tree. LeggiOggetto first has the line scanned
 * for numbers that overflow a double, which the parser would refuse, and feeds it a copy with 0 in
 * their place. The handler counts numbers as they arrive and puts the original text back by that
 * count, so scan and handler must number them alike. Returning false from a callback ends the
 * parse.
 */
#include "oggetto.hpp"

#include "csv.hpp"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdint>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace morvessa::riga {

namespace {

using Json = nlohmann::json;

// Reads the top level as keys and values, and writes anything nested back as compact JSON.
// Numbers keep the text they were written with (the parser's own value is not used), so the
// core reads them as it reads a field.
class Lettore final : public nlohmann::json_sax<Json> {
public:
    Lettore(std::vector<Voce> &voci,
            const std::vector<std::pair<std::size_t, std::string_view>> &fuori)
        : voci_(voci), fuori_(fuori) {}

    bool Troppe() const { return troppe_; }

    bool null() override { return Scalare(Voce::Tipo::Altro, "null"); }
    bool boolean(bool valore) override {
        return Scalare(Voce::Tipo::Altro, valore ? "true" : "false");
    }
    bool number_integer(number_integer_t valore) override { return Intero(valore); }
    bool number_unsigned(number_unsigned_t valore) override { return Intero(valore); }
    bool number_float(number_float_t, const string_t &testo) override { return Numero(testo); }
    bool string(string_t &valore) override {
        if (profondita_ == 0) {
            return false;
        }
        // An empty primo_ means the value belongs directly to a top-level key, so the unescaped
        // text is taken as it is; deeper strings go through AggiungiStringaJson into the text
        // being rebuilt.
        if (primo_.empty()) {
            Voce &voce = voci_.back();
            voce.tipo = Voce::Tipo::Testo;
            voce.valore = std::move(valore);
            return true;
        }
        Separa();
        AggiungiStringaJson(voci_.back().valore, valore);
        return true;
    }
    bool binary(binary_t &) override { return false; }
    bool start_object(std::size_t) override { return Apri('{'); }
    bool key(string_t &chiave) override {
        if (profondita_ == 1) {
            // Checked before adding, so exactly ColonneMassime keys still pass. The flag tells
            // this stop from a syntax error, as both make the parse return false. A repeated key
            // gets a second entry.
            if (voci_.size() == ColonneMassime) {
                troppe_ = true;
                return false;
            }
            voci_.emplace_back().nome = std::move(chiave);
            return true;
        }
        Separa();
        AggiungiStringaJson(voci_.back().valore, chiave);
        voci_.back().valore += ':';
        // The value that follows must not get a comma; Separa uses the flag up once.
        dopoChiave_ = true;
        return true;
    }
    bool end_object() override { return Chiudi('}'); }
    bool start_array(std::size_t) override {
        if (profondita_ == 0) {
            return false; // the line must be an object
        }
        return Apri('[');
    }
    bool end_array() override { return Chiudi(']'); }
    bool parse_error(std::size_t, const std::string &,
                     const nlohmann::detail::exception &) override {
        return false;
    }

private:
    // Before a nested value or key: the comma that parts it from the one before.
    void Separa() {
        // For [1,{"b":2}]: 1 finds its array empty and only marks it filled, { gets the comma, b
        // opens the inner object without one, and 2 comes after a key, so the text comes back the
        // same.
        if (dopoChiave_) {
            dopoChiave_ = false;
            return;
        }
        if (!primo_.empty()) {
            if (!primo_.back()) {
                voci_.back().valore += ',';
            }
            primo_.back() = false;
        }
    }
    bool Scalare(Voce::Tipo tipo, std::string_view testo) {
        if (profondita_ == 0) {
            return false;
        }
        if (primo_.empty()) {
            Voce &voce = voci_.back();
            voce.tipo = tipo;
            voce.valore = testo;
            return true;
        }
        Separa();
        voci_.back().valore += testo;
        return true;
    }
    template <typename Intero_> bool Intero(Intero_ valore) {
        char cifre[24];
        const auto fine = std::to_chars(cifre, cifre + sizeof cifre, valore).ptr;
        return Numero(std::string_view(cifre, static_cast<std::size_t>(fine - cifre)));
    }
    // The numbers come in the line's order; one that was handed over as 0 gets its text back.
    bool Numero(std::string_view testo) {
        // In {"a":1,"b":1e999} fuori holds (1, 1e999): the first number arrives with numeri_ at 0
        // and stays, the second with 1 and trades its 0 for 1e999. Entries are in rising order, so
        // looking at the next one is enough.
        if (prossimo_ < fuori_.size() && fuori_[prossimo_].first == numeri_) {
            testo = fuori_[prossimo_++].second;
        }
        ++numeri_;
        return Scalare(Voce::Tipo::Numero, testo);
    }
    bool Apri(char parentesi) {
        ++profondita_;
        // The outermost brace writes nothing and adds nothing to primo_, which therefore stays one
        // shorter than the depth; Chiudi mirrors this.
        if (profondita_ == 1) {
            return true;
        }
        if (primo_.empty()) {
            voci_.back().tipo = Voce::Tipo::Altro;
        } else {
            Separa();
        }
        voci_.back().valore += parentesi;
        primo_.push_back(true);
        return true;
    }
    bool Chiudi(char parentesi) {
        --profondita_;
        if (profondita_ == 0) {
            return true;
        }
        voci_.back().valore += parentesi;
        primo_.pop_back();
        return true;
    }

    std::vector<Voce> &voci_;
    const std::vector<std::pair<std::size_t, std::string_view>> &fuori_;
    std::size_t numeri_ = 0, prossimo_ = 0;
    bool troppe_ = false;
    int profondita_ = 0;
    std::vector<bool> primo_; // the open containers below the top level: empty so far?
    bool dopoChiave_ = false;
};

// Whether the text is a number by the JSON grammar: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
bool NumeroJson(std::string_view t) {
    std::size_t i = 0;
    const auto cifre = [&] {
        const std::size_t da = i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
            ++i;
        }
        return i > da;
    };
    if (i < t.size() && t[i] == '-') {
        ++i;
    }
    if (i < t.size() && t[i] == '0') {
        ++i;
    } else if (!cifre()) {
        return false;
    }
    if (i < t.size() && t[i] == '.') {
        ++i;
        if (!cifre()) {
            return false;
        }
    }
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
            ++i;
        }
        if (!cifre()) {
            return false;
        }
    }
    return i == t.size();
}

// The numbers outside strings that a double cannot hold, each with its place among the line's
// numbers; and the line with each of them written 0. Nearly always there are none.
bool NumeriFuoriPortata(std::string_view riga,
                        std::vector<std::pair<std::size_t, std::string_view>> &fuori,
                        std::string &copia) {
    fuori.clear();
    std::size_t numeri = 0;
    bool stringa = false;
    for (std::size_t i = 0; i < riga.size(); ++i) {
        const char c = riga[i];
        if (stringa) {
            // Steps over the escaped character, so that \" does not end the string.
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                stringa = false;
            }
        } else if (c == '"') {
            stringa = true;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            // Takes the longest run of number characters, even a malformed one such as 1-2, which
            // is left unchanged for the parser to refuse.
            std::size_t fine = i;
            while (fine < riga.size() &&
                   (riga[fine] == '-' || riga[fine] == '+' || riga[fine] == '.' ||
                    riga[fine] == 'e' || riga[fine] == 'E' ||
                    (riga[fine] >= '0' && riga[fine] <= '9'))) {
                ++fine;
            }
            const std::string_view numero = riga.substr(i, fine - i);
            double valore = 0;
            // from_chars stops at the first character it cannot use, so without the grammar check
            // 1e999-3 would become 0 and a broken line would pass.
            if (NumeroJson(numero) &&
                std::from_chars(numero.data(), numero.data() + numero.size(), valore).ec ==
                    std::errc::result_out_of_range) {
                // The copy starts at the first such number with all that precedes it; until then
                // no byte is copied.
                if (fuori.empty()) {
                    copia.assign(riga.substr(0, i));
                }
                fuori.emplace_back(numeri, numero);
                copia += '0';
            } else if (!fuori.empty()) {
                copia += numero;
            }
            ++numeri;
            i = fine - 1;
            continue;
        }
        if (!fuori.empty()) {
            copia += c;
            // i has already moved past the backslash, so the escaped character is added here; the
            // bound covers a line ending in a backslash.
            if (stringa && c == '\\' && i < riga.size()) {
                copia += riga[i];
            }
        }
    }
    return !fuori.empty();
}

} // namespace

EsitoOggetto LeggiOggetto(std::string_view riga, std::vector<Voce> &voci) {
    voci.clear();
    // nlohmann ends its input at a NUL; such a line is never an object.
    if (riga.find('\0') != std::string_view::npos) {
        return EsitoOggetto::NonValido;
    }
    // Kept per thread to reuse their memory between lines. The views in fuori point into riga, so
    // they count only during this call.
    thread_local std::vector<std::pair<std::size_t, std::string_view>> fuori;
    thread_local std::string copia;
    const std::string_view testo =
        NumeriFuoriPortata(riga, fuori, copia) ? std::string_view(copia) : riga;
    Lettore lettore(voci, fuori);
    // With strict parsing on, text after the closing brace makes the parse fail; comments are not
    // accepted.
    const bool letto = Json::sax_parse(testo.begin(), testo.end(), &lettore,
                                       nlohmann::json::input_format_t::json, true, false);
    if (lettore.Troppe()) {
        return EsitoOggetto::TroppeChiavi;
    }
    return letto ? EsitoOggetto::Oggetto : EsitoOggetto::NonValido;
}

} // namespace morvessa::riga
