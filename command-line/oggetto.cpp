#include "oggetto.hpp"

#include "csv.hpp"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdint>
#include <utility>

namespace morvessa::riga {

namespace {

using Json = nlohmann::json;

// Reads the top level as keys and values, and writes anything nested back as compact JSON.
// Numbers keep the text they were written with (the parser's own value is not used), so the
// core reads them as it reads a field.
class Lettore final : public nlohmann::json_sax<Json> {
public:
    explicit Lettore(std::vector<Voce> &voci) : voci_(voci) {}

    bool null() override { return Scalare(Voce::Tipo::Altro, "null"); }
    bool boolean(bool valore) override {
        return Scalare(Voce::Tipo::Altro, valore ? "true" : "false");
    }
    bool number_integer(number_integer_t valore) override { return Intero(valore); }
    bool number_unsigned(number_unsigned_t valore) override { return Intero(valore); }
    bool number_float(number_float_t, const string_t &testo) override {
        return Scalare(Voce::Tipo::Numero, testo);
    }
    bool string(string_t &valore) override {
        if (profondita_ == 0) {
            return false;
        }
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
            voci_.emplace_back().nome = std::move(chiave);
            return true;
        }
        Separa();
        AggiungiStringaJson(voci_.back().valore, chiave);
        voci_.back().valore += ':';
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
        return Scalare(Voce::Tipo::Numero,
                       std::string_view(cifre, static_cast<std::size_t>(fine - cifre)));
    }
    bool Apri(char parentesi) {
        ++profondita_;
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
    int profondita_ = 0;
    std::vector<bool> primo_; // the open containers below the top level: empty so far?
    bool dopoChiave_ = false;
};

} // namespace

bool LeggiOggetto(std::string_view riga, std::vector<Voce> &voci) {
    voci.clear();
    Lettore lettore(voci);
    return Json::sax_parse(riga.begin(), riga.end(), &lettore, nlohmann::json::input_format_t::json,
                           true, false);
}

} // namespace morvessa::riga
