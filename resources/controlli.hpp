#pragma once

#include <array>

// The window's controls as laid out in twips (1/1440 inch, 15 to a pixel at 96 dpi). The
// window is built from this table and from nothing else.
namespace morvessa::finestra {

inline constexpr int TwipsPerPixel = 15;

inline constexpr int LarghezzaFinestra = 11055; // inside of the window
inline constexpr int AltezzaFinestra = 7980;
inline constexpr int SinistraFinestra = 1635; // requested opening position on the screen
inline constexpr int AltoFinestra = 2655;

constexpr int Pixel(int twips) {
    return twips / TwipsPerPixel;
}

enum class Tipo { CasellaTesto, Etichetta, Pulsante, Immagine };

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
};

using enum Tipo;
using enum Corpo;

inline constexpr std::array<DefinizioneControllo, 30> Controlli = {{
    {"Text1", CasellaTesto, 8160, 360, 1935, 375, "5", Normale, false, "larghezza w in mm"},
    {"Text2", CasellaTesto, 8160, 960, 1935, 375, "1.4", Normale, false, "spessore h in mm"},
    {"Text3", CasellaTesto, 8160, 1560, 1935, 375, "2.74", Normale, false,
     "costante dielettrica relativa εr"},
    {"Label3", Etichetta, 7800, 360, 255, 255, "w", Normale, false, nullptr, "Text1"},
    {"Label4", Etichetta, 7800, 960, 255, 255, "h", Normale, false, nullptr, "Text2"},
    {"Label10", Etichetta, 7680, 1560, 135, 255, "ε", Simbolo, false, nullptr, "Text3"},
    {"Label11", Etichetta, 7800, 1680, 135, 255, "r", Pedice, false, nullptr, "Text3"},
    {"Label5", Etichetta, 10200, 480, 495, 255, "[mm]", Normale, false, nullptr, "Text1"},
    {"Label6", Etichetta, 10200, 1080, 495, 255, "[mm]", Normale, false, nullptr, "Text2"},
    {"Label7", Etichetta, 7680, 2760, 375, 255, "Zc", Normale, false, nullptr, "Label1"},
    {"Label1", Etichetta, 8160, 2640, 1935, 375, "", Normale, true,
     "impedenza caratteristica Zc in ohm"},
    {"Label9", Etichetta, 10200, 2760, 375, 255, "[Ω]", Normale, false, nullptr, "Label1"},
    {"Label8", Etichetta, 7680, 3480, 375, 255, "kv", Normale, false, nullptr, "Label2"},
    {"Label2", Etichetta, 8160, 3360, 1935, 375, "", Normale, true, "fattore di velocità kv"},
    {"Label12", Etichetta, 240, 120, 5295, 255,
     "w = larghezza della pista in rame che costituisce la stripline", Normale},
    {"Label13", Etichetta, 240, 480, 6495, 255,
     "h = spessore della vetronite, cioè del dielettrico, della piastra doppio rame", Normale},
    {"Label14", Etichetta, 240, 840, 135, 255, "ε", Simbolo},
    {"Label15", Etichetta, 360, 960, 135, 255, "r", Pedice},
    {"Label16", Etichetta, 480, 960, 6375, 255,
     "= costante dielettrica relativa della vetronite, circa 2.74", Normale},
    {"Label17", Etichetta, 240, 1320, 6735, 255,
     "Zc = impedenza caratteristica della stripline così realizzata", Normale},
    {"Label18", Etichetta, 240, 1680, 6855, 255,
     "kv = fattore di velocità dell'onda elettromagnetica nella stripline", Normale},
    {"Label19", Etichetta, 240, 2160, 6735, 255,
     "l = lunghezza della stripline ricavabile col programma: Tarvolen", Normale},
    {"Label20", Etichetta, 240, 2520, 975, 255, "Dati: w, h, ", Normale},
    {"Label21", Etichetta, 1320, 2400, 135, 255, "ε", Simbolo},
    {"Label22", Etichetta, 1440, 2520, 135, 255, "r", Pedice},
    {"Label23", Etichetta, 1680, 2520, 4095, 255, ", calcolare Zc, kv", Normale},
    {"Command1", Pulsante, 1320, 3120, 855, 495, "Calcola", Normale},
    {"Command2", Pulsante, 2640, 3120, 855, 495, "Azzera", Normale},
    {"Command3", Pulsante, 3960, 3120, 855, 495, "Esci", Normale},
    {"Image1", Immagine, 120, 4320, 10605, 3150, "", Normale, false,
     "disegno della stripline sulla vetronite", nullptr,
     "A sinistra la pista in rame vista dall'alto, con la larghezza w e la lunghezza l; a "
     "destra la vetronite vista di taglio, con lo spessore h."},
}};

// Keyboard focus walks the fields and then the buttons, and wraps round.
inline constexpr std::array<const char *, 6> OrdineFuoco = {"Text1",    "Text2",    "Text3",
                                                            "Command1", "Command2", "Command3"};

} // namespace morvessa::finestra
