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

// Zc against one field, from half its value to twice it in equal steps, the other two fields
// as they are; and a process window, a target Zc with its tolerance (absolute or '%').
struct EsitoCurva {
    Esito esito = Esito::Ok;
    std::vector<PuntoCurva> punti;
    double bandaBassa = 0, bandaAlta = 0;
    std::string testoBandaBassa, testoBandaAlta;
    int primoDentro = -1, ultimoDentro = -1; // the first and last point inside, or -1
};

EsitoCurva CalcolaCurva(std::string_view w, std::string_view h, std::string_view er,
                        Parametro parametro, int passi, std::string_view zcObiettivo,
                        std::string_view tolleranzaZc, std::string_view separatoreDecimale = ".");

} // namespace morvessa
