// morvessa-linea: the calculation without the window, for scripts and spreadsheets. It reads
// its arguments or standard input and writes standard output, always with the point.
#include "campo_grandezze.hpp"
#include "decimale.hpp"
#include "flussi.hpp"
#include "grandezze.hpp"
#include "opzioni.hpp"
#include "righe.hpp"
#include "serie.hpp"
#include "tolleranze.hpp"

#include <array>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#ifndef MORVESSA_VERSIONE
// Has to be a string literal, not a variable: main joins it to the literals beside it at compile
// time. A build that defines nothing prints "?".
#define MORVESSA_VERSIONE "?"
#endif

namespace {

using namespace morvessa::riga;

// The literal is broken after \xCE\xB5 because a hex escape takes every hex digit that follows:
// joined to "eff", it would swallow the e and both f's. The text ends at its "Opzioni:" line, and
// Aiuto goes on from there with one line for each row of the table.
constexpr std::string_view AiutoPrima =
    "Uso:\n"
    "  morvessa-linea [--csv | --json] W H ER\n"
    "      Zc e kv di una stripline (una microstriscia: una pista su un piano di massa)\n"
    "      larga W mm su vetronite spessa H mm con costante dielettrica relativa ER,\n"
    "      con \xCE\xB5"
    "eff, ritardo, induttanza e capacità per mm.\n"
    "  morvessa-linea [--csv | --json] --zc ZC H ER\n"
    "      la larghezza w, in millesimi di mm, che dà l'impedenza ZC in ohm, e le\n"
    "      grandezze di quella w.\n"
    "  morvessa-linea [--csv | --json] [--zc] --campo [--geometria G] [--t MM]\n"
    "                 [--coppia S_MM] [--maschera-h MM --maschera-er ER]\n"
    "                 [--incisione F] W H ER (ZC H ER con --zc)\n"
    "      anche le grandezze del risolutore di campo per la sezione vera: rame\n"
    "      spesso t, una coppia, il solder mask, la stripline tra due piani di massa.\n"
    "  morvessa-linea [--csv | --json] --zc --campo --trova s --w MM [...] ZC H ER\n"
    "      la distanza s di una coppia di piste larghe w che dà la Zdiff ZC.\n"
    "  morvessa-linea (--csv | --json) [--zc] [-]\n"
    "      righe dallo standard input, ciascuna CSV o un oggetto JSON su una riga; per\n"
    "      ogni riga una riga in uscita, appena è letta.\n"
    "  morvessa-linea --help | --version\n"
    "\n"
    "Opzioni:\n";

// After the table of options: the tolerances' paragraph, whose columns are the table's, then
// the rest of it.
constexpr std::string_view AiutoTolleranze =
    "Tolleranze: --tol-w D, --tol-h D, --tol-er D, ciascuna assoluta (mm, o senza unità per er) "
    "o in percentuale (5%), danno per ogni riga anche";
// Goes through Parole and Scorri after the list of columns, so it has no line breaks of its own
// and starts wherever the list happens to end.
constexpr std::string_view AiutoTolleranzeDopo =
    "il più basso e il più alto che la finestra mostra";
// Appended as it stands, without Scorri: the line breaks here are the ones printed, and a changed
// line has to be kept within LarghezzaAiuto by hand. The blank line that parts it from the next
// paragraph is its last one.
constexpr std::string_view AiutoScatola =
    "in tutta la scatola w ± dw, h ± dh, er ± der. Il più basso sta a (w + dw, h - dh,\n"
    "er + der), il più alto a (w - dw, h + dh, er - der), scritti esatti in decimale.\n"
    "Una scatola che esce da 0.1 <= w/h <= 10, porta h a zero o er sotto 1 dà un\n"
    "messaggio che nomina il limite. Con --zc la scatola sta attorno alla w trovata.\n"
    "\n";

// The solver's paragraph: the words around the columns of its table, a strip's then a pair's,
// with what some of them are; then the rest of it.
constexpr std::string_view AiutoCampo =
    "Campo: con --campo ogni riga ha anche le grandezze di un risolutore di campo (elementi "
    "finiti, quasi statico) per la stessa w, h ed er:";
// Stands between the two lists of columns. The first list ends with no mark, so these words carry
// the sentence on.
constexpr std::string_view AiutoCampoCoppia = "e, per una coppia,";
constexpr std::string_view AiutoCampoDopo = "le colonne delle tabelle restano accanto.";
// What a column is, in a few words after it, for the columns that need them; a row without
// one is listed by its column alone.
struct Glossa {
    std::size_t figura; // its row of GrandezzeCampo
    std::string_view parole;
};
// Aiuto finds a gloss by figura, so the order of the rows here is free. The words are split at
// their blanks and may be spread over two lines, and a gloss whose figure has no column is not
// printed.
constexpr std::array Glosse = {
    Glossa{morvessa::campo::FiguraErrore,
           "(la stima dell'errore di Zc che il risolutore dà di sé, in %)"},
    Glossa{morvessa::campo::FiguraCapacita, "(L e C per mm di una pista)"},
    Glossa{morvessa::campo::FiguraZdiff, "= 2 Zodd"},
    Glossa{morvessa::campo::FiguraZcomm, "= Zeven / 2"},
};
// Another paragraph printed with its own line breaks. Aiuto puts a newline before it, because the
// flowed text ahead of it ends in mid-line.
constexpr std::string_view AiutoCampoResto =
    "Per una pista le colonne della coppia sono vuote (null in JSON), per una coppia\n"
    "quelle della pista. La sezione: --geometria microstriscia (una pista su un piano\n"
    "di massa, aria sopra) o stripline (la pista a metà tra due piani distanti 2 h,\n"
    "un solo dielettrico); --t lo spessore del rame in mm (w è la larghezza in\n"
    "basso); --coppia la distanza tra i bordi delle due piste in mm; --maschera-h e\n"
    "--maschera-er il solder mask (solo microstriscia); --incisione il fattore\n"
    "t / ((w - w in cima) / 2). In righe le colonne geometria, t (t_mm), coppia\n"
    "(s_mm), maschera-h (maschera_h, maschera_mm), maschera-er (maschera_er) e\n"
    "incisione danno alla loro riga il proprio valore; una colonna vuota (null in\n"
    "JSON) lascia quello dell'opzione. Una sezione che il risolutore non sa\n"
    "risolvere (t > w, una distanza di 0, un mask più spesso di 10 h, w/h fuori da\n"
    "0.01-100) dà il messaggio e il codice (campo_...), mai un numero sbagliato; il\n"
    "risolutore vuole anche che le tabelle diano la loro Zc per la stessa riga. Con\n"
    "tre numeri le grandezze del campo seguono quelle delle tabelle, con lo scarto\n"
    "delle tabelle dal campo in %. Con --zc la w è quella, sulla griglia di 0.001 mm\n"
    "e dove anche le tabelle danno la loro Zc, la cui Zc del risolutore (per una\n"
    "coppia la Zdiff) è più vicina all'obiettivo, a pari distanza la più larga: una\n"
    "bisezione sul risolutore, la cui Zc scende sempre quando w cresce. Un obiettivo\n"
    "che nessuna w raggiunge dà il messaggio con la portata (campo_zc_fuori_portata).\n"
    "Con --zc --campo --trova s la w è data (--w, o la colonna w o w_mm di una riga)\n"
    "e si cerca la distanza s di una coppia, in s_mm: quella sulla griglia di 0.001\n"
    "mm la cui Zdiff è più vicina all'obiettivo, a pari distanza la più larga, con\n"
    "la stessa bisezione, perché Zdiff sale sempre quando s cresce. La ricerca va\n"
    "dalla s più stretta che il risolutore prende (s/h almeno 0.001) fino a 10 h (3 h\n"
    "in una stripline), dove la coppia quasi non si accoppia più: la sua Zdiff sta\n"
    "entro lo 0.5 % circa di due volte la Zc di una pista. Le colonne coppia e s_mm\n"
    "di una riga si calcolano di nuovo al loro posto; --coppia non va con --trova s,\n"
    "--w soltanto con --trova s.\n"
    "Esempio, una coppia con rame da 35 µm:\n"
    "  morvessa-linea --campo --t 0.035 --coppia 0.2 0.3 0.2 4.3\n"
    "e la w di una coppia da 100 ohm differenziali:\n"
    "  morvessa-linea --zc --campo --t 0.035 --coppia 0.2 100 0.2 4.3\n"
    "e la distanza di una coppia da 100 ohm con piste larghe 0.15 mm:\n"
    "  morvessa-linea --zc --campo --trova s --t 0.035 --w 0.15 100 0.2 4.3\n"
    "\n";

// The solver's extremes over a box: the words around the columns of its table's rows that have
// them, a strip's then a pair's; then the rest of the help up to its formats.
constexpr std::string_view AiutoScatolaCampo =
    "Campo e tolleranze: con --campo e una tolleranza ogni riga ha anche gli estremi del "
    "risolutore sulla stessa scatola, risolta in ognuno dei suoi angoli (2 per ogni ingresso "
    "che varia: fino a 8 con w, h ed er, fino a 256 con --tol-t, --tol-coppia, "
    "--tol-maschera-h, --tol-maschera-er e --tol-incisione): per una pista";
// The strip's list ends with a comma and the pair's with a full stop, so these words go on with
// the sentence and the next text begins a new one.
constexpr std::string_view AiutoScatolaCampoCoppia = "per una coppia";
constexpr std::string_view AiutoScatolaCampoDopo =
    "Sono gli estremi della scatola dove il risolutore mostra, lungo ogni lato, il verso della "
    "fisica (Zc scende se w o er crescono e sale se h cresce) con un passo oltre le stime "
    "dell'errore dei due angoli; dove non lo mostra sono gli estremi dei soli angoli, con il "
    "messaggio e il codice campo_tol_ordine_non_mostrato (stato 1). Un angolo che il "
    "risolutore rifiuta";
// Begins with a newline because the flowed paragraph before it stops after "rifiuta", in mid-line.
// The '@' further down is a place holder: Aiuto puts the names of two columns there. It has to
// stay, and to be the first '@' of the text: with none, both substr calls in Aiuto would give the
// whole text and it would be printed twice.
constexpr std::string_view AiutoColonne =
    "\n"
    "(t > w) dà il suo messaggio, che nomina l'angolo, e nessun numero.\n"
    "Una tolleranza su ciò che la sezione non ha (--tol-coppia senza --coppia, una\n"
    "del solder mask senza solder mask, --tol-incisione senza --incisione) dà\n"
    "campo_tol_senza_ingresso, una che porta il fattore di incisione a zero o sotto\n"
    "campo_tol_incisione_zero: stato 1 e nessun numero.\n"
    "\n"
    "Serie: W, H ed ER (e ZC con --zc) possono essere INIZIO:FINE:PASSO, con --csv o\n"
    "--json: una riga per combinazione, w più esterna, poi h, poi er, FINE compresa\n"
    "se i passi ci arrivano, ogni valore un testo decimale esatto (1.1, non\n"
    "1.1000000000000001). Una FINE prima di INIZIO, un passo nullo o negativo, più\n"
    "di un miliardo di valori (contati esatti sui decimali scritti), numeri di più di\n"
    "1000 cifre o una serie senza --csv o --json sono un uso errato.\n"
    "\n"
    "Esempio: una linea da 50 ohm su FR-4 spesso 1.6 mm, εr 4.5, con la w incisa a\n"
    "± 0.05 mm, lo spessore a ± 10 % ed εr tra 4.2 e 4.8:\n"
    "  morvessa-linea --zc --tol-w 0.05 --tol-h 10% --tol-er 0.3 50 1.6 4.5\n"
    "e come Zc cambia con w, da 2 a 4 mm:\n"
    "  morvessa-linea --csv 2:4:0.1 1.6 4.5\n"
    "\n"
    "Colonne. La prima riga può nominarle, in qualunque ordine e con maiuscole o\n"
    "minuscole: w o w_mm, h o h_mm, er, \xCE\xB5r o eps_r; con --zc zc, zc_ohm o\n"
    "zc_obiettivo_ohm. Le altre colonne restano dove sono, così come sono; le colonne\n"
    "delle grandezze che arrivano (@, ..., messaggio, codice) si calcolano di\n"
    "nuovo al loro posto, e quelle che mancano si aggiungono in fondo. Così l'uscita\n"
    "di morvessa-linea si può rileggere. Una prima riga che non nomina nessuna\n"
    "colonna è già una riga di numeri, nell'ordine W,H,ER (ZC,H,ER con --zc).\n"
    "Un'intestazione senza w, h o er, con una di esse due volte, con un nome due\n"
    "volte o con più di 100000 colonne è un uso errato; i nomi tra virgolette si\n"
    "leggono senza. Con --zc un obiettivo chiamato zc_ohm esce come zc_obiettivo_ohm,\n"
    "perché zc_ohm è la Zc trovata. L'uscita CSV comincia sempre con la sua\n"
    "intestazione.\n"
    "\n";

// Ends with a blank line, after which Aiuto flows the list of the columns written.
constexpr std::string_view AiutoFormati =
    "CSV. Campi tra virgolette come li scrive un foglio di calcolo (RFC 4180), anche\n"
    "con a capo dentro le virgolette: il campo va avanti sulle righe dopo, e in uscita\n"
    "l'a capo è LF. Se la prima riga\n"
    "ha un \";\" il separatore è \";\" e la virgola è il separatore decimale, come nei\n"
    "file di Excel in italiano: l'uscita usa gli stessi, e torna in Excel così com'è.\n"
    "Altrimenti il separatore è la virgola e i numeri si scrivono con il punto. Una\n"
    "riga finisce con LF, CRLF o CR.\n"
    "\n"
    "JSON. Una riga che comincia con \"{\" è un oggetto con gli stessi nomi: w, h ed\n"
    "er numeri o testi, le altre chiavi qualunque valore JSON, in qualunque ordine.\n"
    "In uscita JSON le chiavi dell'oggetto restano al loro posto; i testi in ingresso\n"
    "sono stringhe, le grandezze numeri, e null dove c'è un messaggio. In uscita CSV\n"
    "le colonne sono quelle della prima riga: una chiave che essa non ha va in fondo\n"
    "alla riga come \"chiave\":valore, con il codice chiave_nuova.\n"
    "\n"
    "Ogni riga in ingresso dà una riga in uscita, nell'ordine. Una riga che non si\n"
    "può calcolare (vuota, con troppi o troppo pochi campi, virgolette non chiuse, un\n"
    "carattere nullo, byte non UTF-8, un JSON non valido) tiene tutti i campi con cui\n"
    "è arrivata: quelli in più vanno in fondo (in JSON nella chiave altri_campi), e i\n"
    "byte non UTF-8 diventano U+FFFD. Un'intestazione con la colonna altri_campi è\n"
    "un uso errato con --json.\n"
    "\n"
    "Nei campi i numeri si scrivono con il punto (1.4, 5E-3), e in uscita si usa il\n"
    "punto qualunque sia la lingua del sistema. Un numero negativo si scrive così\n"
    "com'è (-5); \"--\" chiude le opzioni. I valori delle opzioni, anche in un file\n"
    "con \";\", vogliono il punto (--tol-w 0.05). Un file si legge dallo standard\n"
    "input: morvessa-linea --csv < foglio.csv. Il rapporto w/h va da 0.1 a 10\n"
    "compresi, sui numeri come sono scritti (0.16 e 1.6 danno 0.1).\n"
    "\n";

// After the list of the columns written.
constexpr std::string_view AiutoFine =
    "messaggio e codice. Ritardo = radice(\xCE\xB5"
    "eff)/c, L' = Zc radice(\xCE\xB5"
    "eff)/c,\n"
    "C' = radice(\xCE\xB5"
    "eff)/(Zc c), con c = 299792458 m/s. Una riga che non si può\n"
    "calcolare ha le grandezze vuote, il messaggio in italiano e un codice stabile\n"
    "(w_vuoto, rapporto_fuori, numero_campi, ...), per gli script.\n"
    "\n"
    "Stato d'uscita:\n"
    "  0  ogni riga ha dato risultati\n"
    "  1  almeno una riga ha dato un messaggio\n"
    "  2  uso errato (opzioni, numeri, serie, intestazione): è detto il primo\n"
    "  3  lo standard output non si è potuto scrivere\n"
    "  4  lo standard input non si è potuto leggere\n"
    "Ogni errore di lettura o scrittura è detto in una riga sullo standard error.\n"
    "Una pipe chiusa da chi legge (... | head -1) ferma il programma in silenzio: con\n"
    "il segnale SIGPIPE (stato 141 nella shell) o, dove SIGPIPE è ignorato, con 3.\n";

// The second line on standard error after a usage error; the first says what was wrong.
constexpr std::string_view Suggerimento =
    "morvessa-linea: uso errato; \"morvessa-linea --help\" spiega come si usa";

// No line of the help is wider, in characters.
constexpr std::size_t LarghezzaAiuto = 81;

// A text's width in characters: UTF-8's continuation bytes take no column.
std::size_t Larghezza(std::string_view testo) {
    std::size_t colonne = 0;
    for (const char c : testo) {
        // The comparison adds 1 for a byte that starts a character and 0 for one that continues
        // it. An epsilon is CE B5: CE masks to C0 and counts, B5 masks to 80 and doesn't, so its
        // width is 1.
        colonne += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }
    return colonne;
}

// Splits at each single blank: two in a row give an empty word between them, while one at the end
// gives nothing more. The words are copies, not views, because Elenco adds its marks to the pieces
// in the same list.
std::vector<std::string> Parole(std::string_view testo) {
    std::vector<std::string> parole;
    while (!testo.empty()) {
        const auto spazio = testo.find(' ');
        parole.emplace_back(testo.substr(0, spazio));
        testo.remove_prefix(spazio == std::string_view::npos ? testo.size() : spazio + 1);
    }
    return parole;
}

// Pieces flowed on from the text's last line, each whole, a blank between two on one line, no
// line wider than the help's.
void Scorri(std::string &testo, const std::vector<std::string> &pezzi) {
    for (const std::string &pezzo : pezzi) {
        const auto inizio = testo.rfind('\n');
        const std::size_t riga =
            Larghezza(std::string_view(testo).substr(inizio == std::string::npos ? 0 : inizio + 1));
        if (riga > 0) {
            testo += riga + 1 + Larghezza(pezzo) <= LarghezzaAiuto ? ' ' : '\n';
        }
        testo += pezzo;
    }
}

// Names as one list, "a, b, c e d" and the given mark after the last, each a piece of its own;
// the words of a name's gloss, when it has one, after it.
void Elenco(std::vector<std::string> &pezzi, const std::vector<std::string_view> &nomi,
            std::string_view fine, const std::vector<std::string_view> &glosse = {}) {
    // The marks go on the last piece added, so a comma comes after a name's gloss and not between
    // the two. Of four names, 0 and 1 get a comma, 2 is followed by "e" and 3 gets the closing
    // mark. Comparing i + 2 instead of size - 2 keeps a single name from wrapping below zero. With
    // no names nothing is added, the closing mark included.
    for (std::size_t i = 0; i < nomi.size(); ++i) {
        pezzi.emplace_back(nomi[i]);
        if (i < glosse.size()) {
            const auto parole = Parole(glosse[i]);
            pezzi.insert(pezzi.end(), parole.begin(), parole.end());
        }
        if (i + 2 < nomi.size()) {
            pezzi.back() += ',';
        } else if (i + 2 == nomi.size()) {
            pezzi.emplace_back("e");
        } else {
            pezzi.back() += fine;
        }
    }
}

// The decimals a number pattern writes, the places after its point, as a word.
std::string Decimali(std::string_view schema) {
    const auto punto = schema.find('.');
    // "0.00" has its point at 1, so 4 - 1 - 1 = 2 decimals; a pattern without a point has none.
    const std::size_t decimali = punto == std::string_view::npos ? 0 : schema.size() - punto - 1;
    // A 64-bit count has at most 20 digits, so to_chars can't run out of room and its error code
    // needs no look. The two pointers returned make the string, since to_chars writes no
    // terminating zero.
    char cifre[24];
    return {cifre, std::to_chars(cifre, cifre + sizeof cifre, decimali).ptr};
}

// The --help text: the words around the table of options, and the columns of the table of
// figures.
std::string Aiuto() {
    // The text is built strictly from front to back, since Scorri goes on from whatever line is
    // last. That is why a flowed paragraph is preceded by a finished line, and followed by a
    // newline added here or brought by the next text.
    std::string testo(AiutoPrima);
    for (const Opzione &opzione : Opzioni) {
        // A row reads as the name, its argument and then the other name, with the parts it doesn't
        // have left out.
        std::string nomi(opzione.nome);
        if (!opzione.argomento.empty()) {
            nomi += ' ';
            nomi += opzione.argomento;
        }
        if (!opzione.altroNome.empty()) {
            nomi += ", ";
            nomi += opzione.altroNome;
        }
        testo += "  ";
        // The names are filled up to 18 columns, so with the two blanks before them the
        // explanations start in one column: 5 characters get 13 blanks. From 17 characters on
        // there are just two, and that row's explanation begins further right.
        testo += nomi;
        // At least two blanks between the names and their line.
        testo += std::string(nomi.size() < 17 ? 18 - nomi.size() : 2, ' ');
        testo += opzione.aiuto;
        testo += '\n';
    }
    testo += '\n';
    // The tolerances name the columns of the table's extremes: "a, b, c e d:".
    std::vector<std::string> pezzi = Parole(AiutoTolleranze);
    // Kept until the end of the function: the same names are listed again after the figures, with
    // other marks.
    std::vector<std::string_view> estremi;
    for (const morvessa::Grandezza &g : morvessa::Grandezze) {
        if (!g.colonnaMinima.empty()) {
            estremi.push_back(g.colonnaMinima);
            estremi.push_back(g.colonnaMassima);
        }
    }
    // The columns come in pairs, lowest then highest, and the colon leads into the words that say
    // what they are.
    Elenco(pezzi, estremi, ":");
    const auto dopo = Parole(AiutoTolleranzeDopo);
    pezzi.insert(pezzi.end(), dopo.begin(), dopo.end());
    Scorri(testo, pezzi);
    testo += '\n';

    // The columns that come back as they are computed: the table's first two, as examples.
    std::string esempi(morvessa::Grandezze[0].colonna);
    // The table needs at least two rows for this. The names are put in where AiutoColonne has its
    // '@', so renaming a column there changes the help too.
    esempi += ", ";
    esempi += morvessa::Grandezze[1].colonna;
    testo += AiutoScatola;
    // The solver's columns, from its table: a strip's (and those of every section), then a
    // pair's.
    pezzi = Parole(AiutoCampo);
    // The first round takes each figure that isn't a pair's, those that belong to every section
    // included; the second takes the pair's. Both add to the same pieces, so the two lists run on
    // as one paragraph.
    for (const auto coppia : {false, true}) {
        std::vector<std::string_view> colonne, glosse;
        for (std::size_t i = 0; i < morvessa::campo::NumeroFigure; ++i) {
            const morvessa::campo::GrandezzaCampo &g = morvessa::campo::GrandezzeCampo[i];
            // A figure without a column is not written to the output, so the help leaves it out.
            if (g.colonna.empty() || (g.piste == morvessa::campo::Piste::Coppia) != coppia) {
                continue;
            }
            colonne.push_back(g.colonna);
            // One gloss for each column, empty to begin with, because Elenco matches the two lists
            // by position. Parole gives no words for an empty one, so the column stands alone.
            glosse.emplace_back();
            for (const Glossa &glossa : Glosse) {
                if (glossa.figura == i) {
                    glosse.back() = glossa.parole;
                }
            }
        }
        if (coppia) {
            const auto parole = Parole(AiutoCampoCoppia);
            pezzi.insert(pezzi.end(), parole.begin(), parole.end());
        }
        Elenco(pezzi, colonne, coppia ? ";" : "", glosse);
    }
    const auto dopoColonne = Parole(AiutoCampoDopo);
    pezzi.insert(pezzi.end(), dopoColonne.begin(), dopoColonne.end());
    Scorri(testo, pezzi);
    testo += '\n';
    testo += AiutoCampoResto;
    // The solver's extremes, from its table: a strip's, then a pair's.
    pezzi = Parole(AiutoScatolaCampo);
    // Here a figure has to match its kind exactly: one that is neither a single strip's nor a
    // pair's is in neither list, while the loop above would put it with the strip's.
    for (const auto piste : {morvessa::campo::Piste::Una, morvessa::campo::Piste::Coppia}) {
        std::vector<std::string_view> colonne;
        for (const morvessa::campo::GrandezzaCampo &g : morvessa::campo::GrandezzeCampo) {
            if (!g.colonnaMinima.empty() && g.piste == piste) {
                colonne.push_back(g.colonnaMinima);
                colonne.push_back(g.colonnaMassima);
            }
        }
        if (piste == morvessa::campo::Piste::Coppia) {
            const auto coppia = Parole(AiutoScatolaCampoCoppia);
            pezzi.insert(pezzi.end(), coppia.begin(), coppia.end());
        }
        Elenco(pezzi, colonne, piste == morvessa::campo::Piste::Una ? "," : ".");
    }
    const auto dopoCampo = Parole(AiutoScatolaCampoDopo);
    pezzi.insert(pezzi.end(), dopoCampo.begin(), dopoCampo.end());
    Scorri(testo, pezzi);
    const std::string_view colonne = AiutoColonne;
    // The text is cut at the '@' and the mark itself skipped, with the two example columns in its
    // place.
    const auto segno = colonne.find('@');
    testo += colonne.substr(0, segno);
    testo += esempi;
    testo += colonne.substr(segno + 1);
    testo += AiutoFormati;

    // Every column in the order written: the table's, each with its decimals, then on a line
    // of their own the extremes of the box.
    pezzi = Parole("Grandezze, in quest'ordine:");
    // A piece may hold blanks. Scorri breaks between pieces and not inside them, so a column stays
    // on one line with the words in brackets after it.
    pezzi.emplace_back("w_mm trovata (solo con --zc),");
    for (std::size_t i = 0; i < morvessa::NumeroGrandezze; ++i) {
        std::string pezzo(morvessa::Grandezze[i].colonna);
        const std::string decimali = Decimali(morvessa::Grandezze[i].schema);
        pezzo += " (" + decimali;
        // The word is spelled out for the first column and understood for the rest: "(2
        // decimali)," and then just "(3),". A first column with one decimal takes the singular.
        pezzo += i > 0 ? ")," : decimali == "1" ? " decimale)," : " decimali),";
        pezzi.push_back(std::move(pezzo));
    }
    Scorri(testo, pezzi);
    testo += '\n';
    // The extremes start on a fresh line. The last of them also ends with a comma, because
    // AiutoFine goes on with "messaggio e codice".
    pezzi.clear();
    for (std::size_t i = 0; i < estremi.size(); ++i) {
        pezzi.emplace_back(estremi[i]);
        pezzi.back() += i + 1 < estremi.size() ? "," : " (solo con le tolleranze),";
    }
    Scorri(testo, pezzi);
    testo += '\n';
    testo += AiutoFine;
    return testo;
}

// Why a tolerance the core refuses is refused: the core wants a non-negative number, alone or
// followed by '%'.
std::string ErroreTolleranza(std::string_view nome, std::string_view valore) {
    std::string errore = "la tolleranza " + std::string(nome) + " " + std::string(valore) +
                         " non è un numero non negativo, assoluto o con %";
    // An Italian reader may well type 0,05 as in a spreadsheet, so a refused value with a comma
    // gets the hint as well.
    if (valore.find(',') != std::string_view::npos) {
        errore += " (le opzioni vogliono il punto: 0.05, non 0,05)";
    }
    return errore;
}

// An option's value: --t MM or --t=MM; nothing when the command line ends first.
std::optional<std::string_view> Valore(const Opzione *opzione, std::string_view a, int argc,
                                       char **argv, int &i) {
    // The argument was matched to this option, so anything longer than the name is taken as the
    // name, one separator and the value: "--t=0.035" gives "0.035". "--t=" gives an empty value,
    // which is not the same as none: it goes on to the caller's check of the value.
    if (a.size() > opzione->nome.size()) {
        return a.substr(opzione->nome.size() + 1);
    }
    if (i + 1 < argc) {
        // Moving i on keeps the caller's loop from reading the value as an argument. Whatever
        // comes next is taken, even if it looks like an option: after --tol-w, "--csv" is the
        // tolerance and is then refused. The view points into argv, so it outlives the call.
        return std::string_view(argv[++i]);
    }
    return std::nullopt;
}

// A value of the cross-section: a geometry the solver knows, or a number as the fields write
// it. Whether the solver can solve it is each row's to say.
std::string ErroreSezione(const Opzione &opzione, std::string_view valore) {
    // An empty result means that the value is good. Geometria is the one option here whose value
    // is a word; the others have to be numbers.
    if (opzione.tipo == TipoOpzione::Geometria) {
        if (valore == "microstriscia" || valore == "stripline") {
            return {};
        }
        return "--geometria " + std::string(valore) + " non è microstriscia né stripline";
    }
    // Sign and size are not looked at, just whether Decimale can read the text.
    if (morvessa::Decimale::Leggi(valore).has_value()) {
        return {};
    }
    std::string errore = std::string(opzione.nome) + " " + std::string(valore) + " non è un numero";
    if (valore.find(',') != std::string_view::npos) {
        errore += " (le opzioni vogliono il punto: 0.035, non 0,035)";
    }
    return errore;
}

// An argument that starts with '-' and then neither a digit nor a point is an option; "-5"
// and "-.5" are numbers.
bool Opzione_(std::string_view a) {
    // A lone "-" is too short to be an option here; it is the table that gives it a meaning. After
    // "--" this function isn't asked at all, and "-x" is put with the numbers.
    return a.size() >= 2 && a[0] == '-' && !(a[1] >= '0' && a[1] <= '9') && a[1] != '.';
}

// What the command line asks for, filled by LeggiArgomenti. The numbers are views into argv and
// stay valid until main returns. An empty errore means that main may act on the rest.
struct Richiesta {
    // Persona also stands for neither --csv nor --json given, which is how the checks for rows and
    // series tell.
    Formato formato = Formato::Persona;
    Modo modo;
    std::vector<std::string_view> numeri;
    bool daIngresso = false;
    bool aiuto = false;
    bool versione = false;
    bool serie = false;
    bool campo = false;
    // True for --trova w as well as for --trova s; modo.distanza tells the two apart. So the rule
    // that --trova needs --zc and --campo holds for both.
    bool trova = false;
    Sezione sezione;
    std::string sezioneData; // the first option of the cross-section given
    std::string errore;

