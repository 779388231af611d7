/*
 * Turns outcome values into the sentence shown to the user and the stable code given to scripts. A
 * plain outcome is an index into a constant table, and the compiler refuses to build if a row is
 * out of place. The outcome of the solver's texts is a tagged record: its tipo decides which other
 * members are read, and the sentence is joined from fixed pieces, field names and figures, or
 * taken from the plain lookups. Nothing here is modified at run time, so calls need no order.
 */
#include "esiti.hpp"

#include "formato.hpp"
#include "grandezze.hpp"
#include "messaggi.hpp"

#include <array>
#include <cmath>
#include <cstddef>

namespace morvessa {

namespace {

namespace m = messaggi;

// The views refer to text of static duration, as a constexpr table requires, so Frase and Codice
// can hand them out without a copy and callers may keep them.
struct Voce {
    Esito esito;
    std::string_view codice;
    std::string_view frase;
};

// In the enum's order, so that an outcome is its own index; checked below.
constexpr std::array<Voce, NumeroEsiti> Tabella = {{
    {Esito::Ok, "", ""},
    {Esito::WVuoto, "w_vuoto", m::WVuoto},
    {Esito::WCarattere, "w_carattere", m::WCarattere},
    {Esito::HVuoto, "h_vuoto", m::HVuoto},
    {Esito::HCarattere, "h_carattere", m::HCarattere},
    {Esito::ErVuoto, "er_vuoto", m::ErVuoto},
    {Esito::ErCarattere, "er_carattere", m::ErCarattere},
    {Esito::FuoriIntervallo, "rapporto_fuori", m::FuoriIntervallo},
    {Esito::WTroppoGrande, "w_troppo_grande", m::WTroppoGrande},
    {Esito::HTroppoGrande, "h_troppo_grande", m::HTroppoGrande},
    {Esito::ErTroppoGrande, "er_troppo_grande", m::ErTroppoGrande},
    {Esito::HZero, "h_zero", m::HZero},
    {Esito::EpsEffNonPositiva, "eps_eff_non_positiva", m::EpsEffNonPositiva},
    {Esito::ZcVuoto, "zc_vuoto", m::ZcVuoto},
    {Esito::ZcCarattere, "zc_carattere", m::ZcCarattere},
    {Esito::ZcTroppoGrande, "zc_troppo_grande", m::ZcTroppoGrande},
    {Esito::HTroppoGrandePerSintesi, "h_oltre_massimo", m::HTroppoGrandePerSintesi},
    {Esito::NessunaLarghezza, "nessuna_larghezza", m::NessunaLarghezza},
    {Esito::ZcNonMonotona, "zc_non_monotona", m::ZcNonMonotona},
    {Esito::ZcFuoriPortata, "zc_fuori_portata", m::IntervalloZcInizio},
    {Esito::ZcIrraggiungibile, "zc_irraggiungibile", m::ZcIrraggiungibile},
    {Esito::TolleranzaW, "tolleranza_w", m::TolleranzaW},
    {Esito::TolleranzaH, "tolleranza_h", m::TolleranzaH},
    {Esito::TolleranzaEr, "tolleranza_er", m::TolleranzaEr},
    {Esito::TolHNonPositiva, "tol_h_non_positiva", m::TolHNonPositiva},
    {Esito::TolRapportoBasso, "tol_rapporto_basso", m::TolRapportoBasso},
    {Esito::TolRapportoAlto, "tol_rapporto_alto", m::TolRapportoAlto},
    {Esito::TolErSottoUno, "tol_er_sotto_uno", m::TolErSottoUno},
    {Esito::TolleranzaZc, "tolleranza_zc", m::TolleranzaZc},
    {Esito::TolleranzaZcIntera, "tolleranza_zc_intera", m::TolleranzaZcIntera},
}};

// Also catches a missing row: the array would be filled up with zeroed rows, whose esito is Ok.
// With the last row left out, index 29 would hold 0 and the check would fail.
constexpr bool InOrdine() {
    for (std::size_t i = 0; i < Tabella.size(); ++i) {
        if (static_cast<std::size_t>(Tabella[i].esito) != i) {
            return false;
        }
    }
    return true;
}
// The check covers NumeroEsiti rows, a count taken from the last enumerator. An outcome added at
// the end of the enum must therefore be named in NumeroEsiti too, or it would index past the
// table.
static_assert(InOrdine(), "the table follows the enum");

// The index is not checked, so the argument must be a named enumerator, not a number cast from
// outside.
const Voce &VoceDi(Esito esito) {
    return Tabella[static_cast<std::size_t>(esito)];
}

struct VoceCampo {
    campo::EsitoCampo esito;
    std::string_view codice;
    std::string_view frase;
};

using campo::EsitoCampo;

// The size is tied to NonConvergente, which has to remain the last enumerator: one placed after it
// would have no row here and the lookups below would read past the end.
constexpr std::array<VoceCampo, static_cast<std::size_t>(EsitoCampo::NonConvergente) + 1>
    TabellaCampo = {{
        {EsitoCampo::Ok, "", ""},
        {EsitoCampo::NonFinito, "campo_non_finito", m::CampoNonFinito},
        {EsitoCampo::DimensioneNonPositiva, "campo_dimensione_non_positiva",
         m::CampoDimensioneNonPositiva},
        {EsitoCampo::ErSottoUno, "campo_er_sotto_uno", m::CampoErSottoUno},
        {EsitoCampo::RapportoFuori, "campo_rapporto_fuori", m::CampoRapportoFuori},
        {EsitoCampo::SpessoreOltreLarghezza, "campo_spessore_oltre_larghezza",
         m::CampoSpessoreOltreLarghezza},
        {EsitoCampo::SpessoreFuori, "campo_spessore_fuori", m::CampoSpessoreFuori},
        {EsitoCampo::IncisioneNonValida, "campo_incisione_non_valida", m::CampoIncisioneNonValida},
        {EsitoCampo::DistanzaFuori, "campo_distanza_fuori", m::CampoDistanzaFuori},
        {EsitoCampo::MascheraTroppoSpessa, "campo_maschera_troppo_spessa",
         m::CampoMascheraTroppoSpessa},
        {EsitoCampo::MascheraSuStripline, "campo_maschera_su_stripline",
         m::CampoMascheraSuStripline},
        {EsitoCampo::NonConvergente, "campo_non_convergente", m::CampoNonConvergente},
    }};

// Same test as InOrdine, on the solver's own enum: a swapped or omitted row stops the build
// instead of pairing an outcome with another one's sentence.
constexpr bool CampoInOrdine() {
    for (std::size_t i = 0; i < TabellaCampo.size(); ++i) {
        if (static_cast<std::size_t>(TabellaCampo[i].esito) != i) {
            return false;
        }
    }
    return true;
}
static_assert(CampoInOrdine(), "the solver's table follows its enum");

using campo::CampoTesto;
using campo::TipoEsitoTesti;

// In the enum's order.
constexpr std::array<std::string_view, campo::NumeroCampiTesto> NomiCampi = {
    m::CampoNomeW,        m::CampoNomeH,           m::CampoNomeEr,         m::CampoNomeT,
    m::CampoNomeS,        m::CampoNomeMaschera,    m::CampoNomeErMaschera, m::CampoNomeIncisione,
    m::CampoNomeZcVoluta, m::CampoNomeZdiffVoluta,
};

// A refused corner's t, s, mask thickness, mask er and etch factor: each name, then its unit.
struct VoceAngolo {
    // The unit is empty for a pure number, so it can be appended without a test.
    std::string_view nome, unita;
};
// Row k describes angolo[3 + k], because w, h and er take the first three places. Reordering these
// rows without the code that fills angolo would put a name beside the wrong value.
constexpr std::array<VoceAngolo, 5> AngoloSezione = {{
    {m::CampoScatolaAngoloT, m::CampoScatolaAngoloMm},
    {m::CampoScatolaAngoloS, m::CampoScatolaAngoloMm},
    {m::CampoScatolaAngoloMaschera, m::CampoScatolaAngoloMm},
    {m::CampoScatolaAngoloErMaschera, {}},
    {m::CampoScatolaAngoloIncisione, {}},
}};
// Compares sizes alone, 3 + 5 against 8: it keeps the loop over the corner inside the array but
// cannot tell whether the order matches.
static_assert(3 + AngoloSezione.size() == std::tuple_size_v<decltype(campo::EsitoTesti::angolo)>);

} // namespace

std::string_view Frase(Esito esito) {
    return VoceDi(esito).frase;
}

std::string_view Codice(Esito esito) {
    return VoceDi(esito).codice;
}

std::string FraseCompleta(Esito esito, double zcMinima, double zcMassima,
                          std::string_view separatoreDecimale) {
    std::string frase(Frase(esito));
    // Every other outcome returns its table sentence unchanged and ignores both limits and the
    // separator.
    if (esito == Esito::ZcFuoriPortata) {
        frase += FormattaNumero(zcMinima, SchemaZc, separatoreDecimale);
        frase += m::IntervalloZcMezzo;
        frase += FormattaNumero(zcMassima, SchemaZc, separatoreDecimale);
        frase += m::IntervalloZcFine;
    }
    return frase;
}

std::string_view Frase(campo::EsitoCampo esito) {
    return TabellaCampo[static_cast<std::size_t>(esito)].frase;
}

std::string_view Codice(campo::EsitoCampo esito) {
    return TabellaCampo[static_cast<std::size_t>(esito)].codice;
}

std::string FraseCompleta(const campo::EsitoTesti &esito, std::string_view s) {
    std::string frase;
    // There is no default, so a compiler that warns about unhandled enumerators can point here,
    // and to Codice, when a kind is added. Until handled, it would give an empty sentence.
    switch (esito.tipo) {
    case TipoEsitoTesti::Ok:
        break;
    case TipoEsitoTesti::Geometria:
        frase = m::CampoGeometria;
        break;
    case TipoEsitoTesti::Numero:
        frase = m::CampoNumeroInizio;
        // campo is meaningful just for the kinds that name a field; its initial value is W, so
        // whoever builds such an outcome must set it.
        frase += NomiCampi[static_cast<std::size_t>(esito.campo)];
        frase += m::CampoNumeroFine;
        break;
    case TipoEsitoTesti::Risolutore:
        frase = Frase(esito.risolutore);
        break;
    case TipoEsitoTesti::Tabelle:
        // tabelle is an Esito, so this picks the other overload and does not recurse.
        frase = FraseCompleta(esito.tabelle);
        break;
    case TipoEsitoTesti::TabelleStripline:
        frase = m::CampoTabelleMicrostriscia;
        break;
    case TipoEsitoTesti::FuoriPortata:
        // Both ends can be typed back as targets: the low one rounded up, the high one down.
        frase = m::CampoPortataInizio;
        frase += esito.coppia ? m::CampoPortataZdiff : m::CampoPortataZc;
        frase += m::CampoPortataDopoNome;
        // Rounding to the nearest could name a value outside the reach. A low end of 48.123
        // becomes ceil(4812.3) / 100 = 48.13, where nearest would give 48.12; a high end of 92.457
        // becomes floor(9245.7) / 100 = 92.45, not 92.46.
        frase += FormattaNumero(std::ceil(esito.minima * 100) / 100, SchemaZc, s);
        frase += m::CampoPortataMezzo;
        frase += FormattaNumero(std::floor(esito.massima * 100) / 100, SchemaZc, s);
        frase += m::CampoPortataFine;
        break;
    case TipoEsitoTesti::Angolo:
        frase = m::CampoScatolaAngoloInizio;
        // The corner's values are already text and go in as they stand; the separator s is not
        // applied to them.
        frase += esito.angolo[0];
        frase += m::CampoScatolaAngoloH;
        frase += esito.angolo[1];
        frase += m::CampoScatolaAngoloEr;
        frase += esito.angolo[2];
        // The section's own inputs, where the box varies them.
        for (std::size_t k = 0; k < AngoloSezione.size(); ++k) {
            // An empty text marks an input the box leaves alone, and its name and unit are skipped
            // with it. If just t and the etch factor vary, angolo[3] and angolo[7] are filled, so
            // rows 0 and 4 are written.
            if (const std::string &testo = esito.angolo[3 + k]; !testo.empty()) {
                frase += AngoloSezione[k].nome;
                frase += testo;
                frase += AngoloSezione[k].unita;
            }
        }
        frase += m::CampoScatolaAngoloFine;
        // The sentence closes with the solver's own reason for refusing that corner.
        frase += Frase(esito.risolutore);
        break;
    case TipoEsitoTesti::OrdineNonMostrato:
        frase = m::CampoScatolaNonMostratoInizio;
        // quanteNonMostrate must not exceed the size of nonMostrate, which is 4; the names beyond
        // it are unused.
        for (std::size_t k = 0; k < esito.quanteNonMostrate; ++k) {
            if (k > 0) {
                // The joiner goes before each name but the first, and the last one gets its own.
                // Three names give A, comma, B, final joiner, C: at k = 1, 2 differs from 3; at k
                // = 2, 3 equals 3. Two names use the final joiner alone.
                frase += k + 1 == esito.quanteNonMostrate ? m::CampoScatolaUltimo
                                                          : m::CampoScatolaVirgola;
            }
            frase += esito.nonMostrate[k];
        }
        frase += m::CampoScatolaNonMostratoFine;
        break;
    case TipoEsitoTesti::SenzaIngresso:
        frase = m::CampoScatolaSenzaIngressoInizio;
        frase += NomiCampi[static_cast<std::size_t>(esito.campo)];
        frase += m::CampoScatolaSenzaIngressoFine;
        break;
    case TipoEsitoTesti::IncisioneAZero:
        frase = m::CampoScatolaIncisioneZero;
        break;
    case TipoEsitoTesti::Tolleranza:
        frase = m::CampoScatolaTolleranzaInizio;
        frase += NomiCampi[static_cast<std::size_t>(esito.campo)];
        frase += m::CampoScatolaTolleranzaFine;
        break;
    }
    return frase;
}

std::string_view Codice(const campo::EsitoTesti &esito) {
    switch (esito.tipo) {
    case TipoEsitoTesti::Ok:
    case TipoEsitoTesti::TabelleStripline:
        break;
    case TipoEsitoTesti::Geometria:
        return CodiceCampoGeometria;
    case TipoEsitoTesti::Numero:
        return CodiceCampoNumero;
    case TipoEsitoTesti::Risolutore:
    // A refused corner carries the same code as a direct refusal by the solver, so a script can
    // branch on the cause alone; the sentence is what identifies the corner.
    case TipoEsitoTesti::Angolo:
        return Codice(esito.risolutore);
    case TipoEsitoTesti::Tabelle:
        return Codice(esito.tabelle);
    case TipoEsitoTesti::FuoriPortata:
        return CodiceCampoFuoriPortata;
    case TipoEsitoTesti::OrdineNonMostrato:
        return CodiceCampoScatolaNonMostrata;
    case TipoEsitoTesti::SenzaIngresso:
        return CodiceCampoScatolaSenzaIngresso;
    case TipoEsitoTesti::IncisioneAZero:
        return CodiceCampoScatolaIncisioneZero;
    case TipoEsitoTesti::Tolleranza:
        return CodiceCampoScatolaTolleranza;
    }
    // Reached by the kinds that break out of the switch, which have no code.
    return {};
}

} // namespace morvessa
