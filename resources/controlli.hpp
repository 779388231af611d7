#pragma once

#include <array>

// The window's controls as laid out in twips (1/1440 inch, TwipsPerPixel to a pixel at
// 96 dpi). The window is built from this table and from nothing else. The table itself is
// data, resources/controlli.json, which the scripts and the tests read too; CMake writes it
// out as the constants below (controlli_dati.hpp, in the build tree), so the program reads no
// file for it.
namespace morvessa::finestra {

enum class Tipo { CasellaTesto, Etichetta, Pulsante, Immagine };

// What the window does with a control: the fields in the order the calculation takes them, the
// buttons in their order, the drawing. Most controls have none; a result box is found by the
// figure that names it (Grandezza::riquadro). Each role is one control's, of its kind, as the
// build checks when it reads the table.
enum class Ruolo { Nessuno, W, H, Er, Calcola, Azzera, Esci, Disegno };

// Pixel sizes that match the point sizes at 96 dpi: 8.25 pt, 9.75 pt, 12 pt.
enum class Corpo { Normale = 11, Pedice = 13, Simbolo = 16 };

struct DefinizioneControllo {
    const char *nome;
    Tipo tipo;
    int sinistra, alto, larghezza, altezza; // twips
    const char *testo;                      // UTF-8
    Corpo corpo;
    bool risultato = false;                // white box with a border, right-aligned
    const char *nomeAccessibile = nullptr; // for screen readers
    const char *campo = nullptr;           // the field or result that this label names
    const char *descrizione = nullptr;     // for screen readers: what a picture shows
    Ruolo ruolo = Ruolo::Nessuno;
};

using enum Tipo;
using enum Corpo;

// TwipsPerPixel, the window's size and place (LarghezzaFinestra, AltezzaFinestra,
// SinistraFinestra, AltoFinestra), Controlli, and OrdineFuoco: keyboard focus walks the
// fields and then the buttons, and wraps round.
#include "controlli_dati.hpp"

constexpr int Pixel(int twips) {
    return twips / TwipsPerPixel;
}

} // namespace morvessa::finestra
