#include "figure.hpp"

#include "csv.hpp"
#include "sintesi.hpp"

#include <array>
#include <utility>

namespace morvessa::riga {

namespace {

struct Colonna {
    std::string_view nome;
    const std::string Grandezze::*campo;
};

// The figures' columns, in their order, after the input texts (and the inverse's width).
constexpr std::array<Colonna, 6> ColonneFigure = {{
    {"zc_ohm", &Grandezze::TestoZc},
    {"kv", &Grandezze::TestoKv},
    {"eps_eff", &Grandezze::TestoEpsEff},
    {"ritardo_ps_mm", &Grandezze::TestoRitardo},
    {"induttanza_nh_mm", &Grandezze::TestoInduttanza},
    {"capacita_pf_mm", &Grandezze::TestoCapacita},
}};

std::array<std::string_view, 3> NomiIngresso(Verso verso) {
    if (verso == Verso::Inverso) {
        return {"zc_obiettivo_ohm", "h_mm", "er"};
    }
    return {"w_mm", "h_mm", "er"};
}

// An input text as it is echoed: as given when it is valid UTF-8, which is nearly always.
void AggiungiIngressoCsv(std::string &uscita, const std::string &testo) {
    if (Utf8Valido(testo)) {
        AggiungiCampoCsv(uscita, testo);
    } else {
        AggiungiCampoCsv(uscita, Utf8Ripulito(testo));
    }
}

} // namespace

Figure CalcolaFigure(Verso verso, std::string_view a, std::string_view h, std::string_view er) {
    if (verso == Verso::Diretto) {
        return {{}, CalcolaGrandezze(a, h, er)};
    }
    auto sintesi = CalcolaLarghezza(a, h, er);
    if (!sintesi.Messaggio.empty()) {
        Figure fermata;
        fermata.Valori.Messaggio = std::move(sintesi.Messaggio);
        return fermata;
    }
    // The window's own calculation on the width found: the same texts, and the other figures.
    auto valori = CalcolaGrandezze(sintesi.TestoW, h, er);
    return {std::move(sintesi.TestoW), std::move(valori)};
}

void AggiungiIntestazioneCsv(std::string &uscita, Verso verso) {
    for (const auto nome : NomiIngresso(verso)) {
        uscita += nome;
        uscita += ',';
    }
    if (verso == Verso::Inverso) {
        uscita += "w_mm,";
    }
    for (const auto &colonna : ColonneFigure) {
        uscita += colonna.nome;
        uscita += ',';
    }
    uscita += "messaggio\n";
}

void AggiungiRigaCsv(std::string &uscita, Verso verso, const std::string (&ingresso)[3],
                     const Figure &figure) {
    for (const auto &testo : ingresso) {
        AggiungiIngressoCsv(uscita, testo);
        uscita += ',';
    }
    if (verso == Verso::Inverso) {
        uscita += figure.TestoW;
        uscita += ',';
    }
    for (const auto &colonna : ColonneFigure) {
        uscita += figure.Valori.*colonna.campo;
        uscita += ',';
    }
    AggiungiCampoCsv(uscita, figure.Valori.Messaggio);
    uscita += '\n';
}

void AggiungiRigaJson(std::string &uscita, Verso verso, const std::string (&ingresso)[3],
                      const Figure &figure) {
    // A figure is a JSON number as it is written; a missing one is null.
    const auto numero = [&](std::string_view nome, const std::string &testo) {
        uscita += ',';
        AggiungiStringaJson(uscita, nome);
        uscita += ':';
        uscita += testo.empty() ? std::string_view("null") : std::string_view(testo);
    };
    uscita += '{';
    const auto nomi = NomiIngresso(verso);
    for (std::size_t i = 0; i < nomi.size(); ++i) {
        if (i > 0) {
            uscita += ',';
        }
        AggiungiStringaJson(uscita, nomi[i]);
        uscita += ':';
        AggiungiStringaJson(uscita, Utf8Ripulito(ingresso[i]));
    }
    if (verso == Verso::Inverso) {
        numero("w_mm", figure.TestoW);
    }
    for (const auto &colonna : ColonneFigure) {
        numero(colonna.nome, figure.Valori.*colonna.campo);
    }
    uscita += ",\"messaggio\":";
    if (figure.Valori.Messaggio.empty()) {
        uscita += "null";
    } else {
        AggiungiStringaJson(uscita, figure.Valori.Messaggio);
    }
    uscita += "}\n";
}

void AggiungiRighePersona(std::string &uscita, const Figure &figure) {
    const auto riga = [&](std::string_view nome, const std::string &valore,
                          std::string_view unita) {
        uscita += nome;
        uscita += " = ";
        uscita += valore;
        uscita += unita;
        uscita += '\n';
    };
    const auto &v = figure.Valori;
    if (!figure.TestoW.empty()) {
        riga("w", figure.TestoW, " mm");
    }
    riga("Zc", v.TestoZc, " Ω");
    riga("kv", v.TestoKv, "");
    riga("εeff", v.TestoEpsEff, "");
    riga("ritardo", v.TestoRitardo, " ps/mm");
    riga("L", v.TestoInduttanza, " nH/mm");
    riga("C", v.TestoCapacita, " pF/mm");
}

} // namespace morvessa::riga
