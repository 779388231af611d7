#include "campo_testi.hpp"

#include "calcolo.hpp"
#include "campo.hpp"
#include "esiti.hpp"
#include "formato.hpp"
#include "messaggi.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <system_error>
#include <utility>

namespace morvessa::campo {

namespace {

namespace m = messaggi;

// The text with one decimal comma made a point, as the page's panels take it, and the blanks
// around it gone.
std::string ConPunto(std::string_view testo) {
    const auto inizio = testo.find_first_not_of(" \t");
    if (inizio == std::string_view::npos) {
        return {};
    }
    std::string t(testo.substr(inizio, testo.find_last_not_of(" \t") + 1 - inizio));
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
    if (t.empty() || errore == std::errc::invalid_argument || dove != fine) {
        return std::nullopt;
    }
    // Past a double's range from_chars leaves the value alone: the solver calls it not finite.
    if (errore == std::errc::result_out_of_range) {
        return HUGE_VAL;
    }
    return valore;
}

std::string NonNumero(std::string_view nome) {
    std::string frase(m::CampoNumeroInizio);
    frase += nome;
    frase += m::CampoNumeroFine;
    return frase;
}

std::string Percento(double relativo, std::string_view schema, std::string_view s) {
    return FormattaNumero(100 * relativo, schema, s);
}

} // namespace

EsitoTestiCampo LeggiSezione(const TestiSezione &testi, Sezione &sezione) {
    EsitoTestiCampo esito;
    if (testi.geometria == "microstriscia") {
        sezione.geometria = Geometria::Microstriscia;
    } else if (testi.geometria == "stripline") {
        sezione.geometria = Geometria::Stripline;
    } else {
        esito.Messaggio = m::CampoGeometria;
        esito.Codice = CodiceCampoGeometria;
        return esito;
    }
    // In the panel's order; an empty optional field is its default.
    struct Voce {
        std::string_view testo, nome;
        double *valore;
        bool facoltativo;
    };
    const std::string_view nomeS = "la distanza s tra le piste";
    const Voce voci[] = {
        {testi.w, "la larghezza w", &sezione.w, false},
        {testi.h, "lo spessore h", &sezione.h, false},
        {testi.er, "la costante dielettrica εr", &sezione.er, false},
        {testi.t, "lo spessore del rame t", &sezione.t, true},
        {testi.s, nomeS, &sezione.s, true},
        {testi.maschera, "lo spessore del solder mask", &sezione.maschera, true},
        {testi.erMaschera, "la costante dielettrica del solder mask", &sezione.erMaschera, true},
        {testi.incisione, "il fattore di incisione", &sezione.incisione, true},
    };
    for (const auto &voce : voci) {
        const std::string t = ConPunto(voce.testo);
        if (t.empty() && voce.facoltativo) {
            if (voce.nome == nomeS) {
                sezione.coppia = false;
            }
            continue;
        }
        const auto valore = Numero(t);
        if (!valore) {
            esito.Messaggio = NonNumero(voce.nome);
            esito.Codice = CodiceCampoNumero;
            return esito;
        }
        *voce.valore = *valore;
        if (voce.nome == nomeS) {
            sezione.coppia = true;
        }
    }
    // A mask needs its permittivity; with no mask the permittivity is not read.
    if (sezione.maschera > 0 && ConPunto(testi.erMaschera).empty()) {
        esito.Messaggio = NonNumero("la costante dielettrica del solder mask");
        esito.Codice = CodiceCampoNumero;
        return esito;
    }
    return esito;
}

EsitoTestiCampo CalcolaCampo(const TestiSezione &testi, std::string_view s) {
    Sezione sezione;
    EsitoTestiCampo esito = LeggiSezione(testi, sezione);
    if (!esito.Messaggio.empty()) {
        return esito;
    }
    const Risultato r = Risolvi(sezione);
    if (r.esito != EsitoCampo::Ok) {
        esito.Messaggio = Frase(r.esito);
        esito.Codice = Codice(r.esito);
        return esito;
    }
    auto &f = esito.Testi;
    for (std::size_t i = 0; i < NumeroFigure; ++i) {
        const GrandezzaCampo &g = GrandezzeCampo[i];
        if (g.calcola != nullptr && ValePer(i, sezione.coppia)) {
            f[i] = FormattaNumero(g.calcola(r).valore, g.schema, s);
        }
    }
    if (sezione.coppia) {
        return esito;
    }
    // The tables are a strip over one ground plane; they take the point alone, and their own
    // checks say where they give no Zc.
    if (sezione.geometria == Geometria::Stripline) {
        esito.MessaggioTabelle = m::CampoTabelleMicrostriscia;
        return esito;
    }
    const std::string w = ConPunto(testi.w), h = ConPunto(testi.h), er = ConPunto(testi.er);
    const EsitoLinea tabelle = CalcolaValori(w, h, er);
    if (tabelle.esito != Esito::Ok) {
        esito.MessaggioTabelle = FraseCompleta(tabelle.esito);
        return esito;
    }
    f[FiguraZcTabelle] = CalcolaZcKv(w, h, er, s).TestoZc;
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
    esito.Messaggio = LeggiSezione(testi, sezione).Messaggio;
    if (!esito.Messaggio.empty()) {
        return esito;
    }
    if (const EsitoCampo controllo = Controlla(sezione); controllo != EsitoCampo::Ok) {
        esito.Messaggio = Frase(controllo);
        return esito;
    }
    constexpr std::array<double, 9> Livelli = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9};
    esito.Linee = Equipotenziali(sezione, Livelli);
    return esito;
}

} // namespace morvessa::campo
