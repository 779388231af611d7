#include "figure.hpp"

#include "calcolo.hpp"
#include "campo_ricerca.hpp"
#include "campo_tolleranze.hpp"
#include "formato.hpp"
#include "messaggi.hpp"
#include "sintesi.hpp"
#include "tolleranze.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace morvessa::riga {

namespace {

struct VoceRiga {
    ErroreRiga errore;
    std::string_view codice;
    std::string_view frase;
};

// In the enum's order. The sentences that name something are completed by Messaggio.
constexpr std::array<VoceRiga, 14> ErroriRiga = {{
    {ErroreRiga::Nessuno, "", ""},
    {ErroreRiga::RigaVuota, "riga_vuota", "La riga è vuota"},
    {ErroreRiga::NumeroCampi, "numero_campi", "La riga ha "},
    {ErroreRiga::VirgoletteAperte, "virgolette_aperte", "Virgolette non chiuse nella riga"},
    {ErroreRiga::DopoVirgolette, "dopo_virgolette",
     "Dopo le virgolette che chiudono un campo deve venire il separatore"},
    {ErroreRiga::Utf8NonValido, "utf8_non_valido", "La riga non è testo UTF-8 valido"},
    {ErroreRiga::CarattereNullo, "carattere_nullo", "La riga contiene un carattere nullo"},
    {ErroreRiga::JsonNonValido, "json_non_valido", "La riga non è un oggetto JSON valido"},
    {ErroreRiga::ChiaveMancante, "chiave_mancante", "Nell'oggetto "},
    {ErroreRiga::ChiaveDoppia, "chiave_doppia", "Nell'oggetto "},
    {ErroreRiga::ValoreNonValido, "valore_non_valido",
     "Nell'oggetto non è né un numero né un testo il valore di "},
    {ErroreRiga::TroppeChiavi, "troppe_chiavi", "L'oggetto ha più di 100000 chiavi"},
    {ErroreRiga::ChiaveNuova, "chiave_nuova",
     "L'oggetto ha chiavi che la prima riga non ha, in fondo alla riga: "},
    {ErroreRiga::ColonnaMancante, "colonna_mancante", "Nella prima riga manca la colonna "},
}};

const VoceRiga &VoceDi(ErroreRiga errore) {
    return ErroriRiga[static_cast<std::size_t>(errore)];
}

void AggiungiNumero(std::string &uscita, std::size_t n) {
    char cifre[24];
    const auto fine = std::to_chars(cifre, cifre + sizeof cifre, n).ptr;
    uscita.append(cifre, fine);
}

} // namespace

namespace {

// The cross-section's texts of a row: its own where it has them, else the options'.
std::array<std::string_view, VociSezione> TestiDi(const Modo &modo, const SezioneRiga &sezione) {
    std::array<std::string_view, VociSezione> t;
    for (std::size_t k = 0; k < VociSezione; ++k) {
        const auto &propria = sezione[k];
        t[k] = propria && !propria->empty() ? *propria : std::string_view(modo.campo->testi[k]);
    }
    return t;
}

// The solver's figures for the same w, h and er as the tables', written with the point.
void CalcolaCampo(Figure &figure, const Modo &modo, std::string_view w, std::string_view h,
                  std::string_view er, const SezioneRiga &sezione) {
    const auto t = TestiDi(modo, sezione);
    const campo::TestiSezione testi{t[0], w, h, er, t[1], t[2], t[3], t[4], t[5]};
    figure.campo = campo::CalcolaCampo(testi, ".");
}

// A search's outcome into the row's figures: the tables' refusal as theirs, the solver's as its
// message; true, with the dimension found in TestoW, when there is one.
bool Trovata(Figure &figure, campo::EsitoRicercaTesti trovata) {
    if (trovata.esito.tipo == campo::TipoEsitoTesti::Tabelle) {
        figure.esito = trovata.esito.tabelle;
        return false;
    }
    if (!trovata.esito.Ok()) {
        campo::EsitoTestiCampo esito;
        esito.esito = std::move(trovata.esito);
        figure.campo = std::move(esito);
        return false;
    }
    figure.TestoW = std::move(trovata.Trovata);
    return true;
}

// The inverse on the solver: the grid width whose solved Zc (a pair's Zdiff) is nearest the
// target, then the tables' and the solver's figures of that width, as going forward.
void CalcolaLarghezzaCampo(Figure &figure, const Modo &modo, std::string_view zc,
                           std::string_view h, std::string_view er, const SezioneRiga &sezione) {
    const auto t = TestiDi(modo, sezione);
    auto trovata = campo::TrovaLarghezzaTesti({t[0], {}, h, er, t[1], t[2], t[3], t[4], t[5]}, zc);
    if (!Trovata(figure, std::move(trovata))) {
        return;
    }
    const auto tabelle = CalcolaValori(figure.TestoW, h, er);
    figure.esito = tabelle.esito;
    figure.valori = tabelle.Valori;
    if (figure.esito == Esito::Ok) {
        CalcolaCampo(figure, modo, figure.TestoW, h, er, sezione);
    }
}

// The inverse for a pair's gap: the grid gap, for the width given, whose solved Zdiff is nearest
// the target, then the tables' figures of that width and the solver's of the pair, as going
// forward.
void CalcolaDistanzaCampo(Figure &figure, const Modo &modo, std::string_view zc, std::string_view h,
                          std::string_view er, SezioneRiga sezione) {
    const auto t = TestiDi(modo, sezione);
    // The tables take the point alone; the solver's fields take the comma too.
    std::string conPunto(t[Ruolo::LarghezzaData.indice]);
    std::replace(conPunto.begin(), conPunto.end(), ',', '.');
    const std::string_view w = conPunto;
    auto trovata = campo::TrovaDistanzaTesti({t[0], w, h, er, t[1], {}, t[3], t[4], t[5]}, zc);
    if (!Trovata(figure, std::move(trovata))) {
        return;
    }
    figure.TestoS = figure.TestoW;
    figure.TestoW.clear();
    figure.valori = CalcolaValori(w, h, er).Valori;
    sezione[Ruolo::Coppia.indice] = figure.TestoS;
    CalcolaCampo(figure, modo, w, h, er, sezione);
}

} // namespace

