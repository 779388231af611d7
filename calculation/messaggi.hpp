#pragma once

#include <array>
#include <string_view>

// Every text the calculation can hand back to the user.
namespace morvessa::messaggi {

inline constexpr std::string_view WVuoto =
    "Hai dimenticato di scrivere la larghezza della stripline in mm!";
inline constexpr std::string_view WCarattere =
    "Errore di inserimento dati per la larghezza della stripline w. Puoi scrivere soltanto "
    "numeri razionali con il punto come separatore decimale, anche in forma esponenziale. "
    "Ad es: 1.23 , 1E-5 , 5E3";
inline constexpr std::string_view HVuoto =
    "Hai dimenticato di scrivere lo spessore della vetronite in mm!";
inline constexpr std::string_view HCarattere =
    "Errore di inserimento dati per lo spessore della vetronite h. Puoi scrivere soltanto "
    "numeri razionali con il punto come separatore decimale, anche in forma esponenziale. "
    "Ad es: 1.23 , 1E-5 , 5E3";
inline constexpr std::string_view ErVuoto =
    "Hai dimenticato di scrivere la costante dielettrica relativa della vetronite!";
inline constexpr std::string_view ErCarattere =
    "Errore di inserimento dati per la costante dielettrica relativa della vetronite. Puoi "
    "scrivere soltanto numeri razionali con il punto come separatore decimale, anche in forma "
    "esponenziale. Ad es: 1.23 , 1E-5 , 5E3";
inline constexpr std::string_view FuoriIntervallo =
    "Sono permessi solo valori di w/h >= 0.1 e w/h <= 10";

inline constexpr std::string_view WTroppoGrande =
    "Il valore della larghezza della stripline w è troppo grande!";
inline constexpr std::string_view HTroppoGrande =
    "Il valore dello spessore della vetronite h è troppo grande!";
inline constexpr std::string_view ErTroppoGrande =
    "Il valore della costante dielettrica relativa della vetronite è troppo grande!";
inline constexpr std::string_view HZero = "Lo spessore della vetronite h non può essere zero!";
inline constexpr std::string_view EpsEffNonPositiva =
    "Con questa costante dielettrica relativa la costante dielettrica efficace risulta nulla o "
    "negativa: Zc e kv non si possono calcolare!";

inline constexpr std::array<std::string_view, 12> Tutti = {
    WVuoto,          WCarattere,    HVuoto,        HCarattere,     ErVuoto, ErCarattere,
    FuoriIntervallo, WTroppoGrande, HTroppoGrande, ErTroppoGrande, HZero,   EpsEffNonPositiva,
};

} // namespace morvessa::messaggi
