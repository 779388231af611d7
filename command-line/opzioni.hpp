#pragma once

#include <array>
#include <string_view>

namespace morvessa::riga {

enum class TipoOpzione {
    Csv,
    Json,
    Zc,
    TolW,
    TolH,
    TolEr,
    Campo,
    Trova,
    // The cross-section, in the order of the rows' columns of the same names.
    Geometria,
    T,
    Coppia,
    MascheraH,
    MascheraEr,
    Incisione,
    W, // only when the gap is searched
    // Tolerances on the section's own inputs, in the order of campo::TolleranzeSezione.
    TolT,
    TolCoppia,
    TolMascheraH,
    TolMascheraEr,
    TolIncisione,
    Aiuto,
    Versione,
    Fine,
    Ingresso,
};

// One option: its names, its argument's name (empty when it takes none) and its line in --help.
// The manual page's OPTIONS section names the same options with the same arguments, in the
// same order: a test holds the two together.
struct Opzione {
    std::string_view nome;
    std::string_view altroNome; // a short form, or empty
    std::string_view argomento;
    std::string_view aiuto;
    TipoOpzione tipo;
};

inline constexpr std::array<Opzione, 24> Opzioni = {{
    {"--csv", "", "", "righe CSV in uscita, con l'intestazione", TipoOpzione::Csv},
    {"--json", "", "", "un oggetto JSON per riga in uscita", TipoOpzione::Json},
    {"--zc", "", "", "il primo numero è la Zc voluta: trova la w", TipoOpzione::Zc},
    {"--tol-w", "", "D", "tolleranza di w, in mm o in % (anche --tol-w=D)", TipoOpzione::TolW},
    {"--tol-h", "", "D", "tolleranza di h, in mm o in %", TipoOpzione::TolH},
    {"--tol-er", "", "D", "tolleranza di er, senza unità o in %", TipoOpzione::TolEr},
    {"--campo", "", "", "anche le grandezze del risolutore di campo", TipoOpzione::Campo},
    {"--trova", "", "X", "con --zc --campo: w (così se manca) o s, la distanza",
     TipoOpzione::Trova},
    {"--geometria", "", "G", "microstriscia (così se manca) o stripline", TipoOpzione::Geometria},
    {"--t", "", "MM", "spessore del rame (se manca, zero)", TipoOpzione::T},
    {"--coppia", "", "S_MM", "una coppia con le piste a S_MM di distanza", TipoOpzione::Coppia},
    {"--maschera-h", "", "MM", "spessore del solder mask", TipoOpzione::MascheraH},
    {"--maschera-er", "", "ER", "costante dielettrica del solder mask", TipoOpzione::MascheraEr},
    {"--incisione", "", "F", "fattore di incisione del rame (se manca, nessuna)",
     TipoOpzione::Incisione},
    {"--tol-t", "", "D", "con --campo: tolleranza di t, in mm o in %", TipoOpzione::TolT},
    {"--tol-coppia", "", "D", "con --campo: tolleranza della distanza della coppia",
     TipoOpzione::TolCoppia},
    {"--tol-maschera-h", "", "D", "con --campo: tolleranza dello spessore del solder mask",
     TipoOpzione::TolMascheraH},
    {"--tol-maschera-er", "", "D", "con --campo: tolleranza della costante del solder mask",
     TipoOpzione::TolMascheraEr},
    {"--tol-incisione", "", "D", "con --campo: tolleranza del fattore di incisione",
     TipoOpzione::TolIncisione},
    {"--w", "", "MM", "con --trova s: la larghezza delle due piste", TipoOpzione::W},
    {"--help", "-h", "", "questo aiuto", TipoOpzione::Aiuto},
    {"--version", "", "", "la versione", TipoOpzione::Versione},
    {"--", "", "", "fine delle opzioni: poi solo numeri (anche -5)", TipoOpzione::Fine},
    {"-", "", "", "righe dallo standard input (anche senza numeri)", TipoOpzione::Ingresso},
}};

// The option a command-line word names (--tol-w=D names --tol-w), or none.
const Opzione *TrovaOpzione(std::string_view parola);

} // namespace morvessa::riga
