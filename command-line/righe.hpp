#pragma once

#include "colonne.hpp"

#include <array>
#include <string_view>

namespace morvessa::riga {

enum class Formato { Persona, Csv, Json };

// The exit statuses, as --help and the manual page give them.
inline constexpr int StatoBuono = 0;
inline constexpr int StatoMessaggio = 1; // at least one calculation gave a message
inline constexpr int StatoUso = 2;
inline constexpr int StatoUscita = 3;   // standard output could not be written
inline constexpr int StatoIngresso = 4; // standard input could not be read

// Rows from standard input to standard output, each as soon as its line is read; returns the
// exit status.
int Righe(Formato formato, const Modo &modo);

// The command line's three numbers: one calculation, or with series (START:STOP:STEP) one row
// for each combination, w outermost, then h, then er.
int UnCalcolo(Formato formato, const Modo &modo, const std::array<std::string_view, 3> &numeri);

// A series as its three decimal texts, or why it is not one (an empty reason: not a series).
struct EsitoSerie {
    bool serie = false;
    std::string errore;
};
EsitoSerie ControllaSerie(std::string_view testo);

} // namespace morvessa::riga