namespace {

// A text written with the point, with the given separator instead.
void ConSeparatore(std::string &uscita, std::string_view testo, std::string_view separatore) {
    for (const char c : testo) {
        uscita += c == '.' ? separatore : std::string_view(&c, 1);
    }
}

} // namespace

namespace {

// The row's outcomes and the line model's values.
void CalcolaEsiti(Figure &figure, const Modo &modo, std::string_view a, std::string_view h,
                  std::string_view er, const SezioneRiga &sezione) {
    if (modo.verso == Verso::Inverso && modo.distanza) {
        CalcolaDistanzaCampo(figure, modo, a, h, er, sezione);
        if (!figure.Buone()) {
            return;
        }
    } else if (modo.verso == Verso::Inverso && modo.campo) {
        CalcolaLarghezzaCampo(figure, modo, a, h, er, sezione);
        if (!figure.Buone()) {
            return;
        }
    } else if (modo.verso == Verso::Diretto) {
        const auto esito = CalcolaValori(a, h, er);
        figure.esito = esito.esito;
        figure.valori = esito.Valori;
    } else {
        auto trovata = TrovaLarghezza(a, h, er);
        figure.esito = trovata.esito;
        figure.TestoW = std::move(trovata.TestoW);
        figure.valori = trovata.Valori;
        figure.zcMinima = trovata.ZcMinima;
        figure.zcMassima = trovata.ZcMassima;
    }
    if (modo.campo && !figure.campo && figure.esito == Esito::Ok) {
        CalcolaCampo(figure, modo, modo.verso == Verso::Diretto ? a : figure.TestoW, h, er,
                     sezione);
    }
    if (!modo.tolleranze || figure.esito != Esito::Ok) {
        return;
    }
    // The box stands around the width: the one given, or the one found.
    const auto &t = *modo.tolleranze;
    const std::string_view w = modo.distanza ? TestiDi(modo, sezione)[Ruolo::LarghezzaData.indice]
                               : modo.verso == Verso::Diretto ? a
                                                              : figure.TestoW;
    const auto scatola = CalcolaTolleranze(w, h, er, t.w, t.h, t.er);
    figure.esito = scatola.esito;
    // Only the figures the box bounds, each once at its corner.
    figure.minime = CalcolaLimitate(scatola.bassa);
    figure.massime = CalcolaLimitate(scatola.alta);
    if (modo.campo && figure.esito == Esito::Ok && figure.campo && figure.campo->esito.Ok()) {
        // The solver over the same box, its ends the tables' corners' exact texts.
        const auto &[wAlta, hBassa, erAlta] = scatola.angoloBasso;
        const auto &[wBassa, hAlta, erBassa] = scatola.angoloAlto;
        const auto s = TestiDi(modo, sezione);
        const campo::TestiSezione testi{s[0], {}, {}, {}, s[1], s[2], s[3], s[4], s[5]};
        figure.scatolaCampo = campo::CalcolaScatolaCampo(testi, {wBassa, hBassa, erBassa},
                                                         {wAlta, hAlta, erAlta}, ".", t.sezione);
    }
}

} // namespace

