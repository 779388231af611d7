/*
 * Checks the codes and the sentences of three kinds of outcome: Esito, EsitoCampo and EsitoTesti.
 * The first two tests compare hand-written tables with what Codice, Frase and FraseCompleta give.
 * The third walks the two enums by number and checks properties of the texts, such as being
 * distinct and not empty. The last runs the forward and the inverse calculation on inputs they
 * refuse and looks at the outcome that comes back. The tests share no state, so they can run in
 * any order.
 */
#include "calcolo.hpp"
#include "esiti.hpp"
#include "sintesi.hpp"

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using morvessa::Esito;
using morvessa::campo::EsitoCampo;

// Every sentence the core's outcomes are worded with, byte for byte, as the window, the page and
// the command line must show them, and each outcome's stable code. Written out here, not taken
// from the message table: a sentence changed there by mistake fails here.
TEST(Esiti, OgniFraseEOgniCodice) {
    struct Caso {
        Esito esito;
        // Views of string literals, which last as long as the program, so the rows own no text.
        std::string_view codice, frase;
    };
    // The ZcFuoriPortata row holds only the start of a sentence and ends with a space after "da":
    // Frase gives this fixed part, and FraseCompleta goes on with the two limits. Rows can stand
    // in any order, because coverage is checked through a set and not by position.
    const Caso casi[] = {
        {Esito::Ok, "", ""},
        {Esito::WVuoto, "w_vuoto",
         "Hai dimenticato di scrivere la larghezza della stripline in mm!"},
        {Esito::WCarattere, "w_carattere",
         "Errore di inserimento dati per la larghezza della stripline w. Puoi scrivere soltanto "
         "numeri razionali con il punto come separatore decimale, anche in forma esponenziale. Ad "
         "es: 1.23 , 1E-5 , 5E3"},
        {Esito::HVuoto, "h_vuoto",
         "Hai dimenticato di scrivere lo spessore della vetronite in mm!"},
        {Esito::HCarattere, "h_carattere",
         "Errore di inserimento dati per lo spessore della vetronite h. Puoi scrivere soltanto "
         "numeri razionali con il punto come separatore decimale, anche in forma esponenziale. Ad "
         "es: 1.23 , 1E-5 , 5E3"},
        {Esito::ErVuoto, "er_vuoto",
         "Hai dimenticato di scrivere la costante dielettrica relativa della vetronite!"},
        {Esito::ErCarattere, "er_carattere",
         "Errore di inserimento dati per la costante dielettrica relativa della vetronite. Puoi "
         "scrivere soltanto numeri razionali con il punto come separatore decimale, anche in forma "
         "esponenziale. Ad es: 1.23 , 1E-5 , 5E3"},
        {Esito::FuoriIntervallo, "rapporto_fuori",
         "Sono permessi solo valori di w/h >= 0.1 e w/h <= 10"},
        {Esito::WTroppoGrande, "w_troppo_grande",
         "Il valore della larghezza della stripline w è troppo grande!"},
        {Esito::HTroppoGrande, "h_troppo_grande",
         "Il valore dello spessore della vetronite h è troppo grande!"},
        {Esito::ErTroppoGrande, "er_troppo_grande",
         "Il valore della costante dielettrica relativa della vetronite è troppo grande!"},
        {Esito::HZero, "h_zero", "Lo spessore della vetronite h non può essere zero!"},
        {Esito::EpsEffNonPositiva, "eps_eff_non_positiva",
         "Con questa costante dielettrica relativa la costante dielettrica efficace risulta nulla "
         "o negativa: Zc e kv non si possono calcolare!"},
        {Esito::ZcVuoto, "zc_vuoto",
         "Hai dimenticato di scrivere l'impedenza caratteristica Zc desiderata in ohm!"},
        {Esito::ZcCarattere, "zc_carattere",
         "Errore di inserimento dati per l'impedenza caratteristica Zc. Puoi scrivere soltanto "
         "numeri razionali con il punto come separatore decimale, anche in forma esponenziale. Ad "
         "es: 1.23 , 1E-5 , 5E3"},
        {Esito::ZcTroppoGrande, "zc_troppo_grande",
         "Il valore dell'impedenza caratteristica Zc è troppo grande!"},
        {Esito::HTroppoGrandePerSintesi, "h_oltre_massimo",
         "Per calcolare w lo spessore della vetronite h può essere al massimo di 1000000 mm!"},
        {Esito::NessunaLarghezza, "nessuna_larghezza",
         "Con questo spessore della vetronite h nessuna larghezza in millesimi di mm dà un "
         "rapporto w/h tra 0.1 e 10: w non si può calcolare!"},
        {Esito::ZcNonMonotona, "zc_non_monotona",
         "Con questa costante dielettrica relativa Zc non scende sempre al crescere di w, quindi "
         "più larghezze danno la stessa Zc: w non si può calcolare!"},
        {Esito::ZcFuoriPortata, "zc_fuori_portata",
         "Con questi valori di h e εr, Zc può andare soltanto da "},
        {Esito::ZcIrraggiungibile, "zc_irraggiungibile",
         "Con questi valori di h e εr nessuna Zc scritta con due decimali si può ottenere: w non "
         "si può calcolare!"},
        {Esito::TolleranzaW, "tolleranza_w",
         "La tolleranza di w deve essere un numero non negativo, in mm o in percentuale (0.05 o "
         "2%)"},
        {Esito::TolleranzaH, "tolleranza_h",
         "La tolleranza di h deve essere un numero non negativo, in mm o in percentuale (0.16 o "
         "10%)"},
        {Esito::TolleranzaEr, "tolleranza_er",
         "La tolleranza di εr deve essere un numero non negativo, assoluto o in percentuale (0.3 o "
         "7%)"},
        {Esito::TolHNonPositiva, "tol_h_non_positiva",
         "Con queste tolleranze lo spessore della vetronite arriva a zero o sotto: h - dh deve "
         "restare sopra 0"},
        {Esito::TolRapportoBasso, "tol_rapporto_basso",
         "Con queste tolleranze w/h scende sotto 0.1: (w - dw) / (h + dh) deve restare almeno 0.1"},
        {Esito::TolRapportoAlto, "tol_rapporto_alto",
         "Con queste tolleranze w/h supera 10: (w + dw) / (h - dh) deve restare al massimo 10"},
        {Esito::TolErSottoUno, "tol_er_sotto_uno",
         "Con queste tolleranze εr scende sotto 1: εr - dεr deve restare almeno 1, dove Zc e kv "
         "scendono sempre al crescere di w/h e di εr"},
        {Esito::TolleranzaZc, "tolleranza_zc",
         "La tolleranza di Zc deve essere un numero non negativo, in ohm o in percentuale (5 o "
         "10%)"},
        {Esito::TolleranzaZcIntera, "tolleranza_zc_intera",
         "La tolleranza di Zc deve essere minore di Zc voluta (meno del 100%): la fascia "
         "arriverebbe a 0 Ω o sotto"},
    };
    // The outcomes met so far. With no outcome repeated and as many of them as NumeroEsiti, the
    // table covers the whole enum, so an outcome added and counted there without a row here fails
    // the size check below.
    std::set<Esito> visti;
    for (const auto &caso : casi) {
        EXPECT_EQ(morvessa::Codice(caso.esito), caso.codice);
        EXPECT_EQ(morvessa::Frase(caso.esito), caso.frase) << caso.codice;
        // The second member is false when the outcome was already in the set. A row entered twice
        // in a table that is otherwise complete leaves the size right, so it is caught only here.
        EXPECT_TRUE(visti.insert(caso.esito).second) << caso.codice;
    }
    EXPECT_EQ(visti.size(), static_cast<std::size_t>(morvessa::NumeroEsiti));

    // The field solver's.
    struct CasoCampo {
        EsitoCampo esito;
        std::string_view codice, frase;
    };
    // The same function names, Codice and Frase, take this second enum as well; the type of the
    // argument decides which texts are looked up.
    const CasoCampo casiCampo[] = {
        {EsitoCampo::Ok, "", ""},
        {EsitoCampo::NonFinito, "campo_non_finito",
         "Uno dei valori della sezione è troppo grande per essere calcolato!"},
        {EsitoCampo::DimensioneNonPositiva, "campo_dimensione_non_positiva",
         "La larghezza w e lo spessore h devono essere maggiori di zero, lo spessore del rame t e "
         "quello del solder mask non possono essere negativi!"},
        {EsitoCampo::ErSottoUno, "campo_er_sotto_uno",
         "La costante dielettrica relativa della vetronite e quella del solder mask devono essere "
         "almeno 1!"},
        {EsitoCampo::RapportoFuori, "campo_rapporto_fuori",
         "Il risolutore di campo accetta soltanto valori di w/h >= 0.01 e w/h <= 100"},
        {EsitoCampo::SpessoreOltreLarghezza, "campo_spessore_oltre_larghezza",
         "Lo spessore del rame t non può essere maggiore della larghezza w!"},
        {EsitoCampo::SpessoreFuori, "campo_spessore_fuori",
         "Lo spessore del rame t è troppo grande: al massimo 10 volte h, e in una stripline il "
         "rame non deve arrivare ai piani di massa (t minore di 1,8 h)!"},
        {EsitoCampo::IncisioneNonValida, "campo_incisione_non_valida",
         "Il fattore di incisione non può essere negativo, e con questo fattore la pista non "
         "avrebbe più larghezza in cima: w deve essere maggiore di 2 t / fattore!"},
        {EsitoCampo::DistanzaFuori, "campo_distanza_fuori",
         "La distanza s tra le due piste della coppia deve essere maggiore di zero, tra 0,001 e "
         "100 volte h!"},
        {EsitoCampo::MascheraTroppoSpessa, "campo_maschera_troppo_spessa",
         "Il solder mask non può essere più spesso di 10 volte h!"},
        {EsitoCampo::MascheraSuStripline, "campo_maschera_su_stripline",
         "Una stripline non ha solder mask: lascia vuoto lo spessore del solder mask!"},
        {EsitoCampo::NonConvergente, "campo_non_convergente",
         "Il risolutore di campo non ha raggiunto la precisione voluta con la maglia più fine che "
         "si permette: per questa sezione non dà risultati!"},
    };
    for (const auto &caso : casiCampo) {
        EXPECT_EQ(morvessa::Codice(caso.esito), caso.codice);
        EXPECT_EQ(morvessa::Frase(caso.esito), caso.frase) << caso.codice;
    }
    // The number of outcomes is taken from the last enumerator, which holds as long as the values
    // run from 0 without gaps. If one is added after NonConvergente, both this line and the second
    // loop of CodiciStabiliEDiversi must name the new last one.
    EXPECT_EQ(std::size(casiCampo), static_cast<std::size_t>(EsitoCampo::NonConvergente) + 1);

    // The range of the inverse, written as the results are, with their separator; the other
    // outcomes' whole sentence is their sentence.
    EXPECT_EQ(morvessa::FraseCompleta(Esito::ZcFuoriPortata, 14.05, 152.02),
              "Con questi valori di h e εr, Zc può andare soltanto da 14.05 a 152.02 Ω");
    // The fourth argument changes the separator in the two limits, 14.05 becoming 14,05; the call
    // above leaves it out and gets the point.
    EXPECT_EQ(morvessa::FraseCompleta(Esito::ZcFuoriPortata, 14.05, 152.02, ","),
              "Con questi valori di h e εr, Zc può andare soltanto da 14,05 a 152,02 Ω");
    for (const auto &caso : casi) {
        // This outcome is left out because its row has only the unfinished sentence. For the
        // others the limits must leave no trace: a 1 or a 2 added to the text would break the
        // comparison.
        if (caso.esito != Esito::ZcFuoriPortata) {
            EXPECT_EQ(morvessa::FraseCompleta(caso.esito, 1, 2), caso.frase) << caso.codice;
        }
    }
}