    // Only the first usage error is told: the one the reader meets first.
    void Errore(std::string testo) {
        // An empty text may be passed too and leaves things as they were, so a caller can hand on
        // the result of a check without looking at it.
        if (errore.empty()) {
            errore = std::move(testo);
        }
    }
};

// First goes through the arguments one by one, then checks how they fit together. Those checks
// wait for the end because options may come in any order. Since the first error is kept, a wrong
// argument is told before a wrong combination. Reading goes on after an error, but nothing found
// later replaces it.
Richiesta LeggiArgomenti(int argc, char **argv) {
    Richiesta richiesta;
    bool opzioni = true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        // After "--" the table is no longer asked, so each later argument goes to numeri, whatever
        // it starts with.
        const Opzione *opzione = opzioni ? TrovaOpzione(a) : nullptr;
        if (opzione == nullptr) {
            if (opzioni && Opzione_(a)) {
                richiesta.Errore("opzione sconosciuta " + std::string(a));
            } else {
                // The text is kept as written, a series included: it is checked here and not
                // expanded. One series among the numbers is enough to set the flag.
                richiesta.numeri.push_back(a);
                const auto esito = ControllaSerie(a);
                richiesta.serie = richiesta.serie || esito.serie;
                if (!esito.errore.empty()) {
                    richiesta.Errore(esito.errore);
                }
            }
            continue;
        }
        switch (opzione->tipo) {
        case TipoOpzione::Fine:
            opzioni = false;
            break;
        case TipoOpzione::Aiuto:
            richiesta.aiuto = true;
            break;
        case TipoOpzione::Versione:
            richiesta.versione = true;
            break;
        case TipoOpzione::Ingresso:
            richiesta.daIngresso = true;
            break;
        case TipoOpzione::Zc:
            richiesta.modo.verso = Verso::Inverso;
            break;
        case TipoOpzione::Csv:
        case TipoOpzione::Json: {
            const Formato formato =
                opzione->tipo == TipoOpzione::Csv ? Formato::Csv : Formato::Json;
            // Giving the same format twice is accepted; what is refused is a change from one to
            // the other.
            if (richiesta.formato != Formato::Persona && richiesta.formato != formato) {
                richiesta.Errore("--csv e --json non vanno insieme");
            }
            richiesta.formato = formato;
            break;
        }
        case TipoOpzione::Campo:
            richiesta.campo = true;
            break;
        case TipoOpzione::Trova: {
            const auto valore = Valore(opzione, a, argc, argv, i);
            // A value missing at the end of the line and a word that isn't known get the same
            // message, since it names both choices.
            if (!valore || (*valore != "w" && *valore != "s")) {
                richiesta.Errore("--trova vuole w o s");
                break;
            }
            richiesta.trova = true;
            // Set from the value each time, so with --trova given twice the last one counts.
            richiesta.modo.distanza = *valore == "s";
            break;
        }
        case TipoOpzione::Geometria:
        case TipoOpzione::T:
        case TipoOpzione::Coppia:
        case TipoOpzione::MascheraH:
        case TipoOpzione::MascheraEr:
        case TipoOpzione::Incisione:
        case TipoOpzione::W: {
            const auto valore = Valore(opzione, a, argc, argv, i);
            if (!valore) {
                richiesta.Errore(std::string(opzione->nome) + " vuole un valore");
                break;
            }
            richiesta.Errore(ErroreSezione(*opzione, *valore));
            // The option's distance from Geometria is its place in testi, so Geometria is 0. The
            // enumerators from there to W have to keep the order of testi: one moved or put
            // between them would send values to the wrong place with no error from the compiler.
            const auto k = static_cast<std::size_t>(opzione->tipo) -
                           static_cast<std::size_t>(TipoOpzione::Geometria);
            richiesta.sezione.testi[k] = *valore;
            // Keeps the first name, so that the message about a missing --campo names the option
            // the reader meets first.
            richiesta.sezioneData =
                richiesta.sezioneData.empty() ? std::string(opzione->nome) : richiesta.sezioneData;
            break;
        }
        case TipoOpzione::TolW:
        case TipoOpzione::TolH:
        case TipoOpzione::TolEr:
        case TipoOpzione::TolT:
        case TipoOpzione::TolCoppia:
        case TipoOpzione::TolMascheraH:
        case TipoOpzione::TolMascheraEr:
        case TipoOpzione::TolIncisione: {
            // --tol-w D or --tol-w=D
            const auto letto = Valore(opzione, a, argc, argv, i);
            if (!letto) {
                richiesta.Errore(std::string(opzione->nome) + " vuole un valore");
                break;
            }
            const auto tolleranza = morvessa::LeggiTolleranza(*letto);
            if (!tolleranza) {
                richiesta.Errore(ErroreTolleranza(opzione->nome, *letto));
                break;
            }
            auto &tolleranze = richiesta.modo.tolleranze;
            // Made at the first tolerance and shared by those after it: --tol-w 0.05 and then
            // --tol-h 10% fill two fields of one object. With no tolerance option it stays empty.
            if (!tolleranze) {
                tolleranze.emplace();
            }
            // This counts on the order of the enumerators: the section's tolerances come from TolT
            // on, those of w, h and er before it. The distance from TolT is then the index, as
            // with the section's values above.
            if (opzione->tipo >= TipoOpzione::TolT) {
                // The section's own: as the section's options, only for the solver.
                tolleranze->sezione[static_cast<std::size_t>(opzione->tipo) -
                                    static_cast<std::size_t>(TipoOpzione::TolT)] = *tolleranza;
                richiesta.sezioneData = richiesta.sezioneData.empty() ? std::string(opzione->nome)
                                                                      : richiesta.sezioneData;
                break;
            }
            (opzione->tipo == TipoOpzione::TolW   ? tolleranze->w
             : opzione->tipo == TipoOpzione::TolH ? tolleranze->h
                                                  : tolleranze->er) = *tolleranza;
            break;
        }
        }
    }
    // Can be told just now, because --campo may come after the option that needs it: "--t 0.035
    // --campo" is as good as the other way round.
    if (!richiesta.sezioneData.empty() && !richiesta.campo) {
        richiesta.Errore(richiesta.sezioneData + " vale soltanto con --campo");
    }
    // The gap is searched for a width given, in place of the width for a gap given.
    const auto data = [&](TipoOpzione tipo) {
        // An option that was not given has left its text empty. The index is worked out as in the
        // loop, so the two have to change together.
        return !richiesta.sezione
                    .testi[static_cast<std::size_t>(tipo) -
                           static_cast<std::size_t>(TipoOpzione::Geometria)]
                    .empty();
    };
    // One rule at most speaks here. The first is the widest: without --zc and --campo the others
    // would mislead. The last asks for --w just when numbers are given, since rows from standard
    // input can bring the width in a column of their own.
    if (richiesta.trova && (richiesta.modo.verso != Verso::Inverso || !richiesta.campo)) {
        richiesta.Errore("--trova vale soltanto con --zc e --campo");
    } else if (data(TipoOpzione::W) && !richiesta.modo.distanza) {
        richiesta.Errore("--w vale soltanto con --trova s");
    } else if (richiesta.modo.distanza && data(TipoOpzione::Coppia)) {
        richiesta.Errore("con --trova s la distanza è quella da trovare: --coppia non serve");
    } else if (richiesta.modo.distanza && !data(TipoOpzione::W) && !richiesta.numeri.empty()) {
        richiesta.Errore("--trova s vuole la larghezza delle piste: --w MM");
    }
    // Copied after the loop, so it has the values given before --campo as well as those after it.
    // Without --campo it is left as it was, and a cross-section option has already been refused.
    if (richiesta.campo) {
        richiesta.modo.campo = richiesta.sezione;
    }
    // --help and --version need no numbers, so they leave before the numbers are counted. An error
    // found so far stays in the request, and main looks at it first: "--help" with an unknown
    // option is still a usage error.
    if (!richiesta.errore.empty() || richiesta.aiuto || richiesta.versione) {
        return richiesta;
    }
    // With a format and no numbers, rows are read as if "-" had been given. A bare command gets
    // here as well, and the check for a format below then turns it away.
    if (richiesta.numeri.empty()) {
        richiesta.daIngresso = true;
    }
    if (richiesta.daIngresso && !richiesta.numeri.empty()) {
        // Numbers and rows exclude each other, and this is asked before the count: "- 3 1.6 4.5"
        // gets this message although it has three numbers.
        richiesta.Errore("\"-\" non va insieme ai numeri");
    } else if (richiesta.daIngresso && richiesta.formato == Formato::Persona) {
        richiesta.Errore("per leggere righe dallo standard input serve --csv o --json");
    } else if (!richiesta.daIngresso && richiesta.numeri.size() != 3) {
        // The count has to be exactly three, because main takes the first three by index.
        std::string errore = "servono tre numeri";
        // A single argument such as "foglio.csv" is no decimal number, so the message shows how to
        // pass it, with --json if that was asked for and with --csv otherwise. A single "1.6" gets
        // the plain message.
        if (richiesta.numeri.size() == 1 &&
            !morvessa::Decimale::Leggi(richiesta.numeri[0]).has_value()) {
            // Most likely a file: it is read from standard input.
            errore += "; un file si legge dallo standard input: morvessa-linea " +
                      std::string(richiesta.formato == Formato::Json ? "--json" : "--csv") + " < " +
                      std::string(richiesta.numeri[0]);
        }
        richiesta.Errore(std::move(errore));
    }
    // Several rows need a row format. If the count was wrong as well, that message stays, since it
    // came first.
    if (richiesta.serie && richiesta.formato == Formato::Persona) {
        richiesta.Errore("una serie INIZIO:FINE:PASSO vuole --csv o --json");
    }
    return richiesta;
}

