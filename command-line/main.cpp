// morvessa-linea: the calculation without the window, for scripts and spreadsheets. It reads
// its arguments or standard input and writes standard output, always with the point.
#include "csv.hpp"
#include "figure.hpp"

#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#ifndef MORVESSA_VERSIONE
#define MORVESSA_VERSIONE "?"
#endif

namespace {

using namespace morvessa::riga;

constexpr std::string_view Aiuto =
    "Uso:\n"
    "  morvessa-linea [--csv | --json] W H ER\n"
    "      Zc e kv di una stripline larga W mm su vetronite spessa H mm con costante\n"
    "      dielettrica relativa ER, con εeff, ritardo, induttanza e capacità per mm.\n"
    "  morvessa-linea [--csv | --json] --zc ZC H ER\n"
    "      la larghezza w, in millesimi di mm, che dà l'impedenza ZC in ohm, e le\n"
    "      grandezze di quella w.\n"
    "  morvessa-linea (--csv | --json) [--zc] [-]\n"
    "      righe CSV \"W,H,ER\" (o \"ZC,H,ER\" con --zc) dallo standard input; una riga\n"
    "      di intestazione senza cifre è riconosciuta. Per ogni riga una riga in uscita,\n"
    "      subito; una riga che non si può calcolare ha il messaggio nell'ultima colonna.\n"
    "  morvessa-linea --help | --version\n"
    "\n"
    "I numeri si scrivono con il punto come separatore decimale (1.4, 5E-3), e il\n"
    "punto si usa sempre anche in uscita, qualunque sia la lingua del sistema, così\n"
    "che uno script possa rileggere i risultati. Un numero negativo va scritto così\n"
    "com'è (-5); \"--\" chiude le opzioni.\n"
    "\n"
    "Colonne CSV (e nomi JSON), nell'ordine: i tre testi in ingresso (w_mm o\n"
    "zc_obiettivo_ohm, h_mm, er), w_mm trovata (solo con --zc), zc_ohm (2 decimali),\n"
    "kv (3), eps_eff (4), ritardo_ps_mm (3), induttanza_nh_mm (5), capacita_pf_mm (5),\n"
    "messaggio. Ritardo = radice(εeff)/c, L' = Zc radice(εeff)/c, C' = radice(εeff)/(Zc c),\n"
    "con c = 299792458 m/s.\n"
    "\n"
    "Stato d'uscita: 0 se ogni calcolo ha dato risultati, 1 se almeno uno ha dato un\n"
    "messaggio, 2 per un uso errato, 3 se l'uscita non si è potuta scrivere.\n";

constexpr std::string_view Suggerimento =
    "morvessa-linea: uso errato; \"morvessa-linea --help\" spiega come si usa\n";

enum class Formato { Persona, Csv, Json };

struct Richiesta {
    Formato formato = Formato::Persona;
    Verso verso = Verso::Diretto;
    std::vector<std::string_view> numeri;
    bool daIngresso = false;
    bool aiuto = false;
    bool versione = false;
    std::string errore;
};

Richiesta LeggiArgomenti(int argc, char **argv) {
    Richiesta richiesta;
    bool opzioni = true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (opzioni && a == "--") {
            opzioni = false;
        } else if (opzioni && (a == "--help" || a == "-h")) {
            richiesta.aiuto = true;
        } else if (opzioni && a == "--version") {
            richiesta.versione = true;
        } else if (opzioni && (a == "--csv" || a == "--json")) {
            const Formato formato = a == "--csv" ? Formato::Csv : Formato::Json;
            if (richiesta.formato != Formato::Persona && richiesta.formato != formato) {
                richiesta.errore = "--csv e --json non vanno insieme";
            }
            richiesta.formato = formato;
        } else if (opzioni && a == "--zc") {
            richiesta.verso = Verso::Inverso;
        } else if (opzioni && a.starts_with("--")) {
            richiesta.errore = "opzione sconosciuta " + std::string(a);
        } else if (a == "-" && opzioni) {
            richiesta.daIngresso = true;
        } else {
            richiesta.numeri.push_back(a);
        }
    }
    if (!richiesta.errore.empty() || richiesta.aiuto || richiesta.versione) {
        return richiesta;
    }
    if (richiesta.numeri.empty()) {
        richiesta.daIngresso = true;
    }
    if (richiesta.daIngresso && !richiesta.numeri.empty()) {
        richiesta.errore = "\"-\" non va insieme ai numeri";
    } else if (richiesta.daIngresso && richiesta.formato == Formato::Persona) {
        richiesta.errore = "per leggere righe dallo standard input serve --csv o --json";
    } else if (!richiesta.daIngresso && richiesta.numeri.size() != 3) {
        richiesta.errore = "servono tre numeri";
    }
    return richiesta;
}

