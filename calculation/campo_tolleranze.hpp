#pragma once

// The field solver over a tolerance box w ± dw, h ± dh, er ± der, and as the caller asks also
// over the section's own inputs (t, s, the mask's thickness and er, the etch factor): every
// corner of the box solved, the lowest and highest figure among them, and whether the solver shows
// each figure moving the way the physics has it along every edge of the box. Where it does, the
// corners' extremes are the box's; where it does not, they are the corners' only, and the outcome
// says so.

#include "campo.hpp"
#include "campo_grandezze.hpp"
#include "campo_testi.hpp"
#include "esiti.hpp"
#include "tolleranze.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

namespace morvessa::campo {

// The inputs a box spans, in this order; a corner's index has bit i set where input i stands
// at its high end. The corners double with each input that varies: 256 with all eight.
enum IngressoScatola : int {
    ScatolaW,
    ScatolaH,
    ScatolaEr,
    ScatolaT,
    ScatolaS,
    ScatolaMascheraH,
    ScatolaMascheraEr,
    ScatolaIncisione,
    NumeroIngressiScatola
};
inline constexpr int NumeroAngoli = 1 << NumeroIngressiScatola;
static_assert(NumeroIngressiScatola ==
              std::tuple_size_v<decltype(EsitoTesti::angolo)>); // a refused corner's texts

// The section's own value of each input, in the order above.
std::array<double, NumeroIngressiScatola> FiniDi(const Sezione &sezione);

// How a figure moves as one input grows. Fermo: not at all, as in one homogeneous dielectric,
// where eps_eff is er whatever w and h. Uno: one way, either, where the physics gives no sign
// (kv under a mask of higher er than the board's: a wider strip holds more of its field in
// the board and less in the mask).
enum class Verso : std::int8_t { Scende = -1, Fermo = 0, Sale = 1, Uno = 2 };

// The figures a box bounds: the table's rows with extremes (RigheScatola), by their place
// among them; the physics of the box names four.
inline constexpr int NumeroFigureScatola = static_cast<int>(NumeroRigheScatola);
constexpr int ScatolaDi(std::size_t riga) {
    for (std::size_t k = 0; k < NumeroRigheScatola; ++k) {
        if (RigheScatola[k] == riga) {
            return static_cast<int>(k);
        }
    }
    return NumeroFigureScatola;
}
enum FiguraScatola : int {
    ScatolaZc = ScatolaDi(FiguraZc),
    ScatolaKv = ScatolaDi(FiguraKv),
    ScatolaZdiff = ScatolaDi(FiguraZdiff),
    ScatolaZcomm = ScatolaDi(FiguraZcomm),
};
static_assert(ScatolaZc < NumeroFigureScatola && ScatolaKv < NumeroFigureScatola &&
              ScatolaZdiff < NumeroFigureScatola && ScatolaZcomm < NumeroFigureScatola);

// Each as its row names and writes it, by the same place.
inline constexpr std::array<GrandezzaCampo, NumeroRigheScatola> VociScatola = [] {
    std::array<GrandezzaCampo, NumeroRigheScatola> voci{};
    for (std::size_t k = 0; k < NumeroRigheScatola; ++k) {
        voci[k] = GrandezzeCampo[RigheScatola[k]];
    }
    return voci;
}();

// One figure at one corner, with the solver's own estimate of its error (absolute).
using ValoreAngolo = Stima;

struct Estremo {
    double minimo = 0, massimo = 0;
    int angoloMinimo = 0, angoloMassimo = 0;
    // Along every edge of the box the figure moved the expected way by more than the two
    // corners' error estimates together (for Fermo: by no more than them; for Uno: the same
    // way along every edge of that input).
    bool ordineMostrato = false;
};

// The extremes of one figure over the corners that vary (bit i of an index may be set only
// where varia[i]), and whether its order is shown against versi.
Estremo EstremoDegliAngoli(const std::array<ValoreAngolo, NumeroAngoli> &angoli,
                           const std::array<bool, NumeroIngressiScatola> &varia,
                           const std::array<Verso, NumeroIngressiScatola> &versi);

// The way figure f moves as each input grows, for a box around this section from bassi to
// alti: Zc, kv, Zdiff and Zcomm fall as w or er grows and rise as h grows; kv does not move
// with w or h where every dielectric is air-like or the line is a stripline, and moves one way
// of its own with them under a mask of higher er than the board. More copper (a thicker strip
// of upright sides, a higher etch factor) holds more charge: the impedances fall, kv has no
// one sign. More dielectric in place of air (a thicker mask, a higher mask er) raises C and
// leaves C0 alone: all four fall. A wider gap couples the pair less: Zdiff rises, Zcomm falls.
// Where the box reaches the end at which an input stops acting (a mask of er 1, a mask or a
// copper of no thickness) the order is Uno, and the edges there cannot show it.
std::array<Verso, NumeroIngressiScatola>
VersiAttesi(FiguraScatola f, const Sezione &sezione,
            const std::array<double, NumeroIngressiScatola> &bassi,
            const std::array<double, NumeroIngressiScatola> &alti);

struct EstremiScatola {
    EsitoCampo esito = EsitoCampo::Ok; // the first refusal met at a corner
    int angoloRifiutato = -1;          // that corner
    int angoli = 0;                    // corners solved
    std::array<bool, NumeroIngressiScatola> varia{};
    std::array<Estremo, NumeroFigureScatola> figure{}; // those that apply to the section
    bool coppia = false;

