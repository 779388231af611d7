// Writes Morvessa's page: one HTML file with the window built from the same control table as
// the desktop window, the drawing, the style, the script and the WebAssembly core inside it.
//
//   pagina MODELLO STILE DISEGNO USCITA [SCRIPT MODULO [--sito]]
//
// Without SCRIPT and MODULO it writes the bare page: the same controls and nothing that runs.
// With --sito, the page of the folder for a web host: it names its manifest and icon, and may
// start its service worker, all from its own origin.
#include "controlli.hpp"
#include "grandezze.hpp"

#include <openssl/evp.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace morvessa::finestra;

std::string Leggi(const char *percorso) {
    std::ifstream file(percorso, std::ios::binary);
    if (!file) {
        std::cerr << "pagina: cannot read " << percorso << "\n";
        std::exit(1);
    }
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Whole pixels, written without the C library's locale.
std::string Px(int valore) {
    char cifre[16];
    const auto fine = std::to_chars(cifre, cifre + sizeof cifre, valore).ptr;
    return std::string(cifre, fine) + "px";
}

std::string Html(std::string_view testo) {
    std::string uscita;
    for (const char c : testo) {
        switch (c) {
        case '&':
            uscita += "&amp;";
            break;
        case '<':
            uscita += "&lt;";
            break;
        case '>':
            uscita += "&gt;";
            break;
        case '"':
            uscita += "&quot;";
            break;
        default:
            uscita += c;
        }
    }
    return uscita;
}

std::string Base64(std::string_view dati) {
    static constexpr char Alfabeto[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string uscita;
    uscita.reserve((dati.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < dati.size(); i += 3) {
        const unsigned v = static_cast<unsigned char>(dati[i]) << 16 |
                           static_cast<unsigned char>(dati[i + 1]) << 8 |
                           static_cast<unsigned char>(dati[i + 2]);
        uscita += Alfabeto[v >> 18 & 63];
        uscita += Alfabeto[v >> 12 & 63];
        uscita += Alfabeto[v >> 6 & 63];
        uscita += Alfabeto[v & 63];
    }
    if (i < dati.size()) {
        unsigned v = static_cast<unsigned char>(dati[i]) << 16;
        if (i + 1 < dati.size()) {
            v |= static_cast<unsigned char>(dati[i + 1]) << 8;
        }
        uscita += Alfabeto[v >> 18 & 63];
        uscita += Alfabeto[v >> 12 & 63];
        uscita += i + 1 < dati.size() ? Alfabeto[v >> 6 & 63] : '=';
        uscita += '=';
    }
    return uscita;
}

// The drawing goes into the page as markup of its own, without its XML prologue. Its picture
// element carries the name; the letters inside it are not read one by one.
std::string DisegnoInLinea(std::string svg) {
    if (svg.starts_with("<?xml")) {
        svg.erase(0, svg.find("?>") + 2);
    }
    const auto radice = svg.find("<svg");
    if (radice != std::string::npos) {
        svg.insert(radice + 4, " aria-hidden=\"true\"");
    }
    return svg;
}

// The one-column rules, written for the class the script sets, again under a media query of
// the window's own width: so a narrow screen or a zoomed page has the column from the first
// paint, and nothing moves once it is drawn.
std::string ConColonnaStretta(std::string stile) {
    constexpr std::string_view inizio = "/* colonna { */", fine = "/* } colonna */";
    const auto a = stile.find(inizio);
    const auto b = stile.find(fine);
    if (a == std::string::npos || b == std::string::npos || b < a) {
        std::cerr << "pagina: the style sheet has no one-column rules\n";
        std::exit(1);
    }
    std::string regole = stile.substr(a + inizio.size(), b - a - inizio.size());
    constexpr std::string_view classe = ".colonna ";
    for (auto i = regole.find(classe); i != std::string::npos; i = regole.find(classe, i)) {
        regole.erase(i, classe.size());
    }
    // Where the window and its 1 px edge no longer fit beside each other.
    return stile + "@media screen and (max-width: " + Px(Pixel(LarghezzaFinestra) + 1) + ") {\n" +
           regole + "}\n";
}

// The window's and each control's place and size, as rules of the page's style sheet: a
// policy that lets only the page's own style run admits no style attributes.
std::string RegoleDeiControlli() {
    std::string regole = "#Form1{width:" + Px(Pixel(LarghezzaFinestra)) +
                         ";height:" + Px(Pixel(AltezzaFinestra)) + "}\n";
    for (const auto &def : Controlli) {
        regole += std::string("#") + def.nome + "{left:" + Px(Pixel(def.sinistra)) +
                  ";top:" + Px(Pixel(def.alto)) + ";width:" + Px(Pixel(def.larghezza)) +
                  ";height:" + Px(Pixel(def.altezza)) +
                  ";font-size:" + Px(static_cast<int>(def.corpo)) + "}\n";
    }
    return regole;
}

// What the script says of a result box's figure, from the core's table: its label, "@" where
// the text goes, and its unit ("Zc @ Ω").
std::string Annuncio(std::string_view riquadro) {
    for (const auto &g : morvessa::Grandezze) {
        if (g.riquadro == riquadro) {
            return std::string(g.etichetta) + " @" + (g.unita.empty() ? "" : " ") +
                   std::string(g.unita);
        }
    }
    std::cerr << "pagina: no figure of the core's table is shown in " << riquadro << "\n";
    std::exit(1);
}

std::string HtmlDelControllo(const DefinizioneControllo &def, const std::string &disegno) {
    const std::string classeCorpo = def.corpo == Corpo::Simbolo  ? " simbolo"
                                    : def.corpo == Corpo::Pedice ? " pedice"
                                                                 : "";
    const std::string comune =
        std::string(" id=\"") + def.nome + "\" data-corpo=\"" +
        std::to_string(static_cast<int>(def.corpo)) + "\"" +
        (def.nomeAccessibile != nullptr
             ? std::string(" aria-label=\"") + Html(def.nomeAccessibile) + "\""
             : std::string());
    switch (def.tipo) {
    case Tipo::CasellaTesto:
        // Plain text: a number field would change or refuse what the user types.
        return std::string("<input type=\"text\" class=\"casella\"") + comune + " value=\"" +
               Html(def.testo) +
               "\" inputmode=\"text\" autocomplete=\"off\" autocapitalize=\"off\" "
               "autocorrect=\"off\" spellcheck=\"false\">\n";
    case Tipo::Etichetta:
        if (def.risultato) {
            // Said by the page's one announcement, not as a live region of its own.
            return std::string("<output class=\"etichetta risultato\" aria-live=\"off\"") +
                   (*def.testo == '\0' ? " aria-description=\"nessun risultato\"" : "") + comune +
                   " data-g=\"" + Html(Annuncio(def.nome)) + "\">" + Html(def.testo) +
                   "</output>\n";
        }
        if (def.campo != nullptr) {
            // A symbol or unit names its field, and a click on it goes there.
            return std::string("<label for=\"") + def.campo + "\" class=\"etichetta" + classeCorpo +
                   "\"" + comune + ">" + Html(def.testo) + "</label>\n";
        }
        return std::string("<div class=\"etichetta") + classeCorpo + "\"" + comune + ">" +
               Html(def.testo) + "</div>\n";
    case Tipo::Pulsante:
        // Enabled by the script once the core is ready: without it there is nothing to press.
        return std::string("<button type=\"button\" class=\"pulsante\"") + comune + " disabled>" +
               Html(def.testo) + "</button>\n";
    case Tipo::Immagine:
        // A named picture.
        return std::string("<div class=\"immagine\" role=\"img\"") + comune +
               (def.descrizione != nullptr
                    ? std::string(" aria-description=\"") + Html(def.descrizione) + "\""
                    : std::string()) +
               ">" + disegno + "</div>\n";
    }
    return {};
}

// The controls in reading order, grouped in rows: the explanations line by line, each field
// with the symbol before it and the unit after it, in the focus order, then the buttons, the
// results with their names and units, and the drawing. The window places every control
// itself; the rows matter where the page lays them out in one column.
std::string HtmlDeiControlli(const std::string &disegno) {
    std::vector<const DefinizioneControllo *> restanti;
    for (const auto &def : Controlli) {
        restanti.push_back(&def);
    }
    std::string html;
    const auto prendi = [&](const DefinizioneControllo *def) {
        restanti.erase(std::find(restanti.begin(), restanti.end(), def));
        html += HtmlDelControllo(*def, disegno);
    };
    const auto cerca = [](std::string_view nome) {
        return &*std::find_if(Controlli.begin(), Controlli.end(),
                              [&](const auto &def) { return nome == def.nome; });
    };
    // A row: the labels that name a control, on either side of it.
    const auto riga = [&](const DefinizioneControllo *controllo) {
        html += "<div class=\"riga\">\n";
        for (const bool prima : {true, false}) {
            for (const auto &def : Controlli) {
                if (def.campo != nullptr && def.campo == std::string_view(controllo->nome) &&
                    (def.sinistra < controllo->sinistra) == prima) {
                    prendi(&def);
                }
            }
            if (prima) {
                prendi(controllo);
            }
        }
        html += "</div>\n";
    };

    const DefinizioneControllo *precedente = nullptr;
    for (const auto &def : Controlli) {
        if (def.tipo != Tipo::Etichetta || def.risultato || def.campo != nullptr) {
            continue;
        }
        // One line of text on the window: labels whose tops lie within 10 pixels. In one
        // column they run on as one sentence: a blank between two of them, unless the next is
        // a subscript or starts with punctuation ("ε", "r", ", calcolare"), and no line break.
        if (precedente == nullptr || std::abs(def.alto - precedente->alto) > 150) {
            html += precedente == nullptr ? "" : "\n</div>\n";
            html += "<div class=\"riga frase\">";
        } else if (def.corpo != Corpo::Pedice &&
                   std::string_view(",.;:)").find(def.testo[0]) == std::string_view::npos) {
            html += ' ';
        }
        prendi(&def);
        html.pop_back();
        precedente = &def;
    }
    html += precedente == nullptr ? "" : "\n</div>\n";

    bool pulsanti = false;
    for (const char *nome : OrdineFuoco) {
        const DefinizioneControllo *def = cerca(nome);
        if (def->tipo == Tipo::Pulsante) {
            html += pulsanti ? "" : "<div class=\"riga pulsanti\">\n";
            pulsanti = true;
            prendi(def);
        } else {
            html += pulsanti ? "</div>\n" : "";
            pulsanti = false;
            riga(def);
        }
    }
    html += pulsanti ? "</div>\n" : "";
    // The results in the order of the core's table, which the script takes them in.
    for (const std::size_t i : morvessa::Riquadri) {
        riga(cerca(morvessa::Grandezze[i].riquadro));
    }
    for (const auto *def : std::vector(restanti)) {
        prendi(def);
    }
    return html;
}

void Sostituisci(std::string &testo, std::string_view segnaposto, const std::string &valore) {
    const auto dove = testo.find(segnaposto);
    if (dove == std::string::npos) {
        std::cerr << "pagina: the model has no " << segnaposto << "\n";
        std::exit(1);
    }
    testo.replace(dove, segnaposto.size(), valore);
}

// The style and the script as the page carries them: without comments, indentation or blank
// lines, which only the sources need. A script's comment is a line of its own that starts with
// "//"; the script has no text that spans lines.
std::string Compatto(std::string_view testo, bool script) {
    std::string senzaCommenti;
    if (script) {
        senzaCommenti = testo;
    } else {
        for (std::size_t i = 0; i < testo.size();) {
            const auto inizio = testo.find("/*", i);
            senzaCommenti += testo.substr(i, inizio - i);
            if (inizio == std::string_view::npos) {
                break;
            }
            const auto fine = testo.find("*/", inizio + 2);
            i = fine == std::string_view::npos ? testo.size() : fine + 2;
        }
    }
    std::string uscita;
    std::string_view resto = senzaCommenti;
    while (!resto.empty()) {
        const auto a_capo = resto.find('\n');
        std::string_view riga = resto.substr(0, a_capo);
        resto = a_capo == std::string_view::npos ? std::string_view{} : resto.substr(a_capo + 1);
        const auto primo = riga.find_first_not_of(" \t");
        if (primo == std::string_view::npos) {
            continue;
        }
        riga.remove_prefix(primo);
        if (script && riga.starts_with("//")) {
            continue;
        }
        uscita += riga;
        uscita += '\n';
    }
    return uscita;
}

// A CSP source for one inline script or style: its SHA-256, in base64.
std::string Impronta(std::string_view testo) {
    unsigned char impronta[EVP_MAX_MD_SIZE];
    unsigned int lunghezza = 0;
    if (EVP_Digest(testo.data(), testo.size(), impronta, &lunghezza, EVP_sha256(), nullptr) != 1) {
        std::cerr << "pagina: SHA-256 failed\n";
        std::exit(1);
    }
    return "'sha256-" +
           Base64(std::string_view(reinterpret_cast<const char *>(impronta), lunghezza)) + "'";
}

} // namespace

int main(int argc, char **argv) {
    const bool sito = argc == 8 && std::string_view(argv[7]) == "--sito";
    if (argc != 5 && argc != 7 && !sito) {
        std::cerr << "usage: pagina MODELLO STILE DISEGNO USCITA [SCRIPT MODULO [--sito]]\n";
        return 2;
    }
    std::string pagina = Leggi(argv[1]);
    Sostituisci(pagina, "@CONTROLLI@", HtmlDeiControlli(DisegnoInLinea(Leggi(argv[3]))));
    const std::string stile =
        "\n" + Compatto(ConColonnaStretta(Leggi(argv[2])), false) + RegoleDeiControlli();
    Sostituisci(pagina, "@STILE@", stile);
    std::string script;
    std::string csp = "default-src 'none'; style-src " + Impronta(stile);
    if (argc >= 7) {
        // The module is data, not a script: the policy runs only the page's own script.
        const std::string codice = "\n" + Compatto(Leggi(argv[5]), true);
        script = "<script id=\"modulo\" type=\"application/wasm\">" + Base64(Leggi(argv[6])) +
                 "</script>\n<script>" + codice + "</script>\n";
        csp += "; script-src " + Impronta(codice) + " 'wasm-unsafe-eval'";
    }
    Sostituisci(pagina, "@SCRIPT@", script);
    std::string testa;
    if (sito) {
        csp += "; worker-src 'self'; manifest-src 'self'; img-src 'self'; connect-src 'self'";
        testa = "<link rel=\"manifest\" href=\"manifest.webmanifest\">\n"
                "<link rel=\"icon\" href=\"icona.svg\" type=\"image/svg+xml\">\n"
                "<link rel=\"apple-touch-icon\" href=\"icona-180.png\">\n";
    }
    Sostituisci(pagina, "@CSP@", csp);
    Sostituisci(pagina, "@TESTA@", testa);
    std::ofstream uscita(argv[4], std::ios::binary);
    uscita << pagina;
    if (!uscita.flush()) {
        std::cerr << "pagina: cannot write " << argv[4] << "\n";
        return 1;
    }
    return 0;
}