// Every sentence the solver's texts' outcomes are worded with, byte for byte, and each one's
// code: a field that is not a number by its name, the range with either separator, a corner
// of the box as its texts were given, the note's names joined.
TEST(Esiti, OgniFraseDeiTestiDelCampo) {
    using morvessa::campo::CampoTesto;
    using morvessa::campo::EsitoTesti;
    using morvessa::campo::TipoEsitoTesti;
    // Gives an outcome with just its type chosen. Cases that need more, such as a field, a refusal
    // or a range, set it on the returned object.
    const auto di = [](TipoEsitoTesti tipo) {
        EsitoTesti esito;
        esito.tipo = tipo;
        return esito;
    };
    // A row keeps its own copy of the outcome, so one variable can be changed and pushed again, as
    // portata and nota are below. The texts are only views, and what they point to must last until
    // the final loop has read them.
    struct Caso {
        EsitoTesti esito;
        std::string_view separatore, codice, frase;
    };
    // TabelleStripline has a sentence but no code, so an empty code alone does not mean Ok.
    std::vector<Caso> casi = {
        {di(TipoEsitoTesti::Ok), ".", "", ""},
        {di(TipoEsitoTesti::Geometria), ".", "campo_geometria",
         "La sezione può essere soltanto una microstriscia o una stripline!"},
        {di(TipoEsitoTesti::TabelleStripline), ".", "",
         "Le tabelle della finestra sono di una pista sopra un solo piano di massa: per una "
         "stripline non danno una Zc da confrontare."},
    };
    // Each name carries its article, because it follows "per " directly in the sentence.
    const std::pair<CampoTesto, std::string_view> nomi[] = {
        {CampoTesto::W, "la larghezza w"},
        {CampoTesto::H, "lo spessore h"},
        {CampoTesto::Er, "la costante dielettrica εr"},
        {CampoTesto::T, "lo spessore del rame t"},
        {CampoTesto::S, "la distanza s tra le piste"},
        {CampoTesto::Maschera, "lo spessore del solder mask"},
        {CampoTesto::ErMaschera, "la costante dielettrica del solder mask"},
        {CampoTesto::Incisione, "il fattore di incisione"},
        {CampoTesto::ZcVoluta, "la Zc voluta"},
        {CampoTesto::ZdiffVoluta, "la Zdiff voluta"},
    };
    // Adding at the end of a deque leaves its elements where they are. A growing vector would move
    // its strings, and a view of a short one, whose characters can be stored inside the string
    // object itself, would then point to freed memory.
    std::deque<std::string> frasi; // the sentences the cases point into, which stay put
    for (const auto &[campo, nome] : nomi) {
        EsitoTesti esito = di(TipoEsitoTesti::Numero);
        esito.campo = campo;
        frasi.push_back("Errore di inserimento dati per " + std::string(nome) +
                        ": scrivi un numero, con la virgola o con il punto come separatore "
                        "decimale, anche in forma esponenziale. Ad es: 1,23 , 0.035 , 1E-2");
        // The sentence has to be stored first, since the row takes a view of the element just
        // added.
        casi.push_back({esito, ".", "campo_numero", frasi.back()});
    }
    // A field counted in NumeroCampiTesto but given no name above would otherwise go untested
    // without notice.
    EXPECT_EQ(std::size(nomi), morvessa::campo::NumeroCampiTesto);
    // When the solver refuses, the outcome wraps an EsitoCampo, and both the code and the sentence
    // are those of the wrapped value, with nothing added.
    EsitoTesti rifiuto = di(TipoEsitoTesti::Risolutore);
    rifiuto.risolutore = EsitoCampo::SpessoreOltreLarghezza;
    casi.push_back({rifiuto, ".", "campo_spessore_oltre_larghezza",
                    "Lo spessore del rame t non può essere maggiore della larghezza w!"});
    // A refusal by the tables wraps an Esito in the same way. The separator passed is a comma, yet
    // 0.1 keeps its point: numbers that belong to a fixed sentence are not rewritten.
    EsitoTesti tabelle = di(TipoEsitoTesti::Tabelle);
    tabelle.tabelle = Esito::TolRapportoBasso;
    casi.push_back({tabelle, ",", "tol_rapporto_basso",
                    "Con queste tolleranze w/h scende sotto 0.1: (w - dw) / (h + dh) deve restare "
                    "almeno 0.1"});
    // Both ends can be typed back: the low one rounded up, the high one down.
    EsitoTesti portata = di(TipoEsitoTesti::FuoriPortata);
    // Rounding to the nearest would write 14.60 and 152.43, both just outside the range, and a
    // user who typed either back would be refused. Rounding inwards gives 14.61 and 152.42.
    portata.minima = 14.6012;
    portata.massima = 152.4299;
    casi.push_back({portata, ".", "campo_zc_fuori_portata",
                    "Con questa sezione, per il risolutore di campo Zc può andare soltanto da "
                    "14.61 a 152.42 Ω"});
    // For a pair the sentence names Zdiff in place of Zc, while the code stays the same.
    portata.coppia = true;
    casi.push_back({portata, ",", "campo_zc_fuori_portata",
                    "Con questa sezione, per il risolutore di campo Zdiff può andare soltanto da "
                    "14,61 a 152,42 Ω"});
    EsitoTesti angolo = di(TipoEsitoTesti::Angolo);
    angolo.risolutore = EsitoCampo::SpessoreOltreLarghezza;
    // The texts of w, h and εr, in this order. They are shown as they were given, so 0,03 keeps
    // its comma even though the separator passed is a point. The solver's own sentence follows
    // them, and the code is the solver's too.
    angolo.angolo = {"0,03", "0.2", "4.5"};
    casi.push_back({angolo, ".", "campo_spessore_oltre_larghezza",
                    "In un angolo della scatola delle tolleranze (w = 0,03 mm, h = 0.2 mm, εr = "
                    "4.5): Lo spessore del rame t non può essere maggiore della larghezza w!"});
    // Begins with a space because the names come right before it.
    const std::string_view fine =
        " il risolutore di campo non mostra, oltre la sua stima dell'errore, un verso solo lungo "
        "ogni lato della scatola delle tolleranze: i minimi e i massimi sono soltanto quelli degli "
        "angoli della scatola.";
    EsitoTesti nota = di(TipoEsitoTesti::OrdineNonMostrato);
    // All four names stay set while only the count changes, so the sentence must stop at
    // quanteNonMostrate: with 1 it says Zc alone, although kv, Zdiff and Zcomm are still in the
    // array. The counts 1, 2 and 4 cover the three ways of joining: a single name, two with "e",
    // and commas with "e" before the last.
    nota.nonMostrate = {"Zc", "kv", "Zdiff", "Zcomm"};
    for (const auto &[quante, nomiNota] :
         {std::pair{1u, "Zc"}, std::pair{2u, "Zc e kv"}, std::pair{4u, "Zc, kv, Zdiff e Zcomm"}}) {
        nota.quanteNonMostrate = quante;
        frasi.push_back("Per " + std::string(nomiNota) + std::string(fine));
        casi.push_back({nota, ".", "campo_tol_ordine_non_mostrato", frasi.back()});
    }
    for (const auto &caso : casi) {
        EXPECT_EQ(morvessa::FraseCompleta(caso.esito, caso.separatore), caso.frase) << caso.codice;
        EXPECT_EQ(morvessa::Codice(caso.esito), caso.codice) << caso.frase;
    }
}

