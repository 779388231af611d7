#include "campo.hpp"

#include "campo_geometria.hpp"
#include "campo_maglia.hpp"
#include "campo_soluzione.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

namespace morvessa::campo {

namespace {

constexpr double C0Luce = 299792458;      // m/s
constexpr double Eps0 = 8.8541878128e-12; // F/m
constexpr double Eta0 = 376.730313668;    // ohm: 1 / (eps0 c0)

// The coarsest mesh, and the first steps: each takes kappa down by Passo, about sqrt 2 times
// the elements along each side. Past the third, the step is sized from the rate the levels
// show, to reach the target with a margin and no further.
constexpr double KappaIniziale = 0.85;
constexpr double Passo = 0.7071067811865476;
constexpr int LivelliMinimi = 3;
constexpr double Margine = 0.6;
constexpr double IncogniteMassime = 4e5;

// Richardson's extrapolation from the last three values of a converging sequence, on meshes of
// the given kappa, with the error taken as A kappa^p and p found from the three: the limit, how
// far the last value is from it, and p. Where the three do not converge steadily (p below 1),
// the limit is not trusted and the estimate is the last step, doubled.
struct Stima {
    double valore;
    double errore; // absolute
    double ordine; // p, or 0 where it was not found
};

Stima Estrapola(const std::vector<double> &k, const std::vector<double> &v) {
    const std::size_t n = v.size();
    if (n < 3) {
        return {v.back(), n < 2 ? std::abs(v.back()) : 2 * std::abs(v[n - 1] - v[n - 2]), 0};
    }
    const double d1 = v[n - 2] - v[n - 3];
    const double d2 = v[n - 1] - v[n - 2];
    if (d2 == 0) {
        return {v.back(), std::abs(d1), 0};
    }
    const double k1 = k[n - 3];
    const double k2 = k[n - 2];
    const double k3 = k[n - 1];
    // The ratio of the two steps that order p gives; it grows with p.
    auto rapporto = [&](double p) {
        return (std::pow(k1, p) - std::pow(k2, p)) / (std::pow(k2, p) - std::pow(k3, p));
    };
    const double osservato = d1 / d2;
    constexpr double OrdineMinimo = 1;
    constexpr double OrdineMassimo = 12;
    if (!(osservato >= rapporto(OrdineMinimo))) {
        return {v.back(), 2 * std::abs(d2), 0};
    }
    double p = OrdineMassimo;
    if (osservato < rapporto(OrdineMassimo)) {
        double basso = OrdineMinimo;
        double alto = OrdineMassimo;
        for (int i = 0; i < 60; ++i) {
            const double medio = (basso + alto) / 2;
            (rapporto(medio) < osservato ? basso : alto) = medio;
        }
        p = (basso + alto) / 2;
    }
    const double coda = d2 * std::pow(k3, p) / (std::pow(k2, p) - std::pow(k3, p));
    return {v.back() + coda, std::abs(coda), p};
}

bool Finito(double x) {
    return std::isfinite(x);
}

struct Capacitanze {
    Stima C, C0;
    int livelli;
    int incognite;
};

// One mode's meshes, each finer than the one before, until the estimate is under the target.
class Successione {
public:
    explicit Successione(const Opzioni &opzioni)
        : opzioni_(opzioni), finita_(opzioni.LivelliMassimi < 0) {}

    bool Finita() const { return finita_; }
    double Kappa() const { return prossimo_; }
    const Capacitanze &Risultato() const { return r_; }

    // Whether the next mesh is to be solved; if not, the sequence ends with the one before.
    bool Accetta(const Maglia &maglia) {
        // A mesh past this (about a second and a few hundred MB) is not tried: the result is
        // then the finest reached, as not converged.
        if (r_.livelli > 0 && 3.0 * maglia.ElementiX() * maglia.ElementiY() > IncogniteMassime) {
            finita_ = true;
        }
        return !finita_;
    }

