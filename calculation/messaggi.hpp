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

// The inverse calculation: the target Zc field, then what only the inverse can refuse.
inline constexpr std::string_view ZcVuoto =
    "Hai dimenticato di scrivere l'impedenza caratteristica Zc desiderata in ohm!";
inline constexpr std::string_view ZcCarattere =
    "Errore di inserimento dati per l'impedenza caratteristica Zc. Puoi scrivere soltanto "
    "numeri razionali con il punto come separatore decimale, anche in forma esponenziale. "
    "Ad es: 1.23 , 1E-5 , 5E3";
inline constexpr std::string_view ZcTroppoGrande =
    "Il valore dell'impedenza caratteristica Zc è troppo grande!";
inline constexpr std::string_view HTroppoGrandePerSintesi =
    "Per calcolare w lo spessore della vetronite h può essere al massimo di 1000000 mm!";
inline constexpr std::string_view NessunaLarghezza =
    "Con questo spessore della vetronite h nessuna larghezza in millesimi di mm dà un rapporto "
    "w/h tra 0.1 e 10: w non si può calcolare!";
inline constexpr std::string_view ZcNonMonotona =
    "Con questa costante dielettrica relativa Zc non scende sempre al crescere di w, quindi "
    "più larghezze danno la stessa Zc: w non si può calcolare!";
// The range message is "Con questi valori di h e εr, Zc può andare soltanto da A a B Ω".
inline constexpr std::string_view IntervalloZcInizio =
    "Con questi valori di h e εr, Zc può andare soltanto da ";
inline constexpr std::string_view IntervalloZcMezzo = " a ";
inline constexpr std::string_view IntervalloZcFine = " Ω";
inline constexpr std::string_view ZcIrraggiungibile =
    "Con questi valori di h e εr nessuna Zc scritta con due decimali si può ottenere: w non si "
    "può calcolare!";

// Every fixed text the inverse can give; the range message is built from its three parts.
inline constexpr std::array<std::string_view, 15> TuttiSintesi = {
    ZcVuoto,
    ZcCarattere,
    HVuoto,
    HCarattere,
    ErVuoto,
    ErCarattere,
    ZcTroppoGrande,
    HTroppoGrande,
    ErTroppoGrande,
    HZero,
    EpsEffNonPositiva,
    HTroppoGrandePerSintesi,
    NessunaLarghezza,
    ZcNonMonotona,
    ZcIrraggiungibile,
};

// Tolerances: a box w ± dw, h ± dh, er ± der, each absolute or in percent.
inline constexpr std::string_view TolleranzaW =
    "La tolleranza di w deve essere un numero non negativo, in mm o in percentuale (0.05 o 2%)";
inline constexpr std::string_view TolleranzaH =
    "La tolleranza di h deve essere un numero non negativo, in mm o in percentuale (0.16 o 10%)";
inline constexpr std::string_view TolleranzaEr =
    "La tolleranza di εr deve essere un numero non negativo, assoluto o in percentuale "
    "(0.3 o 7%)";
inline constexpr std::string_view TolHNonPositiva =
    "Con queste tolleranze lo spessore della vetronite arriva a zero o sotto: h - dh deve "
    "restare sopra 0";
inline constexpr std::string_view TolRapportoBasso =
    "Con queste tolleranze w/h scende sotto 0.1: (w - dw) / (h + dh) deve restare almeno 0.1";
inline constexpr std::string_view TolRapportoAlto =
    "Con queste tolleranze w/h supera 10: (w + dw) / (h - dh) deve restare al massimo 10";
inline constexpr std::string_view TolErSottoUno =
    "Con queste tolleranze εr scende sotto 1: εr - dεr deve restare almeno 1, "
    "dove Zc e kv scendono sempre al crescere di w/h e di εr";

inline constexpr std::string_view TolleranzaZc =
    "La tolleranza di Zc deve essere un numero non negativo, in ohm o in percentuale (5 o 10%)";
inline constexpr std::string_view TolleranzaZcIntera =
    "La tolleranza di Zc deve essere minore di Zc voluta (meno del 100%): la fascia "
    "arriverebbe a 0 Ω o sotto";

} // namespace morvessa::messaggi
