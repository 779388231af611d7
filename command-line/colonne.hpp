#pragma once

#include "campo_testi.hpp"
#include "campo_tolleranze.hpp"
#include "tolleranze.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvessa::riga {

enum class Verso { Diretto, Inverso };

// A tolerance box around every row: each read once, by the core, from its option; none given
// is 0. With --campo, the section's own inputs too: none given is no box on it.
struct Tolleranze {
    Tolleranza w, h, er;
    campo::TolleranzeSezione sezione{};
};

// The field solver's cross-section as the options give it, in the order of the roles
// Geometria ... Incisione, LarghezzaData: each text the value for every row that has no column
// of its name. The last, the width, is one only when the gap is searched.
inline constexpr std::size_t VociSezione = 7;
struct Sezione {
    std::array<std::string, VociSezione> testi{"microstriscia"};
};

// What every row is asked: forward or inverse, with or without tolerances, and with or without
// the field solver's figures. Inverse on the solver, the width is searched, or with distanza a
// pair's gap for a width given.
struct Modo {
    Verso verso = Verso::Diretto;
    bool distanza = false;
    std::optional<Tolleranze> tolleranze;
    std::optional<Sezione> campo;
};

// What a column holds. The inputs are read; every figure is worked out again on each row,
// in place when it comes in.
enum class Tipo : std::uint8_t {
    Altro, // the caller's own: echoed as it came
    W,
    H,
    Er,
    ZcObiettivo,
    Sezione, // the field solver's cross-section, only with --campo: indice in Sezione's texts
    WTrovata,
    STrovata,  // the gap found, only when it is searched
    Grandezza, // indice in the core's table of figures (Grandezze)
    Minima,    // its lowest over the tolerance box, only with tolerances
    Massima,   // its highest
    Campo,     // a figure of the field solver, only with --campo: indice is its row in the core's
               // table of the solver's figures (GrandezzeCampo), one with a column
    // The solver's extremes over the tolerance box, only with --campo and tolerances: indice is
    // 2 f for the lowest of the box's figure f (campo::VociScatola), 2 f + 1 for its highest.
    CampoScatola,
    Messaggio,
    Codice,
};

struct Ruolo {
    Tipo tipo = Tipo::Altro;
    std::uint8_t indice = 0;

    constexpr bool operator==(const Ruolo &) const = default;

    static const Ruolo Altro, W, H, Er, ZcObiettivo, WTrovata, STrovata, Messaggio, Codice;
    static const Ruolo Geometria, T, Coppia, MascheraH, MascheraEr, Incisione, LarghezzaData;
};

inline constexpr Ruolo Ruolo::Altro{Tipo::Altro};
inline constexpr Ruolo Ruolo::W{Tipo::W};
inline constexpr Ruolo Ruolo::H{Tipo::H};
inline constexpr Ruolo Ruolo::Er{Tipo::Er};
inline constexpr Ruolo Ruolo::ZcObiettivo{Tipo::ZcObiettivo};
inline constexpr Ruolo Ruolo::WTrovata{Tipo::WTrovata};
inline constexpr Ruolo Ruolo::STrovata{Tipo::STrovata};
inline constexpr Ruolo Ruolo::Messaggio{Tipo::Messaggio};
inline constexpr Ruolo Ruolo::Codice{Tipo::Codice};
// In the order of Sezione's texts.
inline constexpr Ruolo Ruolo::Geometria{Tipo::Sezione, 0};
inline constexpr Ruolo Ruolo::T{Tipo::Sezione, 1};
inline constexpr Ruolo Ruolo::Coppia{Tipo::Sezione, 2};
inline constexpr Ruolo Ruolo::MascheraH{Tipo::Sezione, 3};
inline constexpr Ruolo Ruolo::MascheraEr{Tipo::Sezione, 4};
inline constexpr Ruolo Ruolo::Incisione{Tipo::Sezione, 5};
inline constexpr Ruolo Ruolo::LarghezzaData{Tipo::Sezione, 6};
bool Figura(Ruolo ruolo);

// Whether the role is one of the field solver's own, input or figure.
bool DiCampo(Ruolo ruolo);

// The name a figure or an input is written with.
std::string_view NomeDi(Ruolo ruolo);

// The three inputs of a calculation, in the order the core takes them.
std::array<Ruolo, 3> Ingressi(Verso verso);

// The role of a column named so (case-insensitive, blanks at the ends ignored). With --zc,
// zc_ohm is the target unless the columns name a target already (conObiettivo). The
// tolerances' columns are figures only when there are tolerances.
Ruolo RuoloDi(std::string_view nome, const Modo &modo, bool conObiettivo);

// Whether any of the names is a target's own (zc_obiettivo_ohm or zc).
bool NominaObiettivo(const std::vector<std::string_view> &nomi);

struct Colonna {
    std::string nome; // the text, as a JSON key and as the CSV header writes it
    Ruolo ruolo;
};

// Where an input stands when the columns do not name it.
inline constexpr std::size_t Assente = static_cast<std::size_t>(-1);

// The columns of the output: those that came in, in place, then the figures that did not.
struct Disposizione {
    std::vector<Colonna> colonne;
    std::size_t entrate = 0;             // how many of them came in
    std::array<std::size_t, 3> indice{}; // where the three inputs stand, or Assente
    // Where the cross-section's columns stand, or Assente: then the option's value counts.
    std::array<std::size_t, VociSezione> sezione{Assente, Assente, Assente, Assente,
                                                 Assente, Assente, Assente};
};

// The columns when nothing names them: the three inputs in their order, then the figures.
Disposizione Normale(const Modo &modo);

// Why names give no columns: a name twice, a second column of one role, or an input missing.
enum class ErroreNomi : std::uint8_t { Nessuno, NomeDoppio, RuoloDoppio, IngressoMancante };
struct MotivoNomi {
    ErroreNomi errore = ErroreNomi::Nessuno;
    std::string nome; // NomeDoppio: the name as written out; RuoloDoppio: as it came
    Ruolo ingresso{}; // IngressoMancante: the input
};

// The columns that a header or a JSON object names. Every input must be named, and none twice;
// no name may stand twice. With --zc a target named zc_ohm is written zc_obiettivo_ohm, as
// zc_ohm is the Zc found. Otherwise why not (each surface words it).
struct EsitoDisposizione {
    std::optional<Disposizione> disposizione;
    MotivoNomi motivo;
};
EsitoDisposizione DaNomi(const std::vector<std::string_view> &nomi, const Modo &modo);

// The columns of names that DaNomi refuses, for a row that says why: the names as they came,
// the inputs that are there found (the others Assente), then the figures that are not there.
Disposizione DaNomiComeSono(const std::vector<std::string_view> &nomi, const Modo &modo);

// The columns with each input they lack added after them, by its own name.
Disposizione ConIngressi(Disposizione d, const Modo &modo);

} // namespace morvessa::riga