// Every outcome but Ok has a sentence and its own code, lower-case letters and '_' only.
TEST(Esiti, CodiciStabiliEDiversi) {
    // One set serves both loops and is not emptied between them, so a solver code equal to one of
    // the core's fails as well. It holds views, so the text behind each code must outlive the loop
    // pass that asked for it.
    std::set<std::string_view> codici;
    // Starts at 1 to skip Ok, whose code and sentence are empty. The cast needs the values to run
    // without gaps up to NumeroEsiti - 1.
    for (int i = 1; i < morvessa::NumeroEsiti; ++i) {
        const auto esito = static_cast<Esito>(i);
        const auto codice = morvessa::Codice(esito);
        EXPECT_FALSE(morvessa::Frase(esito).empty()) << codice;
        EXPECT_FALSE(codice.empty());
        // npos means that no character outside the list was found. An empty code would give it
        // too, which is why emptiness is checked separately above.
        EXPECT_EQ(codice.find_first_not_of("abcdefghijklmnopqrstuvwxyz_"), std::string_view::npos)
            << codice;
        EXPECT_TRUE(codici.insert(codice).second) << codice;
    }
    EXPECT_EQ(morvessa::Codice(Esito::Ok), "");
    // The loop accepts any well-formed code not yet taken, so a renamed one would pass it; these
    // two are pinned by their text.
    EXPECT_EQ(morvessa::Codice(Esito::FuoriIntervallo), "rapporto_fuori");
    EXPECT_EQ(morvessa::Codice(Esito::EpsEffNonPositiva), "eps_eff_non_positiva");
    // The field solver's outcomes: each its own sentence and a code no other outcome has.
    using morvessa::campo::EsitoCampo;
    // The bound is included, because NonConvergente is itself an outcome and not a count.
    for (int i = 1; i <= static_cast<int>(EsitoCampo::NonConvergente); ++i) {
        const auto esito = static_cast<EsitoCampo>(i);
        const auto codice = morvessa::Codice(esito);
        EXPECT_FALSE(morvessa::Frase(esito).empty()) << codice;
        EXPECT_TRUE(codice.starts_with("campo_")) << codice;
        EXPECT_TRUE(codici.insert(codice).second) << codice;
    }
    EXPECT_EQ(morvessa::Frase(EsitoCampo::Ok), "");
}