bool Scrivi(std::string_view testo, std::FILE *dove) {
    return std::fwrite(testo.data(), 1, testo.size(), dove) == testo.size();
}

// Standard output, handed on at once; false when it could not be written.
bool Consegna(std::string_view testo) {
    return Scrivi(testo, stdout) && std::fflush(stdout) == 0;
}

// The first line is a header when it holds no digit at all ("w,h,er", "Zc;h;εr" ...).
bool Intestazione(std::string_view riga) {
    return !riga.empty() && riga != "\r" &&
           riga.find_first_of("0123456789") == std::string_view::npos;
}

int UnCalcolo(const Richiesta &richiesta) {
    const std::string ingresso[3] = {std::string(richiesta.numeri[0]),
                                     std::string(richiesta.numeri[1]),
                                     std::string(richiesta.numeri[2])};
    const Figure figure = CalcolaFigure(richiesta.verso, ingresso[0], ingresso[1], ingresso[2]);
    const bool messaggio = !figure.Valori.Messaggio.empty();
    std::string uscita;
    switch (richiesta.formato) {
    case Formato::Persona:
        if (messaggio) {
            Scrivi(figure.Valori.Messaggio + "\n", stderr);
            return 1;
        }
        AggiungiRighePersona(uscita, figure);
        break;
    case Formato::Csv:
        AggiungiIntestazioneCsv(uscita, richiesta.verso);
        AggiungiRigaCsv(uscita, richiesta.verso, ingresso, figure);
        break;
    case Formato::Json:
        AggiungiRigaJson(uscita, richiesta.verso, ingresso, figure);
        break;
    }
    if (!Consegna(uscita)) {
        return 3;
    }
    return messaggio ? 1 : 0;
}

int Righe(const Richiesta &richiesta) {
    std::ios::sync_with_stdio(false);
    std::string riga;
    std::string uscita;
    bool prima = true;
    bool messaggi = false;
    const auto svuota = [&] {
        const bool scritto = Consegna(uscita);
        uscita.clear();
        return scritto;
    };
    while (std::getline(std::cin, riga)) {
        if (prima) {
            prima = false;
            if (riga.starts_with("\xEF\xBB\xBF")) {
                riga.erase(0, 3); // a spreadsheet's byte order mark
            }
            if (Intestazione(riga)) {
                if (richiesta.formato == Formato::Csv) {
                    AggiungiIntestazioneCsv(uscita, richiesta.verso);
                }
                continue;
            }
        }
        CampiRiga campi = DividiRiga(riga);
        if (!Utf8Valido(riga)) {
            campi.errore = "La riga non è testo UTF-8 valido";
        }
        std::string ingresso[3];
        for (std::size_t i = 0; i < 3 && i < campi.campi.size(); ++i) {
            ingresso[i] = std::move(campi.campi[i]);
        }
        Figure figure;
        if (campi.errore.empty()) {
            figure = CalcolaFigure(richiesta.verso, ingresso[0], ingresso[1], ingresso[2]);
        } else {
            figure.Valori.Messaggio = std::move(campi.errore);
        }
        messaggi = messaggi || !figure.Valori.Messaggio.empty();
        if (richiesta.formato == Formato::Csv) {
            AggiungiRigaCsv(uscita, richiesta.verso, ingresso, figure);
        } else {
            AggiungiRigaJson(uscita, richiesta.verso, ingresso, figure);
        }
        // Written as it goes: whenever the next line is not already here, and in blocks of
        // 64 KiB while it streams in.
        if ((uscita.size() >= 65536 || std::cin.rdbuf()->in_avail() <= 0) && !svuota()) {
            return 3;
        }
    }
    if (!svuota()) {
        return 3;
    }
    return messaggi ? 1 : 0;
}

} // namespace

int main(int argc, char **argv) {
    const Richiesta richiesta = LeggiArgomenti(argc, argv);
    if (!richiesta.errore.empty()) {
        Scrivi("morvessa-linea: " + richiesta.errore + "\n", stderr);
        Scrivi(Suggerimento, stderr);
        return 2;
    }
    if (richiesta.aiuto) {
        return Consegna(Aiuto) ? 0 : 3;
    }
    if (richiesta.versione) {
        return Consegna("morvessa-linea " MORVESSA_VERSIONE "\n") ? 0 : 3;
    }
    return richiesta.daIngresso ? Righe(richiesta) : UnCalcolo(richiesta);
}
