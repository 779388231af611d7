#include "colonne.hpp"

#include "grandezze.hpp"

#include <algorithm>
#include <string_view>
#include <utility>

namespace morvessa::riga {

namespace {

struct Nome {
    std::string_view nome;
    Ruolo ruolo;
};

// The names of what is not a figure of the core's tables (those are the tables' own columns).
// Going forward; with --zc the width is the one found, and the target has names of its own.
// A role's first name is the one it is written with.
constexpr std::array<Nome, 21> NomiDiretti = {{
    {"w_mm", Ruolo::W},
    {"w", Ruolo::W},
    {"h_mm", Ruolo::H},
    {"h", Ruolo::H},
    {"er", Ruolo::Er},
    {"\xCE\xB5r", Ruolo::Er}, // εr
    {"eps_r", Ruolo::Er},
    {"messaggio", Ruolo::Messaggio},
    {"codice", Ruolo::Codice},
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
    // The width given when the gap is searched: only then is a column of it the section's.
    {"w_mm", Ruolo::LarghezzaData},
}};

constexpr std::string_view NomeObiettivo = "zc_obiettivo_ohm";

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

// Every figure in the order it is written: the width found, the core's figures, their extremes
// over the tolerance box, the solver's and its extremes over the box, then the message and its
// code.
std::vector<Ruolo> FigureInOrdine() {
    std::vector<Ruolo> figure{Ruolo::WTrovata, Ruolo::STrovata};
    for (std::size_t i = 0; i < NumeroGrandezze; ++i) {
        figure.push_back({Tipo::Grandezza, static_cast<std::uint8_t>(i)});
    }
    for (std::size_t i = 0; i < NumeroGrandezze; ++i) {
        if (!Grandezze[i].colonnaMinima.empty()) {
            figure.push_back({Tipo::Minima, static_cast<std::uint8_t>(i)});
            figure.push_back({Tipo::Massima, static_cast<std::uint8_t>(i)});
        }
    }
    for (std::size_t i = 0; i < campo::NumeroFigure; ++i) {
        if (!campo::GrandezzeCampo[i].colonna.empty()) {
            figure.push_back({Tipo::Campo, static_cast<std::uint8_t>(i)});
        }
    }
    for (std::size_t k = 0; k < 2 * campo::NumeroFigureScatola; ++k) {
        figure.push_back({Tipo::CampoScatola, static_cast<std::uint8_t>(k)});
    }
    figure.push_back(Ruolo::Messaggio);
    figure.push_back(Ruolo::Codice);
    return figure;
}

const std::vector<Ruolo> &Tutte() {
    static const std::vector<Ruolo> tutte = FigureInOrdine();
    return tutte;
}

bool DiTolleranza(Ruolo ruolo) {
    return ruolo.tipo == Tipo::Minima || ruolo.tipo == Tipo::Massima ||
           ruolo.tipo == Tipo::CampoScatola;
}

// The column of a solver's extreme: the lowest of its figure at even indices, the highest at odd.
std::string_view NomeScatola(std::size_t indice) {
    const auto &voce = campo::VociScatola[indice / 2];
    return indice % 2 == 0 ? voce.colonnaMinima : voce.colonnaMassima;
}

// The figures of a way of asking, in their order: going forward all but the width (or the gap)
// found, and the tolerances' only with tolerances.
std::vector<Ruolo> FigureDi(const Modo &modo) {
    std::vector<Ruolo> figure;
    for (const Ruolo ruolo : Tutte()) {
        const bool inverso = modo.verso == Verso::Inverso;
        if ((ruolo != Ruolo::WTrovata || (inverso && !modo.distanza)) &&
            (ruolo != Ruolo::STrovata || (inverso && modo.distanza)) &&
            (!DiTolleranza(ruolo) || modo.tolleranze) && (!DiCampo(ruolo) || modo.campo)) {
            figure.push_back(ruolo);
        }
    }
    return figure;
}

// The role a name has going forward, whatever the options.
Ruolo RuoloDelNome(std::string_view n) {
    for (std::size_t i = 0; i < NumeroGrandezze; ++i) {
        const auto indice = static_cast<std::uint8_t>(i);
        if (n == Grandezze[i].colonna) {
            return {Tipo::Grandezza, indice};
        }
        if (!Grandezze[i].colonnaMinima.empty() && n == Grandezze[i].colonnaMinima) {
            return {Tipo::Minima, indice};
        }
        if (!Grandezze[i].colonnaMassima.empty() && n == Grandezze[i].colonnaMassima) {
            return {Tipo::Massima, indice};
        }
    }
    for (std::size_t i = 0; i < campo::NumeroFigure; ++i) {
        const auto &colonna = campo::GrandezzeCampo[i].colonna;
        if (!colonna.empty() && n == colonna) {
            return {Tipo::Campo, static_cast<std::uint8_t>(i)};
        }
    }
    for (std::size_t k = 0; k < 2 * campo::NumeroFigureScatola; ++k) {
        if (n == NomeScatola(k)) {
            return {Tipo::CampoScatola, static_cast<std::uint8_t>(k)};
        }
    }
    for (const auto &voce : NomiDiretti) {
        if (voce.nome == n) {
            return voce.ruolo;
        }
    }
    return Ruolo::Altro;
}

} // namespace

bool Figura(Ruolo ruolo) {
    switch (ruolo.tipo) {
    case Tipo::WTrovata:
    case Tipo::STrovata:
    case Tipo::Grandezza:
    case Tipo::Minima:
    case Tipo::Massima:
    case Tipo::Campo:
    case Tipo::CampoScatola:
    case Tipo::Messaggio:
    case Tipo::Codice:
        return true;
    default:
        return false;
    }
}

bool DiCampo(Ruolo ruolo) {
    return ruolo.tipo == Tipo::Sezione || ruolo.tipo == Tipo::Campo ||
           ruolo.tipo == Tipo::CampoScatola;
}

std::string_view NomeDi(Ruolo ruolo) {
    switch (ruolo.tipo) {
    case Tipo::Altro:
        return "";
    case Tipo::WTrovata:
        return NomeDi(Ruolo::W);
    case Tipo::STrovata:
        return "s_mm"; // with its unit, as the width found
    case Tipo::ZcObiettivo:
        return NomeObiettivo;
    case Tipo::Grandezza:
        return Grandezze[ruolo.indice].colonna;
    case Tipo::Minima:
        return Grandezze[ruolo.indice].colonnaMinima;
    case Tipo::Massima:
        return Grandezze[ruolo.indice].colonnaMassima;
    case Tipo::Campo:
        return campo::GrandezzeCampo[ruolo.indice].colonna;
    case Tipo::CampoScatola:
        return NomeScatola(ruolo.indice);
    default:
        break;
    }
    for (const auto &voce : NomiDiretti) {
        if (voce.ruolo == ruolo) {
            return voce.nome;
        }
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
        return n == NomeObiettivo || n == "zc";
    });
}

