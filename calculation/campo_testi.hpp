#pragma once

// The field solver as the page's panel meets it: the panel's field texts in, the figures as
// written texts out, or one Italian sentence that says why there are none.

#include "campo_equipotenziali.hpp"
#include "campo_grandezze.hpp"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace morvessa::campo {

// The panel's texts, each as typed; the comma and the point both mark decimals. An empty gap
// is a single strip; an empty mask thickness, mask permittivity or etch factor is none.
struct TestiSezione {
    std::string_view geometria; // "microstriscia" or "stripline"
    std::string_view w, h, er, t, s, maschera, erMaschera, incisione;
};

struct EsitoTestiCampo {
    std::string Messaggio;                       // empty when there are figures
    std::string_view Codice;                     // the message's stable code, for scripts
    std::array<std::string, NumeroFigure> Testi; // by row of GrandezzeCampo: those that apply,
                                                 // the others empty
    std::string MessaggioTabelle;                // why the tables give no Zc here, if they do not
};

// Reads the texts into the section: a message (and no more) when one is not a number or the
// geometry is not known.
struct Sezione;
EsitoTestiCampo LeggiSezione(const TestiSezione &testi, Sezione &sezione);

// Reads the texts, solves the section and writes its figures with the given decimal
// separator. A field that is not a number, or a section the solver cannot solve or does not
// solve to its target, gives a message and no figure.
EsitoTestiCampo CalcolaCampo(const TestiSezione &testi, std::string_view separatoreDecimale);

// The panel's drawing of the field: the lines at 0.1, 0.2 ... 0.9 of the strip's potential.
struct EsitoEquipotenziali {
    std::string Messaggio; // empty when there are lines; else as CalcolaCampo says it
    std::vector<Equipotenziale> Linee;
};
EsitoEquipotenziali CalcolaEquipotenziali(const TestiSezione &testi);

} // namespace morvessa::campo
