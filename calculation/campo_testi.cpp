/*
 * Turns the panel's texts into a section, solves it and writes the figures back as texts.
 * CalcolaCampo and CalcolaEquipotenziali both start with LeggiSezione, which cleans each text with
 * ConPunto and converts it with Numero, and they go on only if that reading is Ok. CalcolaCampo
 * then adds the tables' Zc for a single microstrip, with its own outcome, so a refusal there
 * leaves the solver's figures standing. No state is kept between calls.
 */
#include "campo_testi.hpp"

#include "calcolo.hpp"
#include "campo.hpp"
#include "esiti.hpp"
#include "formato.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <system_error>
#include <utility>

namespace morvessa::campo {

namespace {

// The text with one decimal comma made a point, as the page's panels take it, and the blanks
// around it gone.
std::string ConPunto(std::string_view testo) {
    const auto inizio = testo.find_first_not_of(" \t");
    if (inizio == std::string_view::npos) {
        return {};
    }
    std::string t(testo.substr(inizio, testo.find_last_not_of(" \t") + 1 - inizio));
    // Only a lone comma with no point is changed: "0,35" becomes "0.35", while "1,234.5" and
    // "1,2,3" stay as they are and Numero then refuses them at the comma.
    const auto virgola = t.find(',');
    if (virgola != std::string::npos && t.find(',', virgola + 1) == std::string::npos &&
        t.find('.') == std::string::npos) {
        t[virgola] = '.';
    }
    return t;
}

// The whole text as one number; nothing for anything else, empty included.
std::optional<double> Numero(const std::string &t) {
    double valore = 0;
    const char *fine = t.data() + t.size();
    const auto [dove, errore] = std::from_chars(t.data(), fine, valore);
    // Requiring the parse to reach the end refuses trailing text, so "1.6mm" is not taken as 1.6.
    if (t.empty() || errore == std::errc::invalid_argument || dove != fine) {
        return std::nullopt;
    }
    // Past a double's range from_chars leaves the value alone: the solver calls it not finite.
    if (errore == std::errc::result_out_of_range) {
        return HUGE_VAL;
    }
    return valore;
}

EsitoTesti NonNumero(CampoTesto campo) {
    EsitoTesti esito;
    esito.tipo = TipoEsitoTesti::Numero;
    esito.campo = campo;
    return esito;
}

// Takes a ratio, not a percentage: 0.02 is written as 2 in the row's format.
std::string Percento(double relativo, std::string_view schema, std::string_view s) {
    return FormattaNumero(100 * relativo, schema, s);
}

} // namespace

std::string TestoConPunto(std::string_view testo) {
    return ConPunto(testo);
}

// Fields are stored as they are read, so a refusal leaves the section partly filled and the caller
// must discard it. Pass a freshly made section: an empty optional text leaves its field untouched,
// which is the default only if nothing was set before.
EsitoTesti LeggiSezione(const TestiSezione &testi, Sezione &sezione) {
    if (testi.geometria == "microstriscia") {
        sezione.geometria = Geometria::Microstriscia;
    } else if (testi.geometria == "stripline") {
        sezione.geometria = Geometria::Stripline;
    } else {
        EsitoTesti esito;
        esito.tipo = TipoEsitoTesti::Geometria;
        return esito;
    }
    // In the panel's order; an empty optional field is its default.
    struct Voce {
        std::string_view testo;
        CampoTesto campo;
        double *valore;
        bool facoltativo;
    };
    const Voce voci[] = {
        {testi.w, CampoTesto::W, &sezione.w, false},
        {testi.h, CampoTesto::H, &sezione.h, false},
        {testi.er, CampoTesto::Er, &sezione.er, false},
        {testi.t, CampoTesto::T, &sezione.t, true},
        {testi.s, CampoTesto::S, &sezione.s, true},
        {testi.maschera, CampoTesto::Maschera, &sezione.maschera, true},
        {testi.erMaschera, CampoTesto::ErMaschera, &sezione.erMaschera, true},
        {testi.incisione, CampoTesto::Incisione, &sezione.incisione, true},
    };
    // The first bad text in this order is the one reported. An empty required text is not skipped
    // here; Numero refuses it.
    for (const auto &voce : voci) {
        const std::string t = ConPunto(voce.testo);
        if (t.empty() && voce.facoltativo) {
            if (voce.campo == CampoTesto::S) {
                sezione.coppia = false;
            }
            continue;
        }
        const auto valore = Numero(t);
        if (!valore) {
            return NonNumero(voce.campo);
        }
        *voce.valore = *valore;
        // Any number in the gap makes a pair, even 0; whether the value is acceptable is not
        // decided here.
        if (voce.campo == CampoTesto::S) {
            sezione.coppia = true;
        }
    }
    // A mask needs its permittivity; with no mask the permittivity is not read.
    if (sezione.maschera > 0 && ConPunto(testi.erMaschera).empty()) {
        return NonNumero(CampoTesto::ErMaschera);
    }
    return {};
}

EsitoTestiCampo CalcolaCampo(const TestiSezione &testi, std::string_view s) {
    Sezione sezione;
    EsitoTestiCampo esito;
    esito.esito = LeggiSezione(testi, sezione);
    if (!esito.esito.Ok()) {
        return esito;
    }
    const Risultato r = Risolvi(sezione);
    if (r.esito != EsitoCampo::Ok) {
        esito.esito.tipo = TipoEsitoTesti::Risolutore;
        esito.esito.risolutore = r.esito;
        return esito;
    }
    auto &f = esito.Testi;
    for (std::size_t i = 0; i < NumeroFigure; ++i) {
        const GrandezzaCampo &g = GrandezzeCampo[i];
        // Rows with no formula, or that do not apply to this kind of section, keep an empty text.
        if (g.calcola != nullptr && ValePer(i, sezione.coppia)) {
            f[i] = FormattaNumero(g.calcola(r).valore, g.schema, s);
        }
    }
    // For a pair the tables' outcome stays at its default, with no reason given.
    if (sezione.coppia) {
        return esito;
    }
    // The tables are a strip over one ground plane; they take the point alone, and their own
    // checks say where they give no Zc.
    if (sezione.geometria == Geometria::Stripline) {
        esito.tabelle.tipo = TipoEsitoTesti::TabelleStripline;
        return esito;
    }
    const std::string w = ConPunto(testi.w), h = ConPunto(testi.h), er = ConPunto(testi.er);
    const EsitoLinea tabelle = CalcolaValori(w, h, er);
    if (tabelle.esito != Esito::Ok) {
        esito.tabelle.tipo = TipoEsitoTesti::Tabelle;
        esito.tabelle.tabelle = tabelle.esito;
        return esito;
    }
    f[FiguraZcTabelle] = CalcolaZcKv(w, h, er, s).TestoZc;
    // Relative to the solver's value: 51 from the tables against 50 from the solver gives 0.02,
    // written as 2 percent with a plus sign.
    const double scarto = (tabelle.Valori.Zc - r.singolo.Zc) / r.singolo.Zc;
    std::string testoScarto = Percento(scarto, GrandezzeCampo[FiguraScarto].schema, s);
    if (scarto >= 0) {
        testoScarto.insert(testoScarto.begin(), '+');
    }
    f[FiguraScarto] = std::move(testoScarto);
    return esito;
}

EsitoEquipotenziali CalcolaEquipotenziali(const TestiSezione &testi) {
    Sezione sezione;
    EsitoEquipotenziali esito;
    esito.esito = LeggiSezione(testi, sezione);
    if (!esito.esito.Ok()) {
        return esito;
    }
    // Only the checks run before the lines are drawn, so a refusal here costs no solution.
    if (const EsitoCampo controllo = Controlla(sezione); controllo != EsitoCampo::Ok) {
        esito.esito.tipo = TipoEsitoTesti::Risolutore;
        esito.esito.risolutore = controllo;
        return esito;
    }
    constexpr std::array<double, 9> Livelli = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9};
    esito.Linee = Equipotenziali(sezione, Livelli);
    return esito;
}

} // namespace morvessa::campo
