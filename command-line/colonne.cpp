#include "colonne.hpp"

#include <algorithm>
#include <string_view>
#include <utility>

namespace morvessa::riga {

namespace {

struct Nome {
    std::string_view nome;
    Ruolo ruolo;
};

// Going forward; with --zc the width is the one found, and the target has names of its own.
constexpr std::array<Nome, 38> NomiDiretti = {{
    {"w", Ruolo::W},
    {"w_mm", Ruolo::W},
    {"h", Ruolo::H},
    {"h_mm", Ruolo::H},
    {"er", Ruolo::Er},
    {"\xCE\xB5r", Ruolo::Er}, // εr
    {"eps_r", Ruolo::Er},
    {"zc_ohm", Ruolo::Zc},
    {"kv", Ruolo::Kv},
    {"eps_eff", Ruolo::EpsEff},
    {"ritardo_ps_mm", Ruolo::Ritardo},
    {"induttanza_nh_mm", Ruolo::Induttanza},
    {"capacita_pf_mm", Ruolo::Capacita},
    {"messaggio", Ruolo::Messaggio},
    {"codice", Ruolo::Codice},
    {"zc_min_ohm", Ruolo::ZcMinima},
    {"zc_max_ohm", Ruolo::ZcMassima},
    {"kv_min", Ruolo::KvMinimo},
    {"kv_max", Ruolo::KvMassimo},
    // The cross-section: the options' names, and those of the solver's reference table.
    {"geometria", Ruolo::Geometria},
    {"t", Ruolo::T},
    {"t_mm", Ruolo::T},
    {"coppia", Ruolo::Coppia},
    {"s_mm", Ruolo::Coppia},
    {"maschera-h", Ruolo::MascheraH},
    {"maschera_h", Ruolo::MascheraH},
    {"maschera_mm", Ruolo::MascheraH},
    {"maschera-er", Ruolo::MascheraEr},
    {"maschera_er", Ruolo::MascheraEr},
    {"incisione", Ruolo::Incisione},
    {"zc_campo_ohm", Ruolo::ZcCampo},
    {"eps_eff_campo", Ruolo::EpsEffCampo},
    {"kv_campo", Ruolo::KvCampo},
    {"errore_campo_pct", Ruolo::ErroreCampo},
    {"zodd_ohm", Ruolo::Zodd},
    {"zeven_ohm", Ruolo::Zeven},
    {"zdiff_ohm", Ruolo::Zdiff},
    {"zcomm_ohm", Ruolo::Zcomm},
}};

std::string Normalizzato(std::string_view nome) {
    while (!nome.empty() && (nome.front() == ' ' || nome.front() == '\t')) {
        nome.remove_prefix(1);
    }
    while (!nome.empty() && (nome.back() == ' ' || nome.back() == '\t')) {
        nome.remove_suffix(1);
    }
    std::string minuscolo(nome);
    for (char &c : minuscolo) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return minuscolo;
}

constexpr std::array<Ruolo, 21> FigureInverse = {
    Ruolo::WTrovata,   Ruolo::Zc,       Ruolo::Kv,          Ruolo::EpsEff,    Ruolo::Ritardo,
    Ruolo::Induttanza, Ruolo::Capacita, Ruolo::ZcMinima,    Ruolo::ZcMassima, Ruolo::KvMinimo,
    Ruolo::KvMassimo,  Ruolo::ZcCampo,  Ruolo::EpsEffCampo, Ruolo::KvCampo,   Ruolo::ErroreCampo,
    Ruolo::Zodd,       Ruolo::Zeven,    Ruolo::Zdiff,       Ruolo::Zcomm,     Ruolo::Messaggio,
    Ruolo::Codice};

bool DiTolleranza(Ruolo ruolo) {
    return ruolo >= Ruolo::ZcMinima && ruolo <= Ruolo::KvMassimo;
}

// The figures of a way of asking, in their order: going forward all but the width, and the
// tolerances' only with tolerances.
std::vector<Ruolo> FigureDi(const Modo &modo) {
    std::vector<Ruolo> figure;
    for (const Ruolo ruolo : FigureInverse) {
        if ((ruolo != Ruolo::WTrovata || modo.verso == Verso::Inverso) &&
            (!DiTolleranza(ruolo) || modo.tolleranze) && (!DiCampo(ruolo) || modo.campo)) {
            figure.push_back(ruolo);
        }
    }
    return figure;
}

std::string_view Spiegazione(Ruolo ruolo) {
    switch (ruolo) {
    case Ruolo::W:
        return "w (w o w_mm)";
    case Ruolo::H:
        return "h (h o h_mm)";
    case Ruolo::Er:
        return "er (er, \xCE\xB5r o eps_r)";
    default:
        return "Zc (zc, zc_ohm o zc_obiettivo_ohm)";
    }
}

} // namespace

bool Figura(Ruolo ruolo) {
    return ruolo >= Ruolo::WTrovata;
}

bool DiCampo(Ruolo ruolo) {
    return (ruolo >= Ruolo::Geometria && ruolo <= Ruolo::Incisione) ||
           (ruolo >= Ruolo::ZcCampo && ruolo <= Ruolo::Zcomm);
}

std::string_view NomeDi(Ruolo ruolo) {
    switch (ruolo) {
    case Ruolo::W:
    case Ruolo::WTrovata:
        return "w_mm";
    case Ruolo::H:
        return "h_mm";
    case Ruolo::Er:
        return "er";
    case Ruolo::ZcObiettivo:
        return "zc_obiettivo_ohm";
    case Ruolo::Zc:
        return "zc_ohm";
    case Ruolo::Kv:
        return "kv";
    case Ruolo::EpsEff:
        return "eps_eff";
    case Ruolo::Ritardo:
        return "ritardo_ps_mm";
    case Ruolo::Induttanza:
        return "induttanza_nh_mm";
    case Ruolo::Capacita:
        return "capacita_pf_mm";
    case Ruolo::ZcMinima:
        return "zc_min_ohm";
    case Ruolo::ZcMassima:
        return "zc_max_ohm";
    case Ruolo::KvMinimo:
        return "kv_min";
    case Ruolo::KvMassimo:
        return "kv_max";
    case Ruolo::Geometria:
        return "geometria";
    case Ruolo::T:
        return "t";
    case Ruolo::Coppia:
        return "coppia";
    case Ruolo::MascheraH:
        return "maschera-h";
    case Ruolo::MascheraEr:
        return "maschera-er";
    case Ruolo::Incisione:
        return "incisione";
    case Ruolo::ZcCampo:
        return "zc_campo_ohm";
    case Ruolo::EpsEffCampo:
        return "eps_eff_campo";
    case Ruolo::KvCampo:
        return "kv_campo";
    case Ruolo::ErroreCampo:
        return "errore_campo_pct";
    case Ruolo::Zodd:
        return "zodd_ohm";
    case Ruolo::Zeven:
        return "zeven_ohm";
    case Ruolo::Zdiff:
        return "zdiff_ohm";
    case Ruolo::Zcomm:
        return "zcomm_ohm";
    case Ruolo::Messaggio:
        return "messaggio";
    case Ruolo::Codice:
        return "codice";
    case Ruolo::Altro:
        break;
    }
    return "";
}

std::array<Ruolo, 3> Ingressi(Verso verso) {
    if (verso == Verso::Inverso) {
        return {Ruolo::ZcObiettivo, Ruolo::H, Ruolo::Er};
    }
    return {Ruolo::W, Ruolo::H, Ruolo::Er};
}

namespace {

// The figures that the columns lack, at the end.
void AggiungiFigure(Disposizione &d, const Modo &modo) {
    for (const Ruolo ruolo : FigureDi(modo)) {
        if (std::none_of(d.colonne.begin(), d.colonne.end(),
                         [&](const Colonna &c) { return c.ruolo == ruolo; })) {
            d.colonne.push_back({std::string(NomeDi(ruolo)), ruolo});
        }
    }
}

} // namespace

bool NominaObiettivo(const std::vector<std::string_view> &nomi) {
    return std::any_of(nomi.begin(), nomi.end(), [](std::string_view nome) {
        const std::string n = Normalizzato(nome);
        return n == "zc_obiettivo_ohm" || n == "zc";
    });
}

Ruolo RuoloDi(std::string_view nome, const Modo &modo, bool conObiettivo) {
    const std::string n = Normalizzato(nome);
    if (modo.verso == Verso::Inverso) {
        if (n == "zc_obiettivo_ohm" || n == "zc" || (n == "zc_ohm" && !conObiettivo)) {
            return Ruolo::ZcObiettivo;
        }
        if (n == "w" || n == "w_mm") {
            return Ruolo::WTrovata;
        }
    }
    for (const auto &voce : NomiDiretti) {
        if (voce.nome == n) {
            const bool spenta = (DiTolleranza(voce.ruolo) && !modo.tolleranze) ||
                                (DiCampo(voce.ruolo) && !modo.campo);
            return spenta ? Ruolo::Altro : voce.ruolo;
        }
    }
    return Ruolo::Altro;
}

Disposizione Normale(const Modo &modo) {
    Disposizione d;
    for (const Ruolo ruolo : Ingressi(modo.verso)) {
        d.colonne.push_back({std::string(NomeDi(ruolo)), ruolo});
    }
    d.entrate = d.colonne.size();
    d.indice = {0, 1, 2};
    AggiungiFigure(d, modo);
    return d;
}

EsitoDisposizione DaNomi(const std::vector<std::string_view> &nomi, const Modo &modo) {
    Disposizione d = DaNomiComeSono(nomi, modo);
    // Two columns of one role, or two of one name: which one would count is a guess.
    std::vector<std::size_t> ordine(d.colonne.size());
    for (std::size_t i = 0; i < ordine.size(); ++i) {
        ordine[i] = i;
    }
    std::stable_sort(ordine.begin(), ordine.end(), [&](std::size_t a, std::size_t b) {
        return d.colonne[a].nome < d.colonne[b].nome;
    });
    for (std::size_t i = 1; i < ordine.size(); ++i) {
        if (d.colonne[ordine[i]].nome == d.colonne[ordine[i - 1]].nome) {
            return {std::nullopt, "la colonna \"" + d.colonne[ordine[i]].nome + "\" c'è due volte",
                    false};
        }
    }
    for (std::size_t i = 0; i < d.entrate; ++i) {
        const Ruolo ruolo = d.colonne[i].ruolo;
        if (ruolo != Ruolo::Altro &&
            std::any_of(d.colonne.begin(), d.colonne.begin() + static_cast<std::ptrdiff_t>(i),
                        [&](const Colonna &c) { return c.ruolo == ruolo; })) {
            return {std::nullopt,
                    "la colonna " + std::string(nomi[i]) + " ripete una colonna che c'è già",
                    false};
        }
    }
    const auto ingressi = Ingressi(modo.verso);
    for (std::size_t k = 0; k < ingressi.size(); ++k) {
        if (d.indice[k] == Assente) {
            return {std::nullopt, "manca la colonna " + std::string(Spiegazione(ingressi[k])),
                    true};
        }
    }
    return {std::move(d), {}, false};
}

Disposizione DaNomiComeSono(const std::vector<std::string_view> &nomi, const Modo &modo) {
    const bool conObiettivo = modo.verso == Verso::Inverso && NominaObiettivo(nomi);
    Disposizione d;
    d.colonne.reserve(nomi.size() + FigureInverse.size());
    for (const std::string_view nome : nomi) {
        const Ruolo ruolo = RuoloDi(nome, modo, conObiettivo);
        // zc_ohm is the Zc found: a target of that name is written with the target's own.
        const bool rinomina = ruolo == Ruolo::ZcObiettivo && Normalizzato(nome) == "zc_ohm";
        d.colonne.push_back({rinomina ? std::string(NomeDi(ruolo)) : std::string(nome), ruolo});
    }
    d.entrate = d.colonne.size();
    const auto ingressi = Ingressi(modo.verso);
    for (std::size_t k = 0; k < ingressi.size(); ++k) {
        const auto trovata = std::find_if(d.colonne.begin(), d.colonne.end(),
                                          [&](const Colonna &c) { return c.ruolo == ingressi[k]; });
        d.indice[k] = trovata == d.colonne.end()
                          ? Assente
                          : static_cast<std::size_t>(trovata - d.colonne.begin());
    }
    for (std::size_t k = 0; k < VociSezione; ++k) {
        const Ruolo ruolo =
            static_cast<Ruolo>(static_cast<int>(Ruolo::Geometria) + static_cast<int>(k));
        const auto trovata = std::find_if(d.colonne.begin(), d.colonne.end(),
                                          [&](const Colonna &c) { return c.ruolo == ruolo; });
        if (trovata != d.colonne.end()) {
            d.sezione[k] = static_cast<std::size_t>(trovata - d.colonne.begin());
        }
    }
    AggiungiFigure(d, modo);
    return d;
}

Disposizione ConIngressi(Disposizione d, const Modo &modo) {
    const auto ingressi = Ingressi(modo.verso);
    for (std::size_t k = 0; k < ingressi.size(); ++k) {
        if (d.indice[k] != Assente) {
            continue;
        }
        d.colonne.insert(d.colonne.begin() + static_cast<std::ptrdiff_t>(d.entrate),
                         {std::string(NomeDi(ingressi[k])), ingressi[k]});
        d.indice[k] = d.entrate++;
    }
    return d;
}

} // namespace morvessa::riga
