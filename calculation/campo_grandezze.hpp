#pragma once

// The field solver's figures: one table, in the form of the table model's (grandezze.hpp),
// that the solver's texts, its tolerance box, the command line and the page's bridge iterate.
// A new figure is one row here and its formula.

#include "campo.hpp"

#include <array>
#include <cstddef>
#include <string_view>

namespace morvessa::campo {

// The sections a figure is given for.
enum class Piste : unsigned char { Una, Coppia, Tutte };

// A figure's value with the solver's own estimate of its error, absolute.
struct Stima {
    double valore = 0;
    double errore = 0;
};

// The solver's figures of a solved section (Risolvi), each from its result.
Stima ZcCampoDi(const Risultato &r);         // one strip, ohm
Stima EpsEffCampoDi(const Risultato &r);     // one strip
Stima KvCampoDi(const Risultato &r);         // one strip
Stima ErroreCampoDi(const Risultato &r);     // Zc's own estimate, % (a pair: the larger mode's)
Stima InduttanzaCampoDi(const Risultato &r); // one strip, nH/mm
Stima CapacitaCampoDi(const Risultato &r);   // one strip, pF/mm
Stima ZoddDi(const Risultato &r);            // a pair, ohm
Stima ZevenDi(const Risultato &r);
Stima ZdiffDi(const Risultato &r);
Stima ZcommDi(const Risultato &r);

// One figure of the solver: what every surface needs to name it, write it and work it out.
struct GrandezzaCampo {
    std::string_view id;        // stable, for the code to find it by
    std::string_view colonna;   // the command line's CSV column and JSON key; empty for none
    std::string_view etichetta; // the label the command line writes before " = "; empty: not
                                // written for a person
    std::string_view unita;     // after the value and a blank; empty for none
    std::string_view schema;    // the number pattern (FormattaNumero)
    // Its formula; none for the tables' figures beside the solver's, which the solver's texts
    // work out from the tables (CalcolaCampo).
    Stima (*calcola)(const Risultato &);
    Piste piste;
    // The columns of its lowest and highest over a tolerance box (RisolviScatola); empty for a
    // figure the box does not bound.
    std::string_view colonnaMinima = {};
    std::string_view colonnaMassima = {};
    std::string_view nome = {}; // in a sentence, for the box's note
    // The page's output it is shown in (a control's id), or empty when only the command line
    // writes it.
    std::string_view riquadro = {};
    // Its place in the lines the command line writes for a person: one strip's as the tables'
    // own (Zc, kv, eps_eff ...), then a pair's, the error and the tables' distance last.
    int lettura = 0;
};

// Every figure, in the order of the command line's columns and the page's outputs.
inline constexpr std::array<GrandezzaCampo, 12> GrandezzeCampo = {{
    {"zc_campo", "zc_campo_ohm", "Zc campo", "\xCE\xA9", "###0.00", ZcCampoDi, Piste::Una,
     "zc_campo_min_ohm", "zc_campo_max_ohm", "Zc", "CampoZc", 1},
    {"eps_eff_campo",
     "eps_eff_campo",
     "\xCE\xB5"
     "eff campo",
     "",
     "#0.0000",
     EpsEffCampoDi,
     Piste::Una,
     {},
     {},
     {},
     "CampoEpsEff",
     3},
    {"kv_campo", "kv_campo", "kv campo", "", "#0.000", KvCampoDi, Piste::Una, "kv_campo_min",
     "kv_campo_max", "kv", "CampoKv", 2},
    {"errore_campo",
     "errore_campo_pct",
     "errore campo",
     "%",
     "0.0000",
     ErroreCampoDi,
     Piste::Tutte,
     {},
     {},
     {},
     "CampoErrore",
     20},
    // The tables' Zc for the same w, h and er, as the window writes it, and how far it is from
    // the solver's, in %, with its sign: for a microstrip only.
    {"zc_tabelle", {}, {}, {}, "###0.00", nullptr, Piste::Una, {}, {}, {}, "CampoZcTabelle"},
    {"scarto_tabelle",
     {},
     "scarto tabelle",
     "%",
     "0.00",
     nullptr,
     Piste::Una,
     {},
     {},
     {},
     "CampoScarto",
     21},
    {"zodd",
     "zodd_ohm",
     "Zodd",
     "\xCE\xA9",
     "###0.00",
     ZoddDi,
     Piste::Coppia,
     {},
     {},
     {},
     "CampoZodd",
     10},
    {"zeven",
     "zeven_ohm",
     "Zeven",
     "\xCE\xA9",
     "###0.00",
     ZevenDi,
     Piste::Coppia,
     {},
     {},
     {},
     "CampoZeven",
     11},
    {"zdiff", "zdiff_ohm", "Zdiff", "\xCE\xA9", "###0.00", ZdiffDi, Piste::Coppia, "zdiff_min_ohm",
     "zdiff_max_ohm", "Zdiff", "CampoZdiff", 12},
    {"zcomm", "zcomm_ohm", "Zcomm", "\xCE\xA9", "###0.00", ZcommDi, Piste::Coppia, "zcomm_min_ohm",
     "zcomm_max_ohm", "Zcomm", "CampoZcomm", 13},
    {"induttanza_campo",
     "induttanza_campo_nh_mm",
     "L campo",
     "nH/mm",
     "#0.00000",
     InduttanzaCampoDi,
     Piste::Una,
     {},
     {},
     {},
     {},
     4},
    {"capacita_campo",
     "capacita_campo_pf_mm",
     "C campo",
     "pF/mm",
     "#0.00000",
     CapacitaCampoDi,
     Piste::Una,
     {},
     {},
     {},
     {},
     5},
}};

inline constexpr std::size_t NumeroFigure = GrandezzeCampo.size();

// Where the figure of that id stands in the table; the table's size for none.
constexpr std::size_t IndiceFigura(std::string_view id) {
    for (std::size_t i = 0; i < GrandezzeCampo.size(); ++i) {
        if (GrandezzeCampo[i].id == id) {
            return i;
        }
    }
    return GrandezzeCampo.size();
}

// The rows that code names, by their ids.
inline constexpr std::size_t FiguraZc = IndiceFigura("zc_campo");
inline constexpr std::size_t FiguraEpsEff = IndiceFigura("eps_eff_campo");
inline constexpr std::size_t FiguraKv = IndiceFigura("kv_campo");
inline constexpr std::size_t FiguraErrore = IndiceFigura("errore_campo");
inline constexpr std::size_t FiguraZcTabelle = IndiceFigura("zc_tabelle");
inline constexpr std::size_t FiguraScarto = IndiceFigura("scarto_tabelle");
inline constexpr std::size_t FiguraZodd = IndiceFigura("zodd");
inline constexpr std::size_t FiguraZeven = IndiceFigura("zeven");
inline constexpr std::size_t FiguraZdiff = IndiceFigura("zdiff");
inline constexpr std::size_t FiguraZcomm = IndiceFigura("zcomm");
inline constexpr std::size_t FiguraInduttanza = IndiceFigura("induttanza_campo");
inline constexpr std::size_t FiguraCapacita = IndiceFigura("capacita_campo");
static_assert(FiguraZc < NumeroFigure && FiguraEpsEff < NumeroFigure && FiguraKv < NumeroFigure &&
              FiguraErrore < NumeroFigure && FiguraZcTabelle < NumeroFigure &&
              FiguraScarto < NumeroFigure && FiguraZodd < NumeroFigure &&
              FiguraZeven < NumeroFigure && FiguraZdiff < NumeroFigure &&
              FiguraZcomm < NumeroFigure && FiguraInduttanza < NumeroFigure &&
              FiguraCapacita < NumeroFigure);

// Whether the figure of that row is given for a pair (coppia) or for one strip.
constexpr bool ValePer(std::size_t indice, bool coppia) {
    const Piste p = GrandezzeCampo[indice].piste;
    return p == Piste::Tutte || (p == Piste::Coppia) == coppia;
}

// The rows that a tolerance box bounds, in the table's order.
constexpr std::size_t ContaScatola() {
    std::size_t quante = 0;
    for (const auto &g : GrandezzeCampo) {
        if (!g.colonnaMinima.empty()) {
            ++quante;
        }
    }
    return quante;
}
inline constexpr std::size_t NumeroRigheScatola = ContaScatola();
inline constexpr std::array<std::size_t, NumeroRigheScatola> RigheScatola = [] {
    std::array<std::size_t, NumeroRigheScatola> righe{};
    std::size_t k = 0;
    for (std::size_t i = 0; i < GrandezzeCampo.size(); ++i) {
        if (!GrandezzeCampo[i].colonnaMinima.empty()) {
            righe[k++] = i;
        }
    }
    return righe;
}();

// The rows with a line for a person, in the order it is written.
constexpr std::size_t ContaLettura() {
    std::size_t quante = 0;
    for (const auto &g : GrandezzeCampo) {
        if (!g.etichetta.empty()) {
            ++quante;
        }
    }
    return quante;
}
inline constexpr std::array<std::size_t, ContaLettura()> RigheLettura = [] {
    std::array<std::size_t, ContaLettura()> righe{};
    std::size_t k = 0;
    for (std::size_t i = 0; i < GrandezzeCampo.size(); ++i) {
        if (!GrandezzeCampo[i].etichetta.empty()) {
            righe[k++] = i;
        }
    }
    // By place; a sort by insertion, as constexpr wants it.
    for (std::size_t i = 1; i < righe.size(); ++i) {
        for (std::size_t j = i;
             j > 0 && GrandezzeCampo[righe[j]].lettura < GrandezzeCampo[righe[j - 1]].lettura;
             --j) {
            const std::size_t t = righe[j];
            righe[j] = righe[j - 1];
            righe[j - 1] = t;
        }
    }
    return righe;
}();

} // namespace morvessa::campo
