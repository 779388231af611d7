// Writes Morvessa's page: one HTML file with the window built from the same control table as
// the desktop window, the drawing, the style, the script and the WebAssembly core inside it.
//
//   pagina MODELLO STILE DISEGNO USCITA [SCRIPT MODULO]
//
// Without SCRIPT and MODULO it writes the bare page: the same controls and nothing that runs.
#include "controlli.hpp"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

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

// The drawing goes into the page as markup of its own, without its XML prologue.
std::string DisegnoInLinea(std::string svg) {
    if (svg.starts_with("<?xml")) {
        svg.erase(0, svg.find("?>") + 2);
    }
    return svg;
}

std::string HtmlDeiControlli(const std::string &disegno) {
    std::string html;
    for (const auto &def : morvessa::finestra::Controlli) {
        const std::string stile =
            "left:" + Px(Pixel(def.sinistra)) + ";top:" + Px(Pixel(def.alto)) +
            ";width:" + Px(Pixel(def.larghezza)) + ";height:" + Px(Pixel(def.altezza)) +
            ";font-size:" + Px(static_cast<int>(def.corpo));
        const std::string comune =
            std::string(" id=\"") + def.nome + "\" style=\"" + stile + "\"" +
            (def.nomeAccessibile != nullptr
                 ? std::string(" aria-label=\"") + Html(def.nomeAccessibile) + "\""
                 : std::string());
        switch (def.tipo) {
        case Tipo::CasellaTesto:
            // Plain text: a number field would change or refuse what the user types.
            html += std::string("<input type=\"text\" class=\"casella\"") + comune + " value=\"" +
                    Html(def.testo) +
                    "\" inputmode=\"text\" autocomplete=\"off\" autocapitalize=\"off\" "
                    "autocorrect=\"off\" spellcheck=\"false\">\n";
            break;
        case Tipo::Etichetta:
            if (def.risultato) {
                html += std::string("<output class=\"etichetta risultato\"") + comune +
                        " aria-live=\"polite\" aria-atomic=\"true\">" + Html(def.testo) +
                        "</output>\n";
            } else {
                html += std::string("<div class=\"etichetta\"") + comune + ">" + Html(def.testo) +
                        "</div>\n";
            }
            break;
        case Tipo::Pulsante:
            html += std::string("<button type=\"button\" class=\"pulsante\"") + comune + ">" +
                    Html(def.testo) + "</button>\n";
            break;
        case Tipo::Immagine:
            // A named picture: its drawing's loose letters are not read one by one.
            html += std::string("<div class=\"immagine\" role=\"img\"") + comune +
                    (def.descrizione != nullptr
                         ? std::string(" aria-description=\"") + Html(def.descrizione) + "\""
                         : std::string()) +
                    ">" + disegno + "</div>\n";
            break;
        }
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

} // namespace

int main(int argc, char **argv) {
    if (argc != 5 && argc != 7) {
        std::cerr << "usage: pagina MODELLO STILE DISEGNO USCITA [SCRIPT MODULO]\n";
        return 2;
    }
    std::string pagina = Leggi(argv[1]);
    Sostituisci(pagina, "@STILE@", Leggi(argv[2]));
    Sostituisci(pagina, "@FINESTRA@",
                "width:" + Px(Pixel(LarghezzaFinestra)) + ";height:" + Px(Pixel(AltezzaFinestra)));
    Sostituisci(pagina, "@CONTROLLI@", HtmlDeiControlli(DisegnoInLinea(Leggi(argv[3]))));
    std::string script;
    if (argc == 7) {
        script = "<script id=\"modulo\" type=\"application/wasm\">" + Base64(Leggi(argv[6])) +
                 "</script>\n<script>\n" + Leggi(argv[5]) + "</script>\n";
    }
    Sostituisci(pagina, "@SCRIPT@", script);
    std::ofstream uscita(argv[4], std::ios::binary);
    uscita << pagina;
    if (!uscita.flush()) {
        std::cerr << "pagina: cannot write " << argv[4] << "\n";
        return 1;
    }
    return 0;
}
