#include "sintesi.hpp"

#include "calcolo.hpp"
#include "formato.hpp"
#include "ingressi.hpp"
#include "lettura.hpp"
#include "linea.hpp"
#include "tabelle.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

namespace morvessa {

namespace {

EsitoLarghezza Fermata(Esito esito, int valutazioni = 0) {
    EsitoLarghezza fermata;
    fermata.esito = esito;
    fermata.Valutazioni = valutazioni;
    return fermata;
}

// One hundredth up or down on a text "#0.00" of a non-negative value.
std::string Centesimo(std::string testo, bool su) {
    std::size_t i = testo.size();
    while (i-- > 0) {
        char &c = testo[i];
        if (c == '.') {
            continue;
        }
        if (su ? c != '9' : c != '0') {
            c = static_cast<char>(su ? c + 1 : c - 1);
            return testo;
        }
        c = su ? '0' : '9';
    }
    return su ? "1" + testo : testo; // 99.99 + 0.01; "0.00" is never stepped down
}

// The Zc written with two decimals nearest the bound that can still be reached: at or above
// the lowest Zc (su), at or below the highest. Read back as a target would be, so that typing
// it in is accepted.
double CentesimiRaggiungibili(double zc, bool su) {
    std::string testo = FormattaNumero(zc, SchemaZc);
    // A couple of steps at most where a hundredth is wider than the double's spacing; beyond
    // about 1e13 the double's own spacing is wider, and the text reads back as zc itself.
    for (int passi = 0; passi < 4; ++passi) {
        const double letto = LeggiNumero(testo);
        if (su ? letto >= zc : letto <= zc) {
            break;
        }
        if (!su && testo == "0.00") {
            break;
        }
        testo = Centesimo(std::move(testo), su);
    }
    return LeggiNumero(testo);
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
    Griglia(std::string_view testoSpessore, double spessore, double costante)
        : testoSpessore_(testoSpessore), spessore_(spessore), costante_(costante),
          negativa_(spessore < 0) {}

    // The window's own ratio rule, exact at 0.1 and 10 in the typed decimals, so that every
    // width the window takes is a width the search can answer.
    std::optional<double> Rapporto(std::uint64_t k) const {
        const std::string testo = TestoLarghezza(k, negativa_);
        return RapportoDeiCampi(testo, testoSpessore_, LeggiNumero(testo) / spessore_);
    }
    bool Ammessa(std::uint64_t k) const { return Rapporto(k).has_value(); }
    std::string Testo(std::uint64_t k) const { return TestoLarghezza(k, negativa_); }

    // What "Calcola" works out for width k: the same reading, ratio and line model.
    std::optional<Linea> Valuta(std::uint64_t k) {
        ++valutazioni_;
        const auto r = Rapporto(k);
        if (!r) {
            return std::nullopt;
        }
        return CalcolaLinea(*r, costante_);
    }
    int Valutazioni() const { return valutazioni_; }

private:
    std::string_view testoSpessore_;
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

EsitoLarghezza TrovaLarghezza(std::string_view zc, std::string_view h, std::string_view er) {
    const Ingressi letti = LeggiIngressi(PrimoCampo::Impedenza, zc, h, er);
    if (letti.esito != Esito::Ok) {
        return Fermata(letti.esito);
    }
    const double obiettivo = letti.primo;
    const double spessore = letti.spessore;
    const double costante = letti.costante;
    const double modulo = std::fabs(spessore);
    if (modulo > SpessoreMassimoSintesi) {
        return Fermata(Esito::HTroppoGrandePerSintesi);
    }
    // The accepted widths are one run of the grid, as the ratio grows with k. The estimates
    // from 0.1 h and 10 h are off by at most a step; the window's own test settles each end.
    Griglia griglia(h, spessore, costante);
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
        return Fermata(Esito::NessunaLarghezza);
    }

    // The narrowest strip has the largest Zc, the widest the smallest. The filling factor
    // never falls, so epsEff is positive everywhere between when it is at both ends.
    auto stretta = griglia.Valuta(kMin);
    auto larga = griglia.Valuta(kMax);
    if (!stretta || !larga) {
        return Fermata(Esito::EpsEffNonPositiva, griglia.Valutazioni());
    }
    if (!ZcScendeSempre(costante)) {
        return Fermata(Esito::ZcNonMonotona, griglia.Valutazioni());
    }
    if (!(obiettivo >= larga->Zc && obiettivo <= stretta->Zc)) {
        EsitoLarghezza fuori = Fermata(Esito::ZcFuoriPortata, griglia.Valutazioni());
        fuori.ZcMinima = CentesimiRaggiungibili(larga->Zc, true);
        fuori.ZcMassima = CentesimiRaggiungibili(stretta->Zc, false);
        if (!(fuori.ZcMinima <= fuori.ZcMassima)) {
            fuori.esito = Esito::ZcIrraggiungibile;
        }
        return fuori;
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
            return Fermata(Esito::EpsEffNonPositiva, griglia.Valutazioni());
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
    EsitoLarghezza trovata;
    trovata.TestoW = griglia.Testo(k);
    trovata.Valori = scelta;
    trovata.Valutazioni = griglia.Valutazioni();
    return trovata;
}

EsitoSintesi CalcolaLarghezza(std::string_view zc, std::string_view h, std::string_view er,
                              std::string_view separatoreDecimale) {
    EsitoLarghezza trovata = TrovaLarghezza(zc, h, er);
    EsitoSintesi esito;
    esito.esito = trovata.esito;
    esito.Valutazioni = trovata.Valutazioni;
    if (trovata.esito == Esito::ZcFuoriPortata) {
        esito.ZcMinima = trovata.ZcMinima;
        esito.ZcMassima = trovata.ZcMassima;
    }
    if (trovata.esito != Esito::Ok) {
        return esito;
    }
    esito.TestoW = std::move(trovata.TestoW);
    esito.TestoZc = FormattaNumero(trovata.Valori.Zc, SchemaZc, separatoreDecimale);
    esito.TestoKv = FormattaNumero(trovata.Valori.kv, SchemaKv, separatoreDecimale);
    return esito;
}

} // namespace morvessa