// Standard output, all of it; the exit status.
int Consegna(std::string_view testo) {
    Uscita uscita;
    // The whole text is put in the buffer and one Svuota sends it, however long it is. For the
    // help and the version nothing is written before or after it.
    uscita.Testo() = testo;
    // The errno comes from the Uscita object and not from the global one, which a later call could
    // change before the message is made.
    if (!uscita.Svuota()) {
        ScriviErrore("morvessa-linea: scrittura dello standard output: " +
                     TestoErrore(uscita.Errore()));
        return StatoUscita;
    }
    return StatoBuono;
}

} // namespace

int main(int argc, char **argv) {
    // Comes before anything is written, since the usage errors below already go to standard error,
    // and on Windows that needs binary mode and the UTF-8 console for the accents.
    PreparaFlussi();
    const Richiesta richiesta = LeggiArgomenti(argc, argv);
    // Asked before help and version because LeggiArgomenti can return an error along with either.
    // Both lines go to standard error, which leaves standard output empty for a script that reads
    // it.
    if (!richiesta.errore.empty()) {
        ScriviErrore("morvessa-linea: " + richiesta.errore);
        ScriviErrore(Suggerimento);
        return StatoUso;
    }
    // With both --help and --version the help is what gets printed.
    if (richiesta.aiuto) {
        return Consegna(Aiuto());
    }
    if (richiesta.versione) {
        return Consegna("morvessa-linea " MORVESSA_VERSIONE "\n");
    }
    // LeggiArgomenti has made sure that a format other than Persona was given here. What Righe
    // returns is the exit status.
    if (richiesta.daIngresso) {
        return Righe(richiesta.formato, richiesta.modo);
    }
    // The three indexes are good: with no error, no help or version and no rows to read, the count
    // was checked to be 3. Their meaning follows the direction: W, H, ER as they stand and ZC, H,
    // ER with --zc. Any of them may still be a series if a format was given.
    return UnCalcolo(richiesta.formato, richiesta.modo,
                     {richiesta.numeri[0], richiesta.numeri[1], richiesta.numeri[2]});
}
