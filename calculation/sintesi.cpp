#include "sintesi.hpp"

#include "calcolo.hpp"
#include "controllo.hpp"
#include "formato.hpp"
#include "lettura.hpp"
#include "linea.hpp"
#include "messaggi.hpp"
#include "tabelle.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

namespace morvessa {

namespace {

namespace m = messaggi;

EsitoSintesi Fermata(std::string messaggio, int valutazioni = 0) {
    return {std::move(messaggio), {}, {}, {}, valutazioni};
}

// The grid width k * 0.001 mm written as "#0.000", with a minus for a negative board.
std::string TestoLarghezza(std::uint64_t k, bool negativa) {
    char cifre[32];
    const auto fine = std::to_chars(cifre, cifre + sizeof cifre, k / 1000).ptr;
    std::string testo = negativa ? "-" : "";
    testo.append(cifre, fine);
    const auto millesimi = static_cast<unsigned>(k % 1000);
    testo += '.';
    testo += static_cast<char>('0' + millesimi / 100);
    testo += static_cast<char>('0' + millesimi / 10 % 10);
    testo += static_cast<char>('0' + millesimi % 10);
    return testo;
}

// The grid of widths for one board, each read back from its text as the window reads a field.
class Griglia {
public:
    Griglia(double spessore, double costante)
        : spessore_(spessore), costante_(costante), negativa_(spessore < 0) {}

    double Rapporto(std::uint64_t k) const {
        return LeggiNumero(TestoLarghezza(k, negativa_)) / spessore_;
    }
    bool Ammessa(std::uint64_t k) const { return RapportoAmmesso(Rapporto(k)); }
    std::string Testo(std::uint64_t k) const { return TestoLarghezza(k, negativa_); }

