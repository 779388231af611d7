#pragma once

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

// The field solver's panel: a text that is not a number, then each way the solver refuses.
// The field's name goes between the two parts.
inline constexpr std::string_view CampoNumeroInizio = "Errore di inserimento dati per ";
inline constexpr std::string_view CampoNumeroFine =
    ": scrivi un numero, con la virgola o con il punto come separatore decimale, anche in forma "
    "esponenziale. Ad es: 1,23 , 0.035 , 1E-2";
// The fields a text that is not a number names, in the panel's order, then the searches'
// targets.
inline constexpr std::string_view CampoNomeW = "la larghezza w";
inline constexpr std::string_view CampoNomeH = "lo spessore h";
inline constexpr std::string_view CampoNomeEr = "la costante dielettrica εr";
inline constexpr std::string_view CampoNomeT = "lo spessore del rame t";
inline constexpr std::string_view CampoNomeS = "la distanza s tra le piste";
inline constexpr std::string_view CampoNomeMaschera = "lo spessore del solder mask";
inline constexpr std::string_view CampoNomeErMaschera = "la costante dielettrica del solder mask";
inline constexpr std::string_view CampoNomeIncisione = "il fattore di incisione";
inline constexpr std::string_view CampoNomeZcVoluta = "la Zc voluta";
inline constexpr std::string_view CampoNomeZdiffVoluta = "la Zdiff voluta";
inline constexpr std::string_view CampoGeometria =
    "La sezione può essere soltanto una microstriscia o una stripline!";
inline constexpr std::string_view CampoNonFinito =
    "Uno dei valori della sezione è troppo grande per essere calcolato!";
inline constexpr std::string_view CampoDimensioneNonPositiva =
    "La larghezza w e lo spessore h devono essere maggiori di zero, lo spessore del rame t e "
    "quello del solder mask non possono essere negativi!";
inline constexpr std::string_view CampoErSottoUno =
    "La costante dielettrica relativa della vetronite e quella del solder mask devono essere "
    "almeno 1!";
inline constexpr std::string_view CampoRapportoFuori =
    "Il risolutore di campo accetta soltanto valori di w/h >= 0.01 e w/h <= 100";
inline constexpr std::string_view CampoSpessoreOltreLarghezza =
    "Lo spessore del rame t non può essere maggiore della larghezza w!";
inline constexpr std::string_view CampoSpessoreFuori =
    "Lo spessore del rame t è troppo grande: al massimo 10 volte h, e in una stripline il rame "
    "non deve arrivare ai piani di massa (t minore di 1,8 h)!";
inline constexpr std::string_view CampoIncisioneNonValida =
    "Il fattore di incisione non può essere negativo, e con questo fattore la pista non avrebbe "
    "più larghezza in cima: w deve essere maggiore di 2 t / fattore!";
inline constexpr std::string_view CampoDistanzaFuori =
    "La distanza s tra le due piste della coppia deve essere maggiore di zero, tra 0,001 e 100 "
    "volte h!";
inline constexpr std::string_view CampoMascheraTroppoSpessa =
    "Il solder mask non può essere più spesso di 10 volte h!";
inline constexpr std::string_view CampoMascheraSuStripline =
    "Una stripline non ha solder mask: lascia vuoto lo spessore del solder mask!";
inline constexpr std::string_view CampoTabelleMicrostriscia =
    "Le tabelle della finestra sono di una pista sopra un solo piano di massa: per una "
    "stripline non danno una Zc da confrontare.";
// The width for a target on the solver: Zc or Zdiff, then the reachable range, between the
// parts.
inline constexpr std::string_view CampoPortataZc = "Zc";
inline constexpr std::string_view CampoPortataZdiff = "Zdiff";
inline constexpr std::string_view CampoPortataInizio =
    "Con questa sezione, per il risolutore di campo ";
inline constexpr std::string_view CampoPortataDopoNome = " può andare soltanto da ";
inline constexpr std::string_view CampoPortataMezzo = " a ";
inline constexpr std::string_view CampoPortataFine = " Ω";
// The solver over a tolerance box: a corner it refuses, named between the parts, before the
// solver's own sentence; the figures whose order it does not show, between the other two.
inline constexpr std::string_view CampoScatolaAngoloInizio =
    "In un angolo della scatola delle tolleranze (w = ";
inline constexpr std::string_view CampoScatolaAngoloH = " mm, h = ";
inline constexpr std::string_view CampoScatolaAngoloEr = " mm, εr = ";
// The section's own inputs that the box varies, each after the one before, in the box's order.
inline constexpr std::string_view CampoScatolaAngoloT = ", t = ";
inline constexpr std::string_view CampoScatolaAngoloS = ", s = ";
inline constexpr std::string_view CampoScatolaAngoloMaschera = ", solder mask = ";
inline constexpr std::string_view CampoScatolaAngoloErMaschera = ", εr del solder mask = ";
inline constexpr std::string_view CampoScatolaAngoloIncisione = ", fattore di incisione = ";
inline constexpr std::string_view CampoScatolaAngoloMm = " mm";
inline constexpr std::string_view CampoScatolaAngoloFine = "): ";
// A tolerance on an input the section lacks, named between the parts (CampoNome...).
inline constexpr std::string_view CampoScatolaSenzaIngressoInizio = "La sezione non ha ";
inline constexpr std::string_view CampoScatolaSenzaIngressoFine =
    ": la sua tolleranza non ha niente da far variare!";
inline constexpr std::string_view CampoScatolaIncisioneZero =
    "Con questa tolleranza il fattore di incisione arriva a zero o sotto, e zero vuol dire rame "
    "non inciso: la tolleranza del fattore di incisione deve essere minore del fattore!";
// A tolerance text on one of the section's own inputs that is not one, the input named between.
inline constexpr std::string_view CampoScatolaTolleranzaInizio = "La tolleranza per ";
inline constexpr std::string_view CampoScatolaTolleranzaFine =
    " deve essere un numero non negativo, assoluto o in percentuale (0.01 o 10%)";
inline constexpr std::string_view CampoScatolaNonMostratoInizio = "Per ";
// "Zc", "Zc e kv", "a, b e c": the figures' names joined.
inline constexpr std::string_view CampoScatolaVirgola = ", ";
inline constexpr std::string_view CampoScatolaUltimo = " e ";
inline constexpr std::string_view CampoScatolaNonMostratoFine =
    " il risolutore di campo non mostra, oltre la sua stima dell'errore, un verso solo lungo "
    "ogni lato della scatola delle tolleranze: i minimi e i massimi sono soltanto quelli degli "
    "angoli della scatola.";
inline constexpr std::string_view CampoNonConvergente =
    "Il risolutore di campo non ha raggiunto la precisione voluta con la maglia più fine che "
    "si permette: per questa sezione non dà risultati!";

} // namespace morvessa::messaggi
