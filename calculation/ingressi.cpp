/*
 * Turns the texts of the three input fields into numbers, or into the one outcome that names the
 * field at fault. EsitiDi gives the outcomes for a field's role, and both the check of the text
 * and the later overflow test draw on them. LeggiIngressi checks all three texts before it
 * converts one, because LeggiNumero ignores whatever follows a number and reads a text without
 * digits as 0, which would hide a bad field.
 */
#include "ingressi.hpp"

#include "controllo.hpp"
#include "lettura.hpp"

#include <cmath>
#include <initializer_list>
#include <utility>

namespace morvessa {

namespace {

// A field's three outcomes: empty, forbidden character, too large.
struct EsitiCampo {
    Esito vuoto, carattere, troppoGrande;
};

constexpr EsitiCampo Larghezza{Esito::WVuoto, Esito::WCarattere, Esito::WTroppoGrande};
constexpr EsitiCampo Impedenza{Esito::ZcVuoto, Esito::ZcCarattere, Esito::ZcTroppoGrande};
constexpr EsitiCampo Spessore{Esito::HVuoto, Esito::HCarattere, Esito::HTroppoGrande};
constexpr EsitiCampo Costante{Esito::ErVuoto, Esito::ErCarattere, Esito::ErTroppoGrande};

const EsitiCampo &EsitiDi(RuoloCampo ruolo) {
    switch (ruolo) {
    case RuoloCampo::Larghezza:
        return Larghezza;
    case RuoloCampo::Impedenza:
        return Impedenza;
    case RuoloCampo::Spessore:
        return Spessore;
    case RuoloCampo::Costante:
        break;
    }
    return Costante;
}

} // namespace

Esito ControllaIngresso(RuoloCampo ruolo, std::string_view testo) {
    const EsitiCampo &esiti = EsitiDi(ruolo);
    switch (ControllaCampo(testo)) {
    case StatoCampo::Vuoto:
        return esiti.vuoto;
    case StatoCampo::Carattere:
        return esiti.carattere;
    case StatoCampo::Buono:
        break;
    }
    return Esito::Ok;
}

Ingressi LeggiIngressi(PrimoCampo primo, std::string_view a, std::string_view h,
                       std::string_view er) {
    const RuoloCampo ruoloPrimo =
        primo == PrimoCampo::Larghezza ? RuoloCampo::Larghezza : RuoloCampo::Impedenza;
    for (const auto &[testo, ruolo] : {std::pair{a, ruoloPrimo}, std::pair{h, RuoloCampo::Spessore},
                                       std::pair{er, RuoloCampo::Costante}}) {
        if (const Esito esito = ControllaIngresso(ruolo, testo); esito != Esito::Ok) {
            return {esito};
        }
    }
    Ingressi letti{Esito::Ok, LeggiNumero(a), LeggiNumero(h), LeggiNumero(er)};
    // LeggiNumero gives +-infinity past a double's range, so 1e999 and -1e999 both stop here.
    // Underflow gives 0 instead: an h of 1e-999 ends as HZero, and -0 compares equal to 0 too.
    if (std::isinf(letti.primo)) {
        letti.esito = EsitiDi(ruoloPrimo).troppoGrande;
    } else if (std::isinf(letti.spessore)) {
        letti.esito = Esito::HTroppoGrande;
    } else if (std::isinf(letti.costante)) {
        letti.esito = Esito::ErTroppoGrande;
    } else if (letti.spessore == 0) {
        letti.esito = Esito::HZero;
    }
    return letti;
}

} // namespace morvessa