    // Whether figure f applies: one strip's or a pair's.
    bool Applica(FiguraScatola f) const {
        return ValePer(RigheScatola[static_cast<std::size_t>(f)], coppia);
    }
    // Whether every figure that applies has its order shown.
    bool OrdineMostrato() const;
};

// The box around the section (the inputs of the box are not read from it): each input from
// bassi[i] to alti[i], varying only where the two differ. Each corner is checked and solved as a
// section of its own.
EstremiScatola RisolviScatola(const Sezione &sezione,
                              const std::array<double, NumeroIngressiScatola> &bassi,
                              const std::array<double, NumeroIngressiScatola> &alti,
                              const Opzioni &opzioni = {});

struct EsitoTestiScatola {
    // Ok when every order is shown; OrdineNonMostrato is a note beside the figures, not a
    // refusal.
    EsitoTesti esito;
    // For figure f, its lowest at 2 f and its highest at 2 f + 1; those that apply.
    std::array<std::string, 2 * NumeroFigureScatola> Testi;

    bool Nota() const { return esito.tipo == TipoEsitoTesti::OrdineNonMostrato; }
};
static_assert(NumeroFigureScatola <= std::tuple_size_v<decltype(EsitoTesti::nonMostrate)>);

// The tolerances on the section's own inputs, in the order t, s, mask thickness, mask er, etch
// factor (ScatolaT ... ScatolaIncisione): none where the section's text stands alone.
inline constexpr std::size_t NumeroTolleranzeSezione = NumeroIngressiScatola - ScatolaT;
using TolleranzeSezione = std::array<std::optional<Tolleranza>, NumeroTolleranzeSezione>;

// The section's texts (w, h and er read at each corner instead) and the box's ends as field
// texts, in the order w, h, er, as the tables' tolerance box writes its corners; with
// tolerances on the section's own inputs, each of those runs from its text less the amount to
// its text plus it, worked out exactly in decimal. A text that is not a number gives its
// outcome; a tolerance on an input the section does not have (a gap without a pair, a mask's
// without a mask, an etch factor's without etching) SenzaIngresso; one that takes the etch
// factor to 0 or below, which is upright copper and no longer etched, IncisioneAZero; a
// corner the solver refuses Angolo with the corner's texts; and no figure.
EsitoTestiScatola CalcolaScatolaCampo(const TestiSezione &testi,
                                      const std::array<std::string_view, 3> &bassi,
                                      const std::array<std::string_view, 3> &alti,
                                      std::string_view separatoreDecimale,
                                      const TolleranzeSezione &tolleranze = {});

} // namespace morvessa::campo
