#include "figure.hpp"

#include "calcolo.hpp"
#include "formato.hpp"
#include "grandezze.hpp"
#include "sintesi.hpp"
#include "tolleranze.hpp"

#include <array>
#include <charconv>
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
    {ErroreRiga::ColonnaMancante, "colonna_mancante", "Nella prima riga "},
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

// The solver's figures for the same w, h and er as the tables', written with the point.
void CalcolaCampo(Figure &figure, const Modo &modo, std::string_view w, std::string_view h,
                  std::string_view er, const SezioneRiga &sezione) {
    std::array<std::string_view, VociSezione> t;
    for (std::size_t k = 0; k < VociSezione; ++k) {
        const auto &propria = sezione[k];
        t[k] = propria && !propria->empty() ? *propria : std::string_view(modo.campo->testi[k]);
    }
    const campo::TestiSezione testi{t[0], w, h, er, t[1], t[2], t[3], t[4], t[5]};
    figure.campo = campo::CalcolaCampo(testi, ".");
}

} // namespace

int IndiceCampo(Ruolo ruolo) {
    switch (ruolo) {
    case Ruolo::ZcCampo:
        return campo::FiguraZc;
    case Ruolo::EpsEffCampo:
        return campo::FiguraEpsEff;
    case Ruolo::KvCampo:
        return campo::FiguraKv;
    case Ruolo::ErroreCampo:
        return campo::FiguraErrore;
    case Ruolo::Zodd:
        return campo::FiguraZodd;
    case Ruolo::Zeven:
        return campo::FiguraZeven;
    case Ruolo::Zdiff:
        return campo::FiguraZdiff;
    default:
        return campo::FiguraZcomm;
    }
}

namespace {

// A text written with the point, with the given separator instead.
void ConSeparatore(std::string &uscita, std::string_view testo, std::string_view separatore) {
    for (const char c : testo) {
        uscita += c == '.' ? separatore : std::string_view(&c, 1);
    }
}

} // namespace

void Calcola(Figure &figure, const Modo &modo, std::string_view a, std::string_view h,
             std::string_view er, const SezioneRiga &sezione) {
    if (modo.verso == Verso::Diretto) {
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
    if (modo.campo && figure.esito == Esito::Ok) {
        CalcolaCampo(figure, modo, modo.verso == Verso::Diretto ? a : figure.TestoW, h, er,
                     sezione);
    }
    if (!modo.tolleranze || figure.esito != Esito::Ok) {
        return;
    }
    // The box stands around the width: the one given, or the one found.
    const auto &t = *modo.tolleranze;
    const auto scatola =
        CalcolaTolleranze(modo.verso == Verso::Diretto ? a : figure.TestoW, h, er, t.w, t.h, t.er);
    figure.esito = scatola.esito;
    figure.bassa = scatola.bassa;
    figure.alta = scatola.alta;
}

void AggiungiFigura(std::string &uscita, Ruolo ruolo, const Figure &figure,
                    std::string_view separatore) {
    if (!figure.Buone()) {
        return;
    }
    const Linea &v = figure.valori;
    const auto scrivi = [&](double valore, std::string_view schema) {
        uscita += FormattaNumero(valore, schema, separatore);
    };
    switch (ruolo) {
    case Ruolo::WTrovata:
        // A field text, ready to be typed: the point is part of it only where the rest of
        // the row uses the point too.
        ConSeparatore(uscita, figure.TestoW, separatore);
        break;
    case Ruolo::Zc:
        scrivi(v.Zc, SchemaZc);
        break;
    case Ruolo::Kv:
        scrivi(v.kv, SchemaKv);
        break;
    case Ruolo::EpsEff:
        scrivi(v.EpsEff, SchemaEpsEff);
        break;
    case Ruolo::Ritardo:
        scrivi(CalcolaDerivate(v).RitardoPsMm, SchemaRitardo);
        break;
    case Ruolo::Induttanza:
        scrivi(CalcolaDerivate(v).InduttanzaNhMm, SchemaInduttanza);
        break;
    case Ruolo::Capacita:
        scrivi(CalcolaDerivate(v).CapacitaPfMm, SchemaCapacita);
        break;
    case Ruolo::ZcMinima:
        scrivi(figure.bassa.Zc, SchemaZc);
        break;
    case Ruolo::ZcMassima:
        scrivi(figure.alta.Zc, SchemaZc);
        break;
    case Ruolo::KvMinimo:
        scrivi(figure.bassa.kv, SchemaKv);
        break;
    case Ruolo::KvMassimo:
        scrivi(figure.alta.kv, SchemaKv);
        break;
    case Ruolo::ZcCampo:
    case Ruolo::EpsEffCampo:
    case Ruolo::KvCampo:
    case Ruolo::ErroreCampo:
    case Ruolo::Zodd:
    case Ruolo::Zeven:
    case Ruolo::Zdiff:
    case Ruolo::Zcomm:
        // Those of a single strip are empty for a pair, and the other way round.
        if (figure.campo) {
            ConSeparatore(uscita, figure.campo->Testi[IndiceCampo(ruolo)], separatore);
        }
        break;
    default:
        break;
    }
}

std::string Messaggio(const Figure &figure, std::string_view separatore) {
    if (figure.riga == ErroreRiga::Nessuno) {
        if (figure.esito == Esito::Ok && figure.campo) {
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
        return figure.campo->Codice;
    }
    return Codice(figure.esito);
}

} // namespace morvessa::riga
