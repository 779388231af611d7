#pragma once

#include "linea.hpp"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace morvessa {

// Speed of light in vacuum, in m/s, exact by the definition of the metre.
inline constexpr double VelocitaLuce = 299792458.0;

// The figures a line gives, each from the line model's values.
double ZcDi(const Linea &linea);         // ohm
double KvDi(const Linea &linea);         // velocity factor
double EpsEffDi(const Linea &linea);     // effective permittivity
double RitardoDi(const Linea &linea);    // delay: sqrt(epsEff) / c, in ps/mm
double InduttanzaDi(const Linea &linea); // inductance: Zc * sqrt(epsEff) / c, in nH/mm
double CapacitaDi(const Linea &linea);   // capacitance: sqrt(epsEff) / (Zc * c), in pF/mm

// One figure of a line: what every surface needs to name it, write it and work it out.
struct Grandezza {
    std::string_view id;        // stable, for the code to find it by
    std::string_view colonna;   // the command line's CSV column and JSON key
    std::string_view etichetta; // the Italian label the command line writes before " = "
    std::string_view unita;     // written after the value, after a blank; empty for none
    std::string_view schema;    // the number pattern (FormattaNumero)
    double (*calcola)(const Linea &);
    // The columns of the lowest and highest value over a tolerance box, for a figure that the
    // box's two corners bound (CalcolaTolleranze); empty for the others.
    std::string_view colonnaMinima = {};
    std::string_view colonnaMassima = {};
    // The result box of the window and of the page that shows it (a control's name), or empty
    // when only the command line writes it.
    std::string_view riquadro = {};
};

// Every figure, in the order the command line writes them.
inline constexpr std::array<Grandezza, 6> Grandezze = {{
    {"zc", "zc_ohm", "Zc", "\xCE\xA9", "###0.00", ZcDi, "zc_min_ohm", "zc_max_ohm", "Label1"},
    {"kv", "kv", "kv", "", "#0.000", KvDi, "kv_min", "kv_max", "Label2"},
    {"eps_eff", "eps_eff",
     "\xCE\xB5"
     "eff",
     "", "#0.0000", EpsEffDi},
    {"ritardo", "ritardo_ps_mm", "ritardo", "ps/mm", "#0.000", RitardoDi},
    {"induttanza", "induttanza_nh_mm", "L", "nH/mm", "#0.00000", InduttanzaDi},
    {"capacita", "capacita_pf_mm", "C", "pF/mm", "#0.00000", CapacitaDi},
}};

inline constexpr std::size_t NumeroGrandezze = Grandezze.size();

// Where the figure of that id stands in the table; the table's size for none.
constexpr std::size_t IndiceGrandezza(std::string_view id) {
    for (std::size_t i = 0; i < Grandezze.size(); ++i) {
        if (Grandezze[i].id == id) {
            return i;
        }
    }
    return Grandezze.size();
}

inline constexpr std::size_t GrandezzaZc = IndiceGrandezza("zc");
inline constexpr std::size_t GrandezzaKv = IndiceGrandezza("kv");
static_assert(GrandezzaZc < NumeroGrandezze && GrandezzaKv < NumeroGrandezze);

// How the window writes its two results.
inline constexpr std::string_view SchemaZc = Grandezze[GrandezzaZc].schema;
inline constexpr std::string_view SchemaKv = Grandezze[GrandezzaKv].schema;

// The rows of the table that a choice takes, in its order.
template <std::size_t N>
constexpr std::array<std::size_t, N> RigheDi(bool (*scelta)(const Grandezza &)) {
    std::array<std::size_t, N> righe{};
    std::size_t k = 0;
    for (std::size_t i = 0; i < Grandezze.size(); ++i) {
        if (scelta(Grandezze[i])) {
            righe[k++] = i;
        }
    }
    return righe;
}
constexpr std::size_t Conta(bool (*scelta)(const Grandezza &)) {
    std::size_t quanti = 0;
    for (const auto &g : Grandezze) {
        quanti += scelta(g);
    }
    return quanti;
}
constexpr bool HaRiquadro(const Grandezza &g) {
    return !g.riquadro.empty();
}
constexpr bool HaEstremi(const Grandezza &g) {
    return !g.colonnaMinima.empty();
}

// How many figures a result box shows, and which: their rows in the table, in its order.
inline constexpr std::size_t NumeroRiquadri = Conta(HaRiquadro);
inline constexpr std::array<std::size_t, NumeroRiquadri> Riquadri =
    RigheDi<NumeroRiquadri>(HaRiquadro);

// How many figures a tolerance box bounds, and which, in the table's order.
inline constexpr std::size_t NumeroLimitate = Conta(HaEstremi);
inline constexpr std::array<std::size_t, NumeroLimitate> Limitate =
    RigheDi<NumeroLimitate>(HaEstremi);

// Where the figure of that row stands among the result boxes; NumeroRiquadri for none.
constexpr std::size_t RiquadroDi(std::size_t indice) {
    for (std::size_t k = 0; k < NumeroRiquadri; ++k) {
        if (Riquadri[k] == indice) {
            return k;
        }
    }
    return NumeroRiquadri;
}

// Where the figure of that row stands among those a tolerance box bounds; NumeroLimitate for
// none.
constexpr std::size_t LimitataDi(std::size_t indice) {
    for (std::size_t k = 0; k < NumeroLimitate; ++k) {
        if (Limitate[k] == indice) {
            return k;
        }
    }
    return NumeroLimitate;
}

// Every figure of one line, in the table's order, each worked out once.
using Valori = std::array<double, NumeroGrandezze>;
Valori CalcolaGrandezze(const Linea &linea);

// The figures a tolerance box bounds, in the order of Limitate.
using ValoriLimitati = std::array<double, NumeroLimitate>;
ValoriLimitati CalcolaLimitate(const Linea &linea);

// A figure's value written with its pattern and the given decimal separator.
std::string ScriviGrandezza(std::size_t indice, double valore,
                            std::string_view separatoreDecimale = ".");

} // namespace morvessa
