#pragma once

#include "colonne.hpp"
#include "csv.hpp"
#include "figure.hpp"
#include "flussi.hpp"
#include "oggetto.hpp"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace morvessa::riga {

enum class Formato { Persona, Csv, Json };

// The JSON key of a CSV row's fields past its columns.
inline constexpr std::string_view ChiaveAltriCampi = "altri_campi";

// How the rows are written: the columns, the delimiter and the decimal mark. A file from a
// spreadsheet in Italian has ';' between fields and the decimal comma: it is answered so.
class Scrittore {
public:
    Scrittore(Formato formato, Modo modo);

    Formato formato() const { return formato_; }
    const Modo &modo() const { return modo_; }
    const Disposizione &disposizione() const { return d_; }
    char delimitatore() const { return delimitatore_; }

    void Disponi(Disposizione d) { d_ = std::move(d); }
    void PuntoEVirgola() {
        delimitatore_ = ';';
        separatore_ = ",";
    }

    void Intestazione(Uscita &uscita) const;

    // A row of fields and, when the line had more than the columns, the bytes of the rest,
    // kept at the end. `grezzi`: the split had no quote fault, so each field's bytes may be
    // echoed as they came; otherwise each field's bytes are written as its text. `ripulisci`:
    // the line is not clean UTF-8, and every echo is made so.
    void RigaDiCampi(Uscita &uscita, const std::vector<Campo> &campi,
                     std::optional<std::string_view> resto, bool grezzi, bool ripulisci,
                     const Figure &figure) const;

    // A row from a JSON object, with its own columns `propria` (a JSON answer keeps the
    // object's keys in place) and its input texts; in CSV the keys `altre` that the columns do
    // not hold come at the end, each as "key":value.
    void RigaDiOggetto(Uscita &uscita, const std::vector<Voce> &voci, const Disposizione &propria,
                       const std::array<std::string_view, 3> &ingressi,
                       const std::vector<std::size_t> &altre, const Figure &figure) const;

    // The persons' form: one figure a line.
    void Persona(Uscita &uscita, const Figure &figure) const;

private:
    enum class Come { Grezzo, Csv, Json };
    // A text echoed as it came, as a CSV field or as a JSON string; made clean UTF-8 when
    // `ripulisci`. A long one goes out piece by piece, so that it is never held twice.
    void Eco(Uscita &uscita, std::string_view testo, Come come, bool ripulisci, bool primo) const;

    // One row over the given columns: what came in echoed, the figures worked out, then the
    // tail.
    template <typename Echeggia, typename Coda>
    void Riga(Uscita &uscita, const Figure &figure, const Disposizione &d, const Echeggia &echeggia,
              const Coda &coda) const;

    Formato formato_;
    Modo modo_;
    Disposizione d_;
    char delimitatore_ = ',';
    std::string_view separatore_ = ".";
};

} // namespace morvessa::riga