    // What "Calcola" works out for width k: the same reading, ratio and line model.
    std::optional<Linea> Valuta(std::uint64_t k) {
        ++valutazioni_;
        return CalcolaLinea(Rapporto(k), costante_);
    }
    int Valutazioni() const { return valutazioni_; }

private:
    double spessore_;
    double costante_;
    bool negativa_;
    int valutazioni_ = 0;
};

// Zc falls as w/h grows wherever it falls on every interval of the tables. Within one interval
// z and the filling factor are linear, and the sign of d(z^2 / epsEff)/dr is then linear in r,
// so both ends of every interval decide. With er >= 1 this always holds (z falls, epsEff does
// not); some er below 1 make Zc rise again where epsEff nears zero.
bool ZcScendeSempre(double er) {
    using tabelle::FattoreRiempimento;
    using tabelle::Limiti;
    using tabelle::ZcInAria;
    if (er >= 1) {
        return true;
    }
    for (int i = 0; i + 1 < tabelle::Punti; ++i) {
        const auto a = static_cast<std::size_t>(i);
        const double passo = Limiti[a + 1] - Limiti[a];
        const double dz = (ZcInAria[a + 1] - ZcInAria[a]) / passo;
        const double dq = (FattoreRiempimento[a + 1] - FattoreRiempimento[a]) / passo;
        for (const std::size_t j : {a, a + 1}) {
            const double epsEff = 1 + (er - 1) * FattoreRiempimento[j];
            if (!(2 * dz * epsEff < ZcInAria[j] * (er - 1) * dq)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

EsitoSintesi CalcolaLarghezza(std::string_view zc, std::string_view h, std::string_view er,
                              std::string_view separatoreDecimale) {
    if (auto messaggio = PrimoCampoSbagliato({{zc, m::ZcVuoto, m::ZcCarattere},
                                              {h, m::HVuoto, m::HCarattere},
                                              {er, m::ErVuoto, m::ErCarattere}})) {
        return Fermata(std::move(*messaggio));
    }

    const double obiettivo = LeggiNumero(zc);
    const double spessore = LeggiNumero(h);
    const double costante = LeggiNumero(er);
    if (std::isinf(obiettivo)) {
        return Fermata(std::string(m::ZcTroppoGrande));
    }
    if (std::isinf(spessore)) {
        return Fermata(std::string(m::HTroppoGrande));
    }
    if (std::isinf(costante)) {
        return Fermata(std::string(m::ErTroppoGrande));
    }
    if (spessore == 0) {
        return Fermata(std::string(m::HZero));
    }
    const double modulo = std::fabs(spessore);
    if (modulo > SpessoreMassimoSintesi) {
        return Fermata(std::string(m::HTroppoGrandePerSintesi));
    }

    // The accepted widths are one run of the grid, as the ratio grows with k. The estimates
    // from 0.1 h and 10 h are off by at most a step; the window's own test settles each end.
    Griglia griglia(spessore, costante);
    const auto stimaMassima = static_cast<std::uint64_t>(std::floor(modulo * 10000));
    std::uint64_t kMin =
        std::max<std::uint64_t>(1, static_cast<std::uint64_t>(std::ceil(modulo * 100)));
    while (kMin > 1 && griglia.Ammessa(kMin - 1)) {
        --kMin;
    }
    while (kMin <= stimaMassima + 1 && !griglia.Ammessa(kMin)) {
        ++kMin;
    }
    std::uint64_t kMax = std::max(kMin, stimaMassima);
    while (griglia.Ammessa(kMax + 1)) {
        ++kMax;
    }
    while (kMax > kMin && !griglia.Ammessa(kMax)) {
        --kMax;
    }
    if (!griglia.Ammessa(kMin) || !griglia.Ammessa(kMax)) {
        return Fermata(std::string(m::NessunaLarghezza));
    }

    // The narrowest strip has the largest Zc, the widest the smallest. The filling factor
    // never falls, so epsEff is positive everywhere between when it is at both ends.
    auto stretta = griglia.Valuta(kMin);
    auto larga = griglia.Valuta(kMax);
    if (!stretta || !larga) {
        return Fermata(std::string(m::EpsEffNonPositiva), griglia.Valutazioni());
    }
    if (!ZcScendeSempre(costante)) {
        return Fermata(std::string(m::ZcNonMonotona), griglia.Valutazioni());
    }
    if (!(obiettivo >= larga->Zc && obiettivo <= stretta->Zc)) {
        std::string messaggio(m::IntervalloZcInizio);
        messaggio += FormattaNumero(larga->Zc, SchemaZc, separatoreDecimale);
        messaggio += m::IntervalloZcMezzo;
        messaggio += FormattaNumero(stretta->Zc, SchemaZc, separatoreDecimale);
        messaggio += m::IntervalloZcFine;
        return Fermata(std::move(messaggio), griglia.Valutazioni());
    }

    // Bisection keeps Zc(basso) >= target > Zc(alto) until the two are neighbours.
    std::uint64_t basso = kMin;
    std::uint64_t alto = kMax;
    Linea zBasso = *stretta;
    Linea zAlto = *larga;
    if (zAlto.Zc >= obiettivo) {
        basso = alto; // the target is the widest strip's Zc itself
        zBasso = zAlto;
    }
    while (alto - basso > 1) {
        const std::uint64_t mezzo = basso + (alto - basso) / 2;
        const auto linea = griglia.Valuta(mezzo);
        if (!linea) {
            return Fermata(std::string(m::EpsEffNonPositiva), griglia.Valutazioni());
        }
        if (linea->Zc >= obiettivo) {
            basso = mezzo;
            zBasso = *linea;
        } else {
            alto = mezzo;
            zAlto = *linea;
        }
    }

    // The nearer of the two; on a tie the wider.
    const bool piuLarga = basso != alto && obiettivo - zAlto.Zc <= zBasso.Zc - obiettivo;
    const std::uint64_t k = piuLarga ? alto : basso;
    const Linea &scelta = piuLarga ? zAlto : zBasso;
    return {{},
            griglia.Testo(k),
            FormattaNumero(scelta.Zc, SchemaZc, separatoreDecimale),
            FormattaNumero(scelta.kv, SchemaKv, separatoreDecimale),
            griglia.Valutazioni()};
}

} // namespace morvessa