void Calcola(Figure &figure, const Modo &modo, std::string_view a, std::string_view h,
             std::string_view er, const SezioneRiga &sezione) {
    CalcolaEsiti(figure, modo, a, h, er, sezione);
    if (!figure.Buone()) {
        return;
    }
    figure.grandezze = CalcolaGrandezze(figure.valori);
}

void AggiungiFigura(std::string &uscita, Ruolo ruolo, const Figure &figure,
                    std::string_view separatore) {
    if (!figure.Buone()) {
        return;
    }
    switch (ruolo.tipo) {
    case Tipo::WTrovata:
        // A field text, ready to be typed: the point is part of it only where the rest of
        // the row uses the point too.
        ConSeparatore(uscita, figure.TestoW, separatore);
        break;
    case Tipo::STrovata:
        ConSeparatore(uscita, figure.TestoS, separatore);
        break;
    case Tipo::Grandezza:
        uscita += ScriviGrandezza(ruolo.indice, figure.grandezze[ruolo.indice], separatore);
        break;
    case Tipo::Minima:
        uscita +=
            ScriviGrandezza(ruolo.indice, figure.minime[LimitataDi(ruolo.indice)], separatore);
        break;
    case Tipo::Massima:
        uscita +=
            ScriviGrandezza(ruolo.indice, figure.massime[LimitataDi(ruolo.indice)], separatore);
        break;
    case Tipo::Campo:
        // Those of a single strip are empty for a pair, and the other way round.
        if (figure.campo) {
            ConSeparatore(uscita, figure.campo->Testi[ruolo.indice], separatore);
        }
        break;
    case Tipo::CampoScatola:
        if (figure.scatolaCampo) {
            ConSeparatore(uscita, figure.scatolaCampo->Testi[ruolo.indice], separatore);
        }
        break;
    default:
        break;
    }
}

std::string FraseNomi(const MotivoNomi &motivo) {
    switch (motivo.errore) {
    case ErroreNomi::NomeDoppio:
        return "la colonna \"" + motivo.nome + "\" c'è due volte";
    case ErroreNomi::RuoloDoppio:
        return "la colonna " + motivo.nome + " ripete una colonna che c'è già";
    case ErroreNomi::IngressoMancante:
        break;
    case ErroreNomi::Nessuno:
        return "";
    }
    // The input with every name it is known by.
    const Ruolo r = motivo.ingresso;
    return std::string("manca la colonna ") + (r == Ruolo::W   ? "w (w o w_mm)"
                                               : r == Ruolo::H ? "h (h o h_mm)"
                                               : r == Ruolo::Er
                                                   ? "er (er, \xCE\xB5r o eps_r)"
                                                   : "Zc (zc, zc_ohm o zc_obiettivo_ohm)");
}

std::string Messaggio(const Figure &figure, std::string_view separatore) {
    if (figure.riga == ErroreRiga::Nessuno) {
        if (figure.esito == Esito::Ok && figure.campo) {
            // The solver's sentences are written with the point, as its texts' figures are.
            if (figure.campo->esito.Ok() && figure.scatolaCampo) {
                return FraseCompleta(figure.scatolaCampo->esito);
            }
            return FraseCompleta(figure.campo->esito);
        }
        return FraseCompleta(figure.esito, figure.zcMinima, figure.zcMassima, separatore);
    }
    std::string frase(VoceDi(figure.riga).frase);
    switch (figure.riga) {
    case ErroreRiga::NumeroCampi:
        AggiungiNumero(frase, figure.campi);
        frase += figure.campi == 1 ? " campo invece di " : " campi invece di ";
        AggiungiNumero(frase, figure.attesi);
        break;
    case ErroreRiga::ChiaveMancante:
    case ErroreRiga::ChiaveDoppia:
        frase += FraseNomi(figure.nomi);
        break;
    case ErroreRiga::ValoreNonValido:
    case ErroreRiga::ChiaveNuova:
    case ErroreRiga::ColonnaMancante:
        frase += figure.chiave;
        break;
    default:
        break;
    }
    return frase;
}

std::string_view CodiceDi(const Figure &figure) {
    if (figure.riga != ErroreRiga::Nessuno) {
        return VoceDi(figure.riga).codice;
    }
    if (figure.esito == Esito::Ok && figure.campo) {
        if (figure.campo->esito.Ok() && figure.scatolaCampo) {
            return Codice(figure.scatolaCampo->esito);
        }
        return Codice(figure.campo->esito);
    }
    return Codice(figure.esito);
}

} // namespace morvessa::riga
