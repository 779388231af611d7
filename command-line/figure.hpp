#pragma once

#include "campo_testi.hpp"
#include "campo_tolleranze.hpp"
#include "colonne.hpp"
#include "esiti.hpp"
#include "grandezze.hpp"
#include "linea.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace morvessa::riga {

// Why a line could not even be handed to the calculation.
enum class ErroreRiga : std::uint8_t {
    Nessuno,
    RigaVuota,
    NumeroCampi,
    VirgoletteAperte,
    DopoVirgolette,
    Utf8NonValido,
    CarattereNullo,
    JsonNonValido,
    ChiaveMancante,
    ChiaveDoppia,
    ValoreNonValido,
    TroppeChiavi,
    ChiaveNuova,
    ColonnaMancante,
};

// The figures of one row: the reading's outcome, then the calculation's, and its values.
struct Figure {
    ErroreRiga riga = ErroreRiga::Nessuno;
    std::size_t campi = 0, attesi = 0; // NumeroCampi: how many fields, how many wanted
    std::string chiave; // ValoreNonValido, ChiaveNuova, ColonnaMancante: the key or column
    MotivoNomi nomi;    // ChiaveMancante, ChiaveDoppia: why the object's keys give no columns
    Esito esito = Esito::Ok;
    std::string TestoW; // the inverse's width
    std::string TestoS; // the inverse's gap, when it is searched
    Linea valori{};
    double zcMinima = 0, zcMassima = 0; // ZcFuoriPortata
    // Once the row is good: the core's figures, each worked out once, and with tolerances the
    // lowest and highest of those the box bounds (Limitate).
    Valori grandezze{};
    ValoriLimitati minime{}, massime{};
    // With --campo, once the tables have their figures: the solver's texts, or why there are
    // none.
    std::optional<campo::EsitoTestiCampo> campo;
    // With --campo and tolerances, once the solver has its figures: its extremes over the box,
    // or why there are none, or a note beside them.
    std::optional<campo::EsitoTestiScatola> scatolaCampo;

    bool Buone() const {
        return riga == ErroreRiga::Nessuno && esito == Esito::Ok && (!campo || campo->esito.Ok()) &&
               (!scatolaCampo || scatolaCampo->esito.Ok() || scatolaCampo->Nota());
    }
    // The figures stand, and a message beside them says what they are not.
    bool Nota() const { return Buone() && scatolaCampo && scatolaCampo->Nota(); }
};

// A row's own texts for the cross-section, in the order of Sezione's: those it has no column
// for, or leaves empty, are the options'.
using SezioneRiga = std::array<std::optional<std::string_view>, VociSezione>;

// Forward from (w, h, er), or inverse from (Zc, h, er): the width (or a pair's gap, for the
// section's width) found and its figures; with
// tolerances, also the extremes over the box around (w, h, er); with --campo, the solver's
// figures for the same w, h and er.
void Calcola(Figure &figure, const Modo &modo, std::string_view a, std::string_view h,
             std::string_view er, const SezioneRiga &sezione = {});

// A figure's text as it is written, with the given decimal separator; nothing when the row
// has a message. Messaggio and Codice are not figures of this kind: see below.
void AggiungiFigura(std::string &uscita, Ruolo ruolo, const Figure &figure,
                    std::string_view separatore);

// Why names give no columns, in Italian.
std::string FraseNomi(const MotivoNomi &motivo);

// The row's one message, in Italian, and its stable code; both empty when the row is good.
std::string Messaggio(const Figure &figure, std::string_view separatore);
std::string_view CodiceDi(const Figure &figure);

} // namespace morvessa::riga
