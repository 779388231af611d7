/*
 * Writes a calculation's answer into an Uscita's text as a CSV header, a CSV or JSON row, or
 * labelled lines for a person. RigaDiCampi and RigaDiOggetto each hand Riga two callables, one
 * that echoes an input column and one that writes the tail, while Riga walks the columns and fills
 * in the computed ones. Long or unclean input text goes through Eco, which works in pieces. The
 * delimiter and decimal mark are shared state, so PuntoEVirgola and Disponi must come before the
 * header for header and rows to agree.
 */
#include "scrittore.hpp"

#include <algorithm>
#include <string>
#include <utility>

namespace morvessa::riga {

// The members are initialised in declaration order, so modo_ is filled before d_ is derived from
// it. Normale must read modo_ and not the parameter, which has been moved from by then.
Scrittore::Scrittore(Formato formato, Modo modo)
    : formato_(formato), modo_(std::move(modo)), d_(Normale(modo_)) {}

void Scrittore::Intestazione(Uscita &uscita) const {
    if (formato_ != Formato::Csv) {
        return;
    }
    std::string &testo = uscita.Testo();
    for (std::size_t i = 0; i < d_.colonne.size(); ++i) {
        if (i > 0) {
            testo += delimitatore_;
        }
        // A ';' outside quotes in the first line would make the file a ';' one when read back.
        const std::string_view nome = d_.colonne[i].nome;
        if (delimitatore_ == ',' && nome.find(';') != std::string_view::npos) {
            testo += '"';
            AggiungiDentroCsv(testo, nome);
            testo += '"';
        } else {
            AggiungiCampoCsv(testo, nome, delimitatore_, i == 0);
        }
    }
    testo += '\n';
}

// The index given to echeggia is a position in d, the layout passed in, which need not be d_. The
// coda runs before the closing brace or newline, so whatever it adds is still part of the same
// row.
template <typename Echeggia, typename Coda>
void Scrittore::Riga(Uscita &uscita, const Figure &figure, const Disposizione &d,
                     const Echeggia &echeggia, const Coda &coda) const {
    const bool json = formato_ == Formato::Json;
    // JSON numbers need a point, so the decimal comma set by PuntoEVirgola reaches CSV and the
    // person's form only.
    const std::string_view separatore = json ? std::string_view(".") : separatore_;
    if (json) {
        uscita.Testo() += '{';
    }
    for (std::size_t i = 0; i < d.colonne.size(); ++i) {
        const Colonna &colonna = d.colonne[i];
        if (i > 0) {
            uscita.Testo() += json ? ',' : delimitatore_;
        }
        if (json) {
            AggiungiStringaJson(uscita.Testo(), colonna.nome);
            uscita.Testo() += ':';
        }
        if (!Figura(colonna.ruolo)) {
            echeggia(i);
            continue;
        }
        std::string &t = uscita.Testo();
        if (colonna.ruolo == Ruolo::Messaggio || colonna.ruolo == Ruolo::Codice) {
            // A note comes together with good figures: the message and code columns are then
            // filled and the figure columns keep their values. Without good figures, the other
            // computed columns are null in JSON and empty in CSV.
            if (figure.Buone() && !figure.Nota()) {
                t += json ? "null" : "";
            } else {
                const std::string parola = colonna.ruolo == Ruolo::Messaggio
                                               ? Messaggio(figure, separatore)
                                               : std::string(CodiceDi(figure));
                if (json) {
                    AggiungiStringaJson(t, parola);
                } else {
                    AggiungiCampoCsv(t, parola, delimitatore_);
                }
            }
        } else if (figure.Buone()) {
            // AggiungiFigura's effect is judged by the length of the text: if it is 120 before and
            // still 120 after, nothing was written, and JSON needs null there to stay well formed.
            const std::size_t prima = t.size();
            AggiungiFigura(t, colonna.ruolo, figure, separatore);
            // A figure that does not apply (a pair's for one strip) is empty, in JSON null.
            if (json && t.size() == prima) {
                t += "null";
            }
        } else if (json) {
            t += "null";
        }
    }
    coda();
    uscita.Testo() += json ? "}\n" : "\n";
}

// There are three paths: raw clean text is passed on whole, short clean text is escaped in one
// call, and the rest is cut into pieces. `primo` marks the first field of a row, which has quoting
// needs of its own.
void Scrittore::Eco(Uscita &uscita, std::string_view testo, Come come, bool ripulisci,
                    bool primo) const {
    const bool corto = testo.size() < Uscita::Blocco;
    // A row's first field that starts with '{' is quoted, or the line would read back as JSON.
    if (come == Come::Grezzo && primo && testo.starts_with('{')) {
        come = Come::Csv;
    }
    if (come == Come::Grezzo && !ripulisci) {
        uscita.Aggiungi(testo);
        return;
    }
    if (corto && !ripulisci) {
        if (come == Come::Csv) {
            AggiungiCampoCsv(uscita.Testo(), testo, delimitatore_, primo);
        } else {
            AggiungiStringaJson(uscita.Testo(), testo);
        }
        return;
    }
    // The quotes, as the whole text needs them: cleaning changes no delimiter nor quote.
    const bool virgolette =
        come == Come::Json || (come == Come::Csv && CampoDaVirgolette(testo, delimitatore_, primo));
    if (virgolette) {
        uscita.Testo() += '"';
    }
    std::string pulito;
    for (std::size_t i = 0; i < testo.size();) {
        std::size_t fine = std::min(testo.size(), i + Uscita::Blocco);
        // A piece never parts a sequence: it ends before a continuation byte.
        while (fine < testo.size() && fine < i + Uscita::Blocco + 3 &&
               (static_cast<unsigned char>(testo[fine]) & 0xC0) == 0x80) {
            ++fine;
        }
        std::string_view pezzo = testo.substr(i, fine - i);
        if (ripulisci) {
            // `pezzo` becomes a view into `pulito`, which is declared outside the loop body and
            // must stay unchanged until the piece has been appended.
            pulito = Utf8Ripulito(pezzo);
            pezzo = pulito;
        }
        if (come == Come::Json) {
            AggiungiDentroJson(uscita.Testo(), pezzo);
        } else if (virgolette) {
            AggiungiDentroCsv(uscita.Testo(), pezzo);
        } else {
            uscita.Testo() += pezzo;
        }
        // Emptying between pieces keeps a long field from piling up in the buffer.
        if (uscita.Piena()) {
            uscita.Svuota();
        }
        i = fine;
    }
    if (virgolette) {
        uscita.Testo() += '"';
    }
}

void Scrittore::RigaDiCampi(Uscita &uscita, const std::vector<Campo> &campi,
                            std::optional<std::string_view> resto, bool grezzi, bool ripulisci,
                            const Figure &figure) const {
    const bool json = formato_ == Formato::Json;
    const Come come = json ? Come::Json : (grezzi ? Come::Grezzo : Come::Csv);
    const auto echeggia = [&](std::size_t i) {
        // A line may have fewer fields than there are columns. The absent ones become "" in JSON,
        // while in CSV the delimiter from Riga is enough to leave an empty field.
        if (i >= campi.size()) {
            if (json) {
                uscita.Testo() += "\"\"";
            }
            return;
        }
        const Campo &campo = campi[i];
        // A field starting with '{' leaves this short path so that Eco can decide: it quotes the
        // field only when it is the row's first.
        if (come == Come::Grezzo && !ripulisci && !campo.grezzo.starts_with('{')) {
            uscita.Aggiungi(campo.grezzo); // nearly every field
            return;
        }
        Eco(uscita, json && grezzi ? campo.Testo() : campo.grezzo, come, ripulisci, i == 0);
    };
    const auto coda = [&] {
        // No value and an empty text differ: an empty `resto` still writes its delimiter in CSV,
        // or the key with an empty string in JSON.
        if (!resto) {
            return;
        }
        if (json) {
            uscita.Testo() += ',';
            AggiungiStringaJson(uscita.Testo(), ChiaveAltriCampi);
            uscita.Testo() += ':';
        } else {
            uscita.Testo() += delimitatore_;
        }
        Eco(uscita, *resto, come, ripulisci, false);
    };
    Riga(uscita, figure, d_, echeggia, coda);
}

void Scrittore::RigaDiOggetto(Uscita &uscita, const std::vector<Voce> &voci,
                              const Disposizione &propria,
                              const std::array<std::string_view, 3> &ingressi,
                              const std::vector<std::size_t> &altre, const Figure &figure) const {
    const auto valore = [&](std::string &testo, const Voce &voce, bool comeCsv, bool primo) {
        if (comeCsv) {
            AggiungiCampoCsv(testo, voce.valore, delimitatore_, primo);
        } else if (voce.tipo == Voce::Tipo::Testo) {
            AggiungiStringaJson(testo, voce.valore);
        } else {
            testo += voce.valore;
        }
    };
    if (formato_ == Formato::Json) {
        // Echoed columns are looked up in `voci` by the same index, so every column of `propria`
        // that is not a figure must stand at the position of its entry in `voci`.
        Riga(
            uscita, figure, propria,
            [&](std::size_t i) { valore(uscita.Testo(), voci[i], false, false); }, [] {});
        return;
    }
    // A CSV answer has the columns of the first line: each found by its name, the inputs
    // by what they are.
    const auto echeggia = [&](std::size_t i) {
        const Colonna &colonna = d_.colonne[i];
        // The inputs are matched by position before any name is compared, so a key spelled
        // differently from the header's column still lands in it. If indice[1] is 4, column 4
        // takes ingressi[1].
        for (std::size_t k = 0; k < 3; ++k) {
            if (d_.indice[k] == i) {
                AggiungiCampoCsv(uscita.Testo(), ingressi[k], delimitatore_, i == 0);
                return;
            }
        }
        const auto trovata = std::find_if(
            voci.begin(), voci.end(), [&](const Voce &voce) { return voce.nome == colonna.nome; });
        // A column whose key the object lacks stays empty, and the row keeps its width.
        if (trovata != voci.end()) {
            valore(uscita.Testo(), *trovata, true, i == 0);
        }
    };
    const auto coda = [&] {
        std::string membro;
        // The member is built as JSON first and then escaped as one CSV field. Text values keep
        // their JSON quotes inside it, so "n":5 and "n":"5" remain distinct.
        for (const std::size_t j : altre) {
            membro.clear();
            AggiungiStringaJson(membro, voci[j].nome);
            membro += ':';
            valore(membro, voci[j], false, false);
            uscita.Testo() += delimitatore_;
            AggiungiCampoCsv(uscita.Testo(), membro, delimitatore_);
        }
    };
    Riga(uscita, figure, d_, echeggia, coda);
}

// The figures are written without checking Buone(), so the caller must have done so, as UnCalcolo
// does. Nothing is flushed here either.
void Scrittore::Persona(Uscita &uscita, const Figure &figure) const {
    std::string &testo = uscita.Testo();
    const auto riga = [&](std::string_view nome, Ruolo ruolo, std::string_view unita) {
        testo += nome;
        testo += " = ";
        AggiungiFigura(testo, ruolo, figure, separatore_);
        testo += unita;
        testo += '\n';
    };
    if (modo_.verso == Verso::Inverso && modo_.distanza) {
        riga("s", Ruolo::STrovata, " mm");
    } else if (modo_.verso == Verso::Inverso) {
        riga("w", Ruolo::WTrovata, " mm");
    }
    // The core's figures, then their extremes over the tolerance box.
    // Built by appending: GCC 12 for Windows takes " " + std::string for an overlapping copy.
    const auto unita = [](std::string_view u) {
        std::string testo;
        if (!u.empty()) {
            testo += ' ';
            testo += u;
        }
        return testo;
    };
    for (std::size_t i = 0; i < NumeroGrandezze; ++i) {
        riga(Grandezze[i].etichetta, {Tipo::Grandezza, static_cast<std::uint8_t>(i)},
             unita(Grandezze[i].unita));
    }
    for (std::size_t i = 0; modo_.tolleranze && i < NumeroGrandezze; ++i) {
        const Grandezza &g = Grandezze[i];
        // Only quantities that have a column for their minimum get the two extreme lines.
        if (!g.colonnaMinima.empty()) {
            const auto indice = static_cast<std::uint8_t>(i);
            riga(std::string(g.etichetta) + " min", {Tipo::Minima, indice}, unita(g.unita));
            riga(std::string(g.etichetta) + " max", {Tipo::Massima, indice}, unita(g.unita));
        }
    }
    if (!figure.campo) {
        return;
    }
    // The solver's figures after the tables', those that apply to the section, in the order
    // the table gives a person; then how far the tables are from the solver, or why they give
    // nothing to compare.
    const auto &testi = figure.campo->Testi;
    for (const std::size_t i : campo::RigheLettura) {
        const auto &g = campo::GrandezzeCampo[i];
        if (testi[i].empty()) {
            continue;
        }
        if (i == campo::FiguraScarto) {
            // Not a column: its text is the solver's own, sign and all.
            testo += g.etichetta;
            testo += " = ";
            testo += testi[i];
            testo += unita(g.unita);
            testo += '\n';
        } else {
            riga(g.etichetta, {Tipo::Campo, static_cast<std::uint8_t>(i)}, unita(g.unita));
        }
    }
    // The reason is given only when the difference line is absent and the tables themselves
    // failed.
    if (testi[campo::FiguraScarto].empty() && !figure.campo->tabelle.Ok()) {
        testo += FraseCompleta(figure.campo->tabelle);
        testo += '\n';
    }
    // The solver's extremes over the tolerance box, those that apply.
    for (std::size_t k = 0; figure.scatolaCampo && k < 2 * campo::NumeroFigureScatola; ++k) {
        const auto &voce = campo::VociScatola[k / 2];
        if (!figure.scatolaCampo->Testi[k].empty()) {
            riga(std::string(voce.etichetta) + (k % 2 == 0 ? " min" : " max"),
                 {Tipo::CampoScatola, static_cast<std::uint8_t>(k)}, unita(voce.unita));
        }
    }
}

} // namespace morvessa::riga