Ruolo RuoloDi(std::string_view nome, const Modo &modo, bool conObiettivo) {
    const std::string n = Normalizzato(nome);
    if (modo.verso == Verso::Inverso) {
        if (n == NomeObiettivo || n == "zc" || (n == "zc_ohm" && !conObiettivo)) {
            return Ruolo::ZcObiettivo;
        }
        // When the gap is searched the width is given and the gap found, in place.
        if (n == "w" || n == "w_mm") {
            return modo.distanza ? Ruolo::LarghezzaData : Ruolo::WTrovata;
        }
        if (modo.distanza && (n == "coppia" || n == "s_mm")) {
            return Ruolo::STrovata;
        }
    }
    const Ruolo ruolo = RuoloDelNome(n);
    const bool spenta =
        (DiTolleranza(ruolo) && !modo.tolleranze) || (DiCampo(ruolo) && !modo.campo);
    return spenta ? Ruolo::Altro : ruolo;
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
            return {std::nullopt, {ErroreNomi::NomeDoppio, d.colonne[ordine[i]].nome}};
        }
    }
    for (std::size_t i = 0; i < d.entrate; ++i) {
        const Ruolo ruolo = d.colonne[i].ruolo;
        if (ruolo != Ruolo::Altro &&
            std::any_of(d.colonne.begin(), d.colonne.begin() + static_cast<std::ptrdiff_t>(i),
                        [&](const Colonna &c) { return c.ruolo == ruolo; })) {
            return {std::nullopt, {ErroreNomi::RuoloDoppio, std::string(nomi[i])}};
        }
    }
    const auto ingressi = Ingressi(modo.verso);
    for (std::size_t k = 0; k < ingressi.size(); ++k) {
        if (d.indice[k] == Assente) {
            return {std::nullopt, {ErroreNomi::IngressoMancante, {}, ingressi[k]}};
        }
    }
    return {std::move(d), {}};
}

Disposizione DaNomiComeSono(const std::vector<std::string_view> &nomi, const Modo &modo) {
    const bool conObiettivo = modo.verso == Verso::Inverso && NominaObiettivo(nomi);
    Disposizione d;
    d.colonne.reserve(nomi.size() + Tutte().size());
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
        const Ruolo ruolo{Tipo::Sezione, static_cast<std::uint8_t>(k)};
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