    void Aggiungi(const Capacita &cap) {
        kappa_.push_back(prossimo_);
        c_.push_back(cap.C);
        c0_.push_back(cap.C0);
        r_.C = Estrapola(kappa_, c_);
        r_.C0 = Estrapola(kappa_, c0_);
        r_.livelli = static_cast<int>(kappa_.size());
        r_.incognite = cap.Incognite;
        const double errore = (r_.C.errore / r_.C.valore + r_.C0.errore / r_.C0.valore) / 2;
        if ((r_.livelli >= LivelliMinimi && errore <= opzioni_.Obiettivo) ||
            r_.livelli > opzioni_.LivelliMassimi) {
            finita_ = true;
            return;
        }
        double passo = Passo;
        const double ordine = std::min(r_.C.ordine, r_.C0.ordine);
        if (r_.livelli >= LivelliMinimi && ordine > 0) {
            passo =
                std::clamp(std::pow(Margine * opzioni_.Obiettivo / errore, 1 / ordine), 0.5, 0.84);
        }
        prossimo_ *= passo;
    }

private:
    Opzioni opzioni_;
    std::vector<double> kappa_, c_, c0_;
    Capacitanze r_{};
    double prossimo_ = KappaIniziale;
    bool finita_;
};

Capacitanze Converge(const Dominio &d, const Opzioni &opzioni) {
    Successione s(opzioni);
    while (!s.Finita()) {
        const Maglia maglia = CostruisciMaglia(d, Finezza{s.Kappa()});
        if (s.Accetta(maglia)) {
            s.Aggiungi(RisolviMaglia(d, maglia, false));
        }
    }
    return s.Risultato();
}

// A pair's two modes, each refined as it would be alone; where both want the same mesh (the
// first few, of fixed sizes), one factorisation solves both.
std::pair<Capacitanze, Capacitanze> ConvergeCoppia(const Dominio &d, const Opzioni &opzioni) {
    Successione dispari(opzioni);
    Successione pari(opzioni);
    while (!dispari.Finita() || !pari.Finita()) {
        if (!dispari.Finita() && !pari.Finita() && dispari.Kappa() == pari.Kappa()) {
            const Maglia maglia = CostruisciMaglia(d, Finezza{pari.Kappa()});
            const bool conDispari = dispari.Accetta(maglia);
            const bool conPari = pari.Accetta(maglia);
            if (conDispari && conPari) {
                const DueModi modi = RisolviModi(d, maglia);
                dispari.Aggiungi(modi.dispari);
                pari.Aggiungi(modi.pari);
            } else if (conDispari || conPari) {
                (conDispari ? dispari : pari).Aggiungi(RisolviMaglia(d, maglia, conDispari));
            }
            continue;
        }
        for (auto *modo : {&dispari, &pari}) {
            if (!modo->Finita()) {
                const Maglia maglia = CostruisciMaglia(d, Finezza{modo->Kappa()});
                if (modo->Accetta(maglia)) {
                    modo->Aggiungi(RisolviMaglia(d, maglia, modo == &dispari));
                }
            }
        }
    }
    return {dispari.Risultato(), pari.Risultato()};
}

Modo Figure(const Capacitanze &c) {
    Modo m;
    m.C = c.C.valore * Eps0;
    m.C0 = c.C0.valore * Eps0;
    m.Zc = Eta0 / std::sqrt(c.C.valore * c.C0.valore);
    m.EpsEff = c.C.valore / c.C0.valore;
    m.kv = 1 / std::sqrt(m.EpsEff);
    m.L = 1 / (C0Luce * C0Luce * m.C0);
    const double eC = c.C.errore / c.C.valore;
    const double eC0 = c.C0.errore / c.C0.valore;
    m.ErroreZc = (eC + eC0) / 2;
    m.ErroreEpsEff = eC + eC0;
    return m;
}

} // namespace

EsitoCampo Controlla(const Sezione &s) {
    const bool microstriscia = s.geometria == Geometria::Microstriscia;
    for (const double x : {s.w, s.h, s.er, s.t, s.s, s.maschera, s.erMaschera, s.incisione}) {
        if (!Finito(x)) {
            return EsitoCampo::NonFinito;
        }
    }
    if (!(s.w > 0) || !(s.h > 0) || s.t < 0 || s.maschera < 0) {
        return EsitoCampo::DimensioneNonPositiva;
    }
    if (s.er < 1 || (s.maschera > 0 && s.erMaschera < 1)) {
        return EsitoCampo::ErSottoUno;
    }
    const double u = s.w / s.h;
    if (!(u >= RapportoMinimo && u <= RapportoMassimo)) {
        return EsitoCampo::RapportoFuori;
    }
    if (s.t > s.w) {
        return EsitoCampo::SpessoreOltreLarghezza;
    }
    if (s.t / s.h > 10 || (!microstriscia && !(s.t < 1.8 * s.h))) {
        return EsitoCampo::SpessoreFuori;
    }
    if (s.incisione < 0 || (s.incisione > 0 && !(s.w - 2 * s.t / s.incisione > 0))) {
        return EsitoCampo::IncisioneNonValida;
    }
    if (s.coppia && !(s.s / s.h >= 1e-3 && s.s / s.h <= 100)) {
        return EsitoCampo::DistanzaFuori;
    }
    if (s.maschera > 0 && !microstriscia) {
        return EsitoCampo::MascheraSuStripline;
    }
    if (s.maschera > 10 * s.h) {
        return EsitoCampo::MascheraTroppoSpessa;
    }
    return EsitoCampo::Ok;
}

Risultato Risolvi(const Sezione &sezione, const Opzioni &opzioni) {
    Risultato r;
    r.esito = Controlla(sezione);
    if (r.esito != EsitoCampo::Ok) {
        return r;
    }
    const Dominio d = CostruisciDominio(sezione);
    auto fuoriObiettivo = [&](const Modo &m) { return !(m.ErroreZc <= opzioni.Obiettivo); };
    if (!sezione.coppia) {
        const Capacitanze c = Converge(d, opzioni);
        r.singolo = Figure(c);
        r.Livelli = c.livelli;
        r.Incognite = c.incognite;
        if (fuoriObiettivo(r.singolo)) {
            r.esito = EsitoCampo::NonConvergente;
        }
        return r;
    }
    const auto [dispari, pari] = ConvergeCoppia(d, opzioni);
    r.dispari = Figure(dispari);
    r.pari = Figure(pari);
    r.Zdiff = 2 * r.dispari.Zc;
    r.Zcomm = r.pari.Zc / 2;
    r.Livelli = std::max(dispari.livelli, pari.livelli);
    r.Incognite = std::max(dispari.incognite, pari.incognite);
    if (fuoriObiettivo(r.dispari) || fuoriObiettivo(r.pari)) {
        r.esito = EsitoCampo::NonConvergente;
    }
    return r;
}

} // namespace morvessa::campo
