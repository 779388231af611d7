#pragma once

#include "colonne.hpp"
#include "scrittore.hpp"

namespace morvessa::riga {

// The exit statuses, as --help and the manual page give them.
inline constexpr int StatoBuono = 0;
inline constexpr int StatoMessaggio = 1; // at least one calculation gave a message
inline constexpr int StatoUso = 2;
inline constexpr int StatoUscita = 3;   // standard output could not be written
inline constexpr int StatoIngresso = 4; // standard input could not be read

// Rows from standard input (or the given descriptor) to standard output, each as soon as its
// record is read; returns the exit status.
int Righe(Formato formato, const Modo &modo, int ingresso = 0, int uscita = 1);

// The status for a failed write, said on standard error unless the reader went away.
int ErroreDiScrittura(int errore);

} // namespace morvessa::riga
