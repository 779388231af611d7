#pragma once

// The field solver's searches and its tolerance box as their callers meet them (the command
// line's rows and the page's panel): the section's texts in, the dimension found or the box's
// extremes as texts out, or the outcome that says why there are none.

#include "campo_testi.hpp"
#include "campo_tolleranze.hpp"
#include "esiti.hpp"

#include <array>
#include <string>
#include <string_view>

namespace morvessa::campo {

struct EsitoRicercaTesti {
    // Ok when a dimension was found. Tabelle where the tables answer for no width of the
    // search (the width's) or not for the width given (the gap's); FuoriPortata with the
    // range reached where the target is out of it.
    EsitoTesti esito;
    std::string Trovata; // the width or gap found, as a field text with the point: "3.025"
};

// The grid width whose solved Zc (a pair's Zdiff) is nearest the target, among those the tables
// answer for too, so that the width found has both figures: testi.w is not read, the target
// is read as the fields are. h and er go to the tables as they are.
EsitoRicercaTesti TrovaLarghezzaTesti(const TestiSezione &testi, std::string_view obiettivo);

// The grid gap, for the section's w, whose solved Zdiff is nearest the target (the section is
// taken as a pair; testi.s is not read). w, h and er go to the tables as they are, which must
// answer for them.
EsitoRicercaTesti TrovaDistanzaTesti(const TestiSezione &testi, std::string_view obiettivo);

// The solver over the tables' tolerance box around the section's w, h and er (dw, dh and der
// each an amount or a percent, as the tables take them), its ends the tables' corners' exact
// texts: where the tables refuse the box, Tabelle with their outcome and no figure. The section's
// own tolerances, as texts in the order of TolleranzeSezione (t, s, the mask's thickness and er,
// the etch factor), are read as dw is, a comma for the point: an empty one is none, one that is
// not a tolerance gives Tolleranza with its input; the rest as CalcolaScatolaCampo has it.
using TestiTolleranzeSezione = std::array<std::string_view, NumeroTolleranzeSezione>;
EsitoTestiScatola CalcolaScatolaTolleranze(const TestiSezione &testi, std::string_view dw,
                                           std::string_view dh, std::string_view der,
                                           std::string_view separatoreDecimale,
                                           const TestiTolleranzeSezione &sezione = {});

} // namespace morvessa::campo
