#pragma once

#include "esiti.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace morvessa {

// Which field a chart moves.
enum class Parametro : unsigned char { W, H, Er };

// One point of a chart: the moved field's value, and what "Calcola" shows for it.
struct PuntoCurva {
    std::string testoX; // exact decimal, with the given separator
    double x = 0;       // the same, read as the window reads it
    bool valido = false;
    double zc = 0;
    std::string testoZc; // as the window writes it; empty where there is no result
    bool dentro = false; // Zc inside the process window
};

// How one end of a run inside the band comes about: where the curve crosses the band's edge,
// at the first or last point drawn (the run goes on past the chart), or where the window stops
// giving a Zc.
enum class FineTratto : unsigned char { Incrocio, Grafico, Interruzione };

// One run of the curve inside the band, from its lower x to its higher.
struct TrattoDentro {
    double x[2] = {0, 0};  // its two ends
    double zc[2] = {0, 0}; // Zc there: the band's edge at a crossing
    std::string testoX[2]; // the ends written to a thousandth of the chart's span
    FineTratto fine[2] = {FineTratto::Grafico, FineTratto::Grafico};
    int primo = 0, ultimo = -1; // the points drawn inside it (none when primo > ultimo)
};

// Zc against one field, from half its value to twice it in equal steps, the other two fields
// as they are; and a process window, a target Zc with its tolerance (absolute or '%').
struct EsitoCurva {
    Esito esito = Esito::Ok;
    std::vector<PuntoCurva> punti;
    double bandaBassa = 0, bandaAlta = 0;
    std::string testoBandaBassa, testoBandaAlta;
    int primoDentro = -1, ultimoDentro = -1; // the first and last point inside, or -1
    // Where the curve itself is inside the band, crossings found between the points by
    // halving the interval on the window's own calculation until the two ends meet.
    std::vector<TrattoDentro> tratti;
};

EsitoCurva CalcolaCurva(std::string_view w, std::string_view h, std::string_view er,
                        Parametro parametro, int passi, std::string_view zcObiettivo,
                        std::string_view tolleranzaZc, std::string_view separatoreDecimale = ".");

} // namespace morvessa
