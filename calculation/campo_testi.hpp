#pragma once

// The field solver as the page's panel meets it: the panel's field texts in, the figures as
// written texts out, or the outcome that says why there are none (worded by esiti.hpp).

#include "campo_equipotenziali.hpp"
#include "campo_grandezze.hpp"
#include "esiti.hpp"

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
    EsitoTesti esito;                            // Ok when there are figures
    std::array<std::string, NumeroFigure> Testi; // by row of GrandezzeCampo: those that apply,
                                                 // the others empty
    EsitoTesti tabelle; // why the tables give no Zc here (Tabelle, TabelleStripline), if not
};

// A field's text as the solver's texts read it: blanks around it gone, one decimal comma made
// a point.
std::string TestoConPunto(std::string_view testo);

// Reads the texts into the section: Geometria when the geometry is not known, Numero (and
// the field) when a text is not a number, else Ok.
struct Sezione;
EsitoTesti LeggiSezione(const TestiSezione &testi, Sezione &sezione);

// Reads the texts, solves the section and writes its figures with the given decimal
// separator. A field that is not a number, or a section the solver cannot solve or does not
// solve to its target, gives its outcome and no figure.
EsitoTestiCampo CalcolaCampo(const TestiSezione &testi, std::string_view separatoreDecimale);

// The panel's drawing of the field: the lines at 0.1, 0.2 ... 0.9 of the strip's potential.
struct EsitoEquipotenziali {
    EsitoTesti esito; // Ok when there are lines; else as CalcolaCampo has it
    std::vector<Equipotenziale> Linee;
};
EsitoEquipotenziali CalcolaEquipotenziali(const TestiSezione &testi);

} // namespace morvessa::campo
