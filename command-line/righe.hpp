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
int Righe(Formato formato, Verso verso);

// One calculation from the command line's three numbers.
int UnCalcolo(Formato formato, Verso verso, const std::array<std::string_view, 3> &numeri);

} // namespace morvessa::riga
