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

Esito Controlla(std::string_view testo, const EsitiCampo &esiti) {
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

} // namespace

Ingressi LeggiIngressi(PrimoCampo primo, std::string_view a, std::string_view h,
                       std::string_view er) {
    const EsitiCampo &esitiPrimo = primo == PrimoCampo::Larghezza ? Larghezza : Impedenza;
    for (const auto &[testo, esiti] :
         {std::pair{a, &esitiPrimo}, std::pair{h, &Spessore}, std::pair{er, &Costante}}) {
        if (const Esito esito = Controlla(testo, *esiti); esito != Esito::Ok) {
            return {esito};
        }
    }
    Ingressi letti{Esito::Ok, LeggiNumero(a), LeggiNumero(h), LeggiNumero(er)};
    if (std::isinf(letti.primo)) {
        letti.esito = esitiPrimo.troppoGrande;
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
