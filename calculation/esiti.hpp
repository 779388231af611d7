#pragma once

#include "campo.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace morvessa {

// Every way a calculation can end. The core returns these; the sentences and the stable codes
// that scripts branch on come from one table (Frase, Codice).
enum class Esito : std::uint8_t {
    Ok,
    WVuoto,
    WCarattere,
    HVuoto,
    HCarattere,
    ErVuoto,
    ErCarattere,
    FuoriIntervallo,
    WTroppoGrande,
    HTroppoGrande,
    ErTroppoGrande,
    HZero,
    EpsEffNonPositiva,
    // The inverse: its target field, then what only the inverse can refuse.
    ZcVuoto,
    ZcCarattere,
    ZcTroppoGrande,
    HTroppoGrandePerSintesi,
    NessunaLarghezza,
    ZcNonMonotona,
    ZcFuoriPortata,    // the sentence names the reachable range
    ZcIrraggiungibile, // no Zc written with two decimals can be reached at all
    // A tolerance box: its three texts, then the limits it may not cross.
    TolleranzaW,
    TolleranzaH,
    TolleranzaEr,
    TolHNonPositiva,
    TolRapportoBasso,
    TolRapportoAlto,
    TolErSottoUno,
    // The chart's process window: a target Zc and its tolerance.
    TolleranzaZc,
    TolleranzaZcIntera, // a band that would reach 0 ohm or below
};

inline constexpr int NumeroEsiti = static_cast<int>(Esito::TolleranzaZcIntera) + 1;

// The Italian sentence shown for an outcome; empty for Ok. For ZcFuoriPortata it is the
// sentence's fixed start: FraseCompleta adds the range.
std::string_view Frase(Esito esito);

// A stable lower-case code ("w_vuoto", "rapporto_fuori"); empty for Ok.
std::string_view Codice(Esito esito);

// The whole sentence. Only ZcFuoriPortata uses the two values, the lowest and highest Zc that
// can be reached, written as the results are, with the given decimal separator.
std::string FraseCompleta(Esito esito, double zcMinima = 0, double zcMassima = 0,
                          std::string_view separatoreDecimale = ".");

// The field solver's outcomes, from the same table: the sentence (empty for Ok) and a stable
// code ("campo_rapporto_fuori").
std::string_view Frase(campo::EsitoCampo esito);
std::string_view Codice(campo::EsitoCampo esito);

// The codes of what the solver's texts refuse before it solves: a geometry it does not know,
// and a field that is not a number.
inline constexpr std::string_view CodiceCampoGeometria = "campo_geometria";
inline constexpr std::string_view CodiceCampoNumero = "campo_numero";
// A target impedance the solver's widths do not reach.
inline constexpr std::string_view CodiceCampoFuoriPortata = "campo_zc_fuori_portata";
// Over a tolerance box, figures whose order the solver does not show: a note beside them.
inline constexpr std::string_view CodiceCampoScatolaNonMostrata = "campo_tol_ordine_non_mostrato";
// A box on an input the section does not have, and one that takes the etch factor to 0.
inline constexpr std::string_view CodiceCampoScatolaSenzaIngresso = "campo_tol_senza_ingresso";
inline constexpr std::string_view CodiceCampoScatolaIncisioneZero = "campo_tol_incisione_zero";
// A tolerance text on one of the section's own inputs that is not one.
inline constexpr std::string_view CodiceCampoScatolaTolleranza = "campo_tol_numero";

namespace campo {

// The solver's texts' fields, in the panel's order, then the searches' targets: the one a
// text that is not a number names.
enum class CampoTesto : std::uint8_t {
    W,
    H,
    Er,
    T,
    S,
    Maschera,
    ErMaschera,
    Incisione,
    ZcVoluta,
    ZdiffVoluta,
};
inline constexpr std::size_t NumeroCampiTesto =
    static_cast<std::size_t>(CampoTesto::ZdiffVoluta) + 1;

// Every way the solver's texts can end (campo_testi, campo_tolleranze, campo_ricerca).
enum class TipoEsitoTesti : std::uint8_t {
    Ok,
    Geometria,         // not a geometry the solver knows
    Numero,            // campo: a text that is not a number
    Risolutore,        // risolutore: the solver's refusal
    Tabelle,           // tabelle: the tables' refusal, where a search or a box needs them
    TabelleStripline,  // beside the figures: the tables are of a strip over one plane alone
    FuoriPortata,      // coppia, minima, massima: the target is out of the widths' reach
    Angolo,            // angolo, risolutore: a corner of the tolerance box refused
    OrdineNonMostrato, // nonMostrate: beside the box's figures, those whose order is not shown
    SenzaIngresso,     // campo: a tolerance on an input the section does not have
    IncisioneAZero,    // a box whose etch factor reaches 0, which is unetched copper
    Tolleranza,        // campo: a tolerance on that input not a non-negative number or percent
};

// An outcome and its values; each surface words it with FraseCompleta and Codice below.
struct EsitoTesti {
    TipoEsitoTesti tipo = TipoEsitoTesti::Ok;
    CampoTesto campo = CampoTesto::W;
    EsitoCampo risolutore = EsitoCampo::Ok;
    Esito tabelle = Esito::Ok;
    bool coppia = false;            // the range is of Zdiff, not Zc
    double minima = 0, massima = 0; // the solver's lowest and highest Zc (Zdiff) reached
    // The corner's w, h and er, as their texts were given, then those of t, s, the mask's
    // thickness and er and the etch factor that the box varies (empty where it does not).
    std::array<std::string, 8> angolo;
    // The names of the figures whose order is not shown, in the table's order (its nome).
    std::array<std::string_view, 4> nonMostrate{};
    std::size_t quanteNonMostrate = 0;

    bool Ok() const { return tipo == TipoEsitoTesti::Ok; }
    bool operator==(const EsitoTesti &) const = default;
};

} // namespace campo

// The solver's texts' outcome as a sentence (empty for Ok), with the range's figures written
// with the given separator, and its stable code (empty for Ok and for TabelleStripline).
std::string FraseCompleta(const campo::EsitoTesti &esito,
                          std::string_view separatoreDecimale = ".");
std::string_view Codice(const campo::EsitoTesti &esito);

} // namespace morvessa