// The outcome is the one the calculation comes to, with no result beside it.
TEST(Esiti, LEsitoDelCalcolo) {
    // Each row gives the texts of w, h and εr. A zero h must get its own outcome and not the one
    // for a ratio out of range. In the last row w/h is 5 / 1.4, about 3.57 and so within 0.1 to
    // 10, and -0.5 is a well-formed number: what stops the calculation is the effective constant
    // that comes out of it.
    for (const auto &[campi, esito] :
         {std::pair{std::array<const char *, 3>{"", "1", "1"}, Esito::WVuoto},
          std::pair{std::array<const char *, 3>{"5", "0", "1"}, Esito::HZero},
          std::pair{std::array<const char *, 3>{"5", "1.4", "-0.5"}, Esito::EpsEffNonPositiva}}) {
        const auto calcolo = morvessa::CalcolaZcKv(campi[0], campi[1], campi[2]);
        EXPECT_EQ(calcolo.esito, esito);
        EXPECT_EQ(calcolo.TestoZc, "");
        EXPECT_EQ(calcolo.TestoKv, "");
    }
    // 500 ohm is more than any allowed width can give with this h and εr. Unlike the refusals
    // above, this one comes back with numbers beside the outcome, the two limits that
    // FraseCompleta needs to finish its sentence.
    const auto sintesi = morvessa::CalcolaLarghezza("500", "1.6", "4.5");
    EXPECT_EQ(sintesi.esito, Esito::ZcFuoriPortata);
    // Compared with no tolerance, so the limits must already be rounded to two decimals; a raw
    // value such as 14.0512 would fail.
    EXPECT_EQ(sintesi.ZcMinima, 14.05);
    EXPECT_EQ(sintesi.ZcMassima, 152.02);
}

} // namespace
