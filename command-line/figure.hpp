#pragma once

#include "grandezze.hpp"

#include <string>
#include <string_view>

namespace morvessa::riga {

enum class Verso { Diretto, Inverso };

// The figures of one calculation: forward from (w, h, er), or inverse from (Zc, h, er) with
// the width found and every figure of that width. Always with the point.
struct Figure {
    std::string TestoW; // the inverse's width; empty going forward
    Grandezze Valori;   // Valori.Messaggio is the one message, when there is one
};

Figure CalcolaFigure(Verso verso, std::string_view a, std::string_view h, std::string_view er);

// The CSV header, and one row: the three input texts, the figures, the message.
void AggiungiIntestazioneCsv(std::string &uscita, Verso verso);
void AggiungiRigaCsv(std::string &uscita, Verso verso, const std::string (&ingresso)[3],
                     const Figure &figure);

// One JSON object on a line, with the same names as the CSV header.
void AggiungiRigaJson(std::string &uscita, Verso verso, const std::string (&ingresso)[3],
                      const Figure &figure);

// Plain lines for a person: "Zc = 40.44 Ω" and so on.
void AggiungiRighePersona(std::string &uscita, const Figure &figure);

} // namespace morvessa::riga
