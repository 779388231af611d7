#include "figure.hpp"

#include "calcolo.hpp"
#include "campo_sintesi.hpp"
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

// The grid widths the tables answer for too (w/h from 0.1 to 10, by their own rule on the
// texts), so that every width found has both figures; false, with the tables' outcome, when
// they answer for none.
bool GrigliaTabelle(Figure &figure, std::string_view h, std::string_view er, double hMm,
                    campo::Griglia &griglia) {
    if (!(hMm > 0) || hMm > SpessoreMassimoSintesi) {
        return true; // the solver or the tables say why, at the width
    }
    const auto buona = [&](std::int64_t n) {
        return CalcolaValori(campo::TestoMillesimi(n), h, er).esito;
    };
    const std::int64_t centro = std::max<std::int64_t>(1, std::llround(hMm * 1000));
    if (const Esito esito = buona(centro); esito != Esito::Ok) {
        figure.esito = esito;
        return false;
    }
    // Both limits lie on one side of w = h each: halving finds them.
    const auto limite = [&](std::int64_t accettato, std::int64_t rifiutato) {
        if (buona(rifiutato) == Esito::Ok) {
            return rifiutato;
        }
        while (std::llabs(rifiutato - accettato) > 1) {
            const std::int64_t mezzo = accettato + (rifiutato - accettato) / 2;
            (buona(mezzo) == Esito::Ok ? accettato : rifiutato) = mezzo;
        }
        return accettato;
    };
    griglia.minimo = limite(centro, 1);
    griglia.massimo = limite(centro, 10 * centro + 1000);
    return true;
}

// The inverse on the solver: the grid width whose solved Zc (a pair's Zdiff) is nearest the
// target, then the tables' and the solver's figures of that width, as going forward.
void CalcolaLarghezzaCampo(Figure &figure, const Modo &modo, std::string_view zc,
                           std::string_view h, std::string_view er, const SezioneRiga &sezione) {
    const auto t = TestiDi(modo, sezione);
    campo::Sezione letta;
    // The target is read as the section's fields are: with w standing in for it.
    campo::EsitoTestiCampo esito =
        campo::LeggiSezione({t[0], zc, h, er, t[1], t[2], t[3], t[4], t[5]}, letta);
    if (!esito.Messaggio.empty()) {
        // When the rest reads with any width, it is the target that is not a number.
        if (campo::Sezione altra;
            campo::LeggiSezione({t[0], "1", h, er, t[1], t[2], t[3], t[4], t[5]}, altra)
                .Messaggio.empty()) {
            esito.Messaggio = std::string(messaggi::CampoNumeroInizio) + "la Zc voluta" +
                              std::string(messaggi::CampoNumeroFine);
        }
        figure.campo = std::move(esito);
        return;
    }
    const double obiettivo = letta.w;
    campo::Griglia griglia;
    if (!GrigliaTabelle(figure, h, er, letta.h, griglia)) {
        return;
    }
    const auto trovata = campo::TrovaLarghezzaCampo(obiettivo, letta, griglia);
    if (trovata.esito != campo::EsitoCampo::Ok) {
        esito.Messaggio = Frase(trovata.esito);
        esito.Codice = Codice(trovata.esito);
        figure.campo = std::move(esito);
        return;
    }
    if (trovata.fuoriPortata) {
        // Both ends can be typed back as targets: the low one rounded up, the high one down.
        esito.Messaggio = std::string(messaggi::CampoPortataInizio) +
                          (letta.coppia ? "Zdiff" : "Zc") +
                          std::string(messaggi::CampoPortataDopoNome) +
                          FormattaNumero(std::ceil(trovata.minima * 100) / 100, SchemaZc, ".") +
                          std::string(messaggi::CampoPortataMezzo) +
                          FormattaNumero(std::floor(trovata.massima * 100) / 100, SchemaZc, ".") +
                          std::string(messaggi::CampoPortataFine);
        esito.Codice = CodiceCampoFuoriPortata;
        figure.campo = std::move(esito);
        return;
    }
    figure.TestoW = trovata.TestoW;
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
    campo::Sezione letta;
    campo::EsitoTestiCampo esito =
        campo::LeggiSezione({t[0], w, h, er, t[1], "1", t[3], t[4], t[5]}, letta);
    if (!esito.Messaggio.empty()) {
        figure.campo = std::move(esito);
        return;
    }
    // The target is read as the gap's field is: with it standing in for the gap.
    campo::Sezione conObiettivo;
    if (zc.empty() ||
        !campo::LeggiSezione({t[0], w, h, er, t[1], zc, t[3], t[4], t[5]}, conObiettivo)
             .Messaggio.empty()) {
        esito.Messaggio = std::string(messaggi::CampoNumeroInizio) + "la Zdiff voluta" +
                          std::string(messaggi::CampoNumeroFine);
        esito.Codice = CodiceCampoNumero;
        figure.campo = std::move(esito);
        return;
    }
    const double obiettivo = conObiettivo.s;
    // The solver wants the tables' Zc of the same row: the gap does not change it.
    const auto tabelle = CalcolaValori(w, h, er);
    if (tabelle.esito != Esito::Ok) {
        figure.esito = tabelle.esito;
        return;
    }
    const auto trovata = campo::TrovaDistanzaCampo(obiettivo, letta);
    if (trovata.esito != campo::EsitoCampo::Ok) {
        esito.Messaggio = Frase(trovata.esito);
        esito.Codice = Codice(trovata.esito);
        figure.campo = std::move(esito);
        return;
    }
    if (trovata.fuoriPortata) {
        esito.Messaggio = std::string(messaggi::CampoPortataInizio) + "Zdiff" +
                          std::string(messaggi::CampoPortataDopoNome) +
                          FormattaNumero(std::ceil(trovata.minima * 100) / 100, SchemaZc, ".") +
                          std::string(messaggi::CampoPortataMezzo) +
                          FormattaNumero(std::floor(trovata.massima * 100) / 100, SchemaZc, ".") +
                          std::string(messaggi::CampoPortataFine);
        esito.Codice = CodiceCampoFuoriPortata;
        figure.campo = std::move(esito);
        return;
    }
    figure.TestoS = trovata.TestoS;
    figure.valori = tabelle.Valori;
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
    if (modo.campo && figure.esito == Esito::Ok && figure.campo &&
        figure.campo->Messaggio.empty()) {
        // The solver over the same box, its ends the tables' corners' exact texts.
        const auto &[wAlta, hBassa, erAlta] = scatola.angoloBasso;
        const auto &[wBassa, hAlta, erBassa] = scatola.angoloAlto;
        const auto s = TestiDi(modo, sezione);
        const campo::TestiSezione testi{s[0], {}, {}, {}, s[1], s[2], s[3], s[4], s[5]};
        figure.scatolaCampo = campo::CalcolaScatolaCampo(testi, {wBassa, hBassa, erBassa},
                                                         {wAlta, hAlta, erAlta}, ".");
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
            if (figure.campo->Messaggio.empty() && figure.scatolaCampo) {
                return figure.scatolaCampo->Messaggio;
            }
            return figure.campo->Messaggio;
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
        if (figure.campo->Messaggio.empty() && figure.scatolaCampo) {
            return figure.scatolaCampo->Codice;
        }
        return figure.campo->Codice;
    }
    return Codice(figure.esito);
}

} // namespace morvessa::riga
