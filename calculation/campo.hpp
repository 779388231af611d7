#pragma once

// The quasi-static (TEM) field solution of a line's cross-section: capacitance per length with
// and without the dielectrics, from finite elements refined until their own error estimate is
// under a target. Lengths in any one unit (the figures depend only on their ratios).

#include <cstdint>

namespace morvessa::campo {

enum class Geometria : std::uint8_t {
    Microstriscia, // ground plane, board, air above, open
    Stripline,     // two ground planes 2 h apart, one dielectric, the copper midway
};

struct Sezione {
    Geometria geometria = Geometria::Microstriscia;
    double w = 1;  // bottom width of each strip
    double h = 1;  // board height (stripline: half the plane spacing)
    double er = 1; // board permittivity
    double t = 0;  // copper thickness; 0 is an infinitely thin strip
    bool coppia = false;
    double s = 0;          // a pair's edge-to-edge gap at the bottom
    double maschera = 0;   // conformal solder mask thickness (microstrip only); 0: none
    double erMaschera = 1; // its permittivity
    double incisione = 0;  // etch factor t / ((w - w_top) / 2); 0: rectangular copper
};

// Every way a solution can end. Only Ok and NonConvergente carry figures; with
// NonConvergente they are the finest reached and Errore says how far from the target.
enum class EsitoCampo : std::uint8_t {
    Ok,
    NonFinito,              // some input is not a finite number
    DimensioneNonPositiva,  // w or h not above 0, t or the mask below 0
    ErSottoUno,             // a permittivity below 1
    RapportoFuori,          // w / h outside 0.01 ... 100
    SpessoreOltreLarghezza, // t > w
    SpessoreFuori,          // t / h above 10, or a stripline's copper reaching a plane
    IncisioneNonValida,     // etch factor below 0, or leaving no top width
    DistanzaFuori,          // a pair's gap not above 0, or s / h outside 0.001 ... 100
    MascheraTroppoSpessa,   // mask thicker than 10 h
    MascheraSuStripline,    // a stripline has no mask
    NonConvergente,         // the estimate stayed above the target at the finest mesh allowed
};

// Smallest and largest w / h accepted.
inline constexpr double RapportoMinimo = 0.01;
inline constexpr double RapportoMassimo = 100;

// One mode's figures (a single strip has one; a pair's are per strip).
struct Modo {
    double C = 0;            // capacitance per length, F/m
    double C0 = 0;           // the same with every dielectric replaced by air, F/m
    double Zc = 0;           // ohm
    double EpsEff = 0;       // C / C0
    double kv = 0;           // 1 / sqrt(EpsEff)
    double L = 0;            // inductance per length, H/m
    double ErroreZc = 0;     // estimated relative error of Zc (0.0001 is 0.01 %)
    double ErroreEpsEff = 0; // estimated relative error of EpsEff
};

struct Risultato {
    EsitoCampo esito = EsitoCampo::Ok;
    Modo singolo{};    // one strip
    Modo dispari{};    // a pair: strips at +1 V and -1 V
    Modo pari{};       // a pair: both at +1 V
    double Zdiff = 0;  // 2 Zodd
    double Zcomm = 0;  // Zeven / 2
    int Livelli = 0;   // meshes solved
    int Incognite = 0; // unknowns of the finest mesh (per mode)
};

struct Opzioni {
    double Obiettivo = 1e-4; // target relative error of Zc
    // Refinements allowed after the first mesh: each has about sqrt 2 times the elements
    // along each side of the one before (past the third, as many as the rate says). A mesh of
    // more than 400,000 unknowns is never tried.
    int LivelliMassimi = 8;
};

// The first input that cannot be solved, or Ok.
EsitoCampo Controlla(const Sezione &sezione);

Risultato Risolvi(const Sezione &sezione, const Opzioni &opzioni = {});

} // namespace morvessa::campo
