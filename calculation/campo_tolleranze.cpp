#include "campo_tolleranze.hpp"

#include "esiti.hpp"
#include "formato.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace morvessa::campo {

namespace {

constexpr int Bit(int ingresso) {
    return 1 << ingresso;
}

// The corners a box has: those whose bits are all of inputs that vary.
int BitDegliIngressi(const std::array<bool, NumeroIngressiScatola> &varia) {
    int maschera = 0;
    for (int i = 0; i < NumeroIngressiScatola; ++i) {
        maschera |= varia[static_cast<std::size_t>(i)] ? Bit(i) : 0;
    }
    return maschera;
}

Sezione Angolo(Sezione sezione, const std::array<double, NumeroIngressiScatola> &bassi,
               const std::array<double, NumeroIngressiScatola> &alti, int angolo) {
    const auto fine = [&](int i) {
        const auto k = static_cast<std::size_t>(i);
        return (angolo & Bit(i)) != 0 ? alti[k] : bassi[k];
    };
    sezione.w = fine(ScatolaW);
    sezione.h = fine(ScatolaH);
    sezione.er = fine(ScatolaEr);
    return sezione;
}

// A figure at a corner, with its error estimate made absolute: its row's formula.
ValoreAngolo ValoreDi(FiguraScatola f, const Risultato &r) {
    return GrandezzeCampo[RigheScatola[static_cast<std::size_t>(f)]].calcola(r);
}

} // namespace

Estremo EstremoDegliAngoli(const std::array<ValoreAngolo, NumeroAngoli> &angoli,
                           const std::array<bool, NumeroIngressiScatola> &varia,
                           const std::array<Verso, NumeroIngressiScatola> &versi) {
    const int maschera = BitDegliIngressi(varia);
    Estremo e;
    e.minimo = e.massimo = angoli[0].valore;
    e.ordineMostrato = true;
    // Per input, whether every edge rose beyond the errors, fell beyond them, stayed within.
    std::array<bool, NumeroIngressiScatola> sale{true, true, true}, scende{true, true, true},
        fermo{true, true, true};
    for (int c = 0; c < NumeroAngoli; ++c) {
        if ((c & ~maschera) != 0) {
            continue;
        }
        const ValoreAngolo &a = angoli[static_cast<std::size_t>(c)];
        if (a.valore < e.minimo) {
            e.minimo = a.valore;
            e.angoloMinimo = c;
        }
        if (a.valore > e.massimo) {
            e.massimo = a.valore;
            e.angoloMassimo = c;
        }
        // Each edge once, from its low end: the figure must move by more than the two ends'
        // errors together for an order to be shown (a still figure by no more).
        for (int i = 0; i < NumeroIngressiScatola; ++i) {
            if ((maschera & Bit(i)) == 0 || (c & Bit(i)) != 0) {
                continue;
            }
            const ValoreAngolo &b = angoli[static_cast<std::size_t>(c | Bit(i))];
            const double passo = b.valore - a.valore;
            const double errore = a.errore + b.errore;
            const auto k = static_cast<std::size_t>(i);
            sale[k] = sale[k] && passo > errore;
            scende[k] = scende[k] && -passo > errore;
            fermo[k] = fermo[k] && std::abs(passo) <= errore;
        }
    }
    for (int i = 0; i < NumeroIngressiScatola; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if ((maschera & Bit(i)) == 0) {
            continue;
        }
        switch (versi[k]) {
        case Verso::Scende:
            e.ordineMostrato = e.ordineMostrato && scende[k];
            break;
        case Verso::Fermo:
            e.ordineMostrato = e.ordineMostrato && fermo[k];
            break;
        case Verso::Sale:
            e.ordineMostrato = e.ordineMostrato && sale[k];
            break;
        case Verso::Uno:
            e.ordineMostrato = e.ordineMostrato && (sale[k] || scende[k]);
            break;
        }
    }
    return e;
}

std::array<Verso, NumeroIngressiScatola> VersiAttesi(FiguraScatola f, const Sezione &sezione,
                                                     double erMinima, double erMassima) {
    // With one dielectric everywhere, C is er times C0 whatever the copper: eps_eff is er.
    const bool omogenea = sezione.geometria == Geometria::Stripline ||
                          (erMassima <= 1 && (sezione.maschera == 0 || sezione.erMaschera <= 1));
    if (f == ScatolaKv && omogenea) {
        return {Verso::Fermo, Verso::Fermo, Verso::Scende};
    }
    // A higher er than the board's overhead: how w and h share the field between the two
    // dielectrics has no one sign.
    if (f == ScatolaKv && sezione.maschera > 0 && sezione.erMaschera > erMinima) {
        return {Verso::Uno, Verso::Uno, Verso::Scende};
    }
    return {Verso::Scende, Verso::Sale, Verso::Scende};
}

bool EstremiScatola::OrdineMostrato() const {
    for (int f = 0; f < NumeroFigureScatola; ++f) {
        if (Applica(static_cast<FiguraScatola>(f)) &&
            !figure[static_cast<std::size_t>(f)].ordineMostrato) {
            return false;
        }
    }
    return true;
}

EstremiScatola RisolviScatola(const Sezione &sezione,
                              const std::array<double, NumeroIngressiScatola> &bassi,
                              const std::array<double, NumeroIngressiScatola> &alti,
                              const Opzioni &opzioni) {
    EstremiScatola e;
    e.coppia = sezione.coppia;
    for (std::size_t i = 0; i < e.varia.size(); ++i) {
        e.varia[i] = bassi[i] != alti[i];
    }
    const int maschera = BitDegliIngressi(e.varia);
    // Every corner checked before any is solved: a refusal costs no solution.
    for (int c = 0; c < NumeroAngoli; ++c) {
        if ((c & ~maschera) == 0) {
            if (const EsitoCampo esito = Controlla(Angolo(sezione, bassi, alti, c));
                esito != EsitoCampo::Ok) {
                e.esito = esito;
                e.angoloRifiutato = c;
                return e;
            }
        }
    }
    std::array<std::array<ValoreAngolo, NumeroAngoli>, NumeroFigureScatola> valori{};
    for (int c = 0; c < NumeroAngoli; ++c) {
        if ((c & ~maschera) != 0) {
            continue;
        }
        const Risultato r = Risolvi(Angolo(sezione, bassi, alti, c), opzioni);
        ++e.angoli;
        if (r.esito != EsitoCampo::Ok) {
            e.esito = r.esito;
            e.angoloRifiutato = c;
            return e;
        }
        for (int f = 0; f < NumeroFigureScatola; ++f) {
            const auto k = static_cast<std::size_t>(f);
            valori[k][static_cast<std::size_t>(c)] = ValoreDi(static_cast<FiguraScatola>(f), r);
        }
    }
    const double erMinima = std::min(bassi[ScatolaEr], alti[ScatolaEr]);
    const double erMassima = std::max(bassi[ScatolaEr], alti[ScatolaEr]);
    for (int f = 0; f < NumeroFigureScatola; ++f) {
        const auto figura = static_cast<FiguraScatola>(f);
        if (e.Applica(figura)) {
            const auto k = static_cast<std::size_t>(f);
            e.figure[k] = EstremoDegliAngoli(valori[k], e.varia,
                                             VersiAttesi(figura, sezione, erMinima, erMassima));
        }
    }
    return e;
}

EsitoTestiScatola CalcolaScatolaCampo(const TestiSezione &testi,
                                      const std::array<std::string_view, 3> &bassi,
                                      const std::array<std::string_view, 3> &alti,
                                      std::string_view s) {
    EsitoTestiScatola esito;
    // The two far corners give every end as the solver reads it.
    const auto leggi = [&](const std::array<std::string_view, 3> &fini, Sezione &sezione) {
        TestiSezione t = testi;
        t.w = fini[0];
        t.h = fini[1];
        t.er = fini[2];
        return LeggiSezione(t, sezione);
    };
    Sezione bassa, alta;
    for (auto [fini, sezione] : {std::pair{&bassi, &bassa}, std::pair{&alti, &alta}}) {
        if (EsitoTesti letto = leggi(*fini, *sezione); !letto.Ok()) {
            esito.esito = std::move(letto);
            return esito;
        }
    }
    const EstremiScatola e =
        RisolviScatola(bassa, {bassa.w, bassa.h, bassa.er}, {alta.w, alta.h, alta.er});
    if (e.esito != EsitoCampo::Ok) {
        // The corner, as its texts were given.
        esito.esito.tipo = TipoEsitoTesti::Angolo;
        esito.esito.risolutore = e.esito;
        for (int i = 0; i < NumeroIngressiScatola; ++i) {
            const auto k = static_cast<std::size_t>(i);
            esito.esito.angolo[k] = (e.angoloRifiutato & (1 << i)) != 0 ? alti[k] : bassi[k];
        }
        return esito;
    }
    auto &nota = esito.esito;
    for (int f = 0; f < NumeroFigureScatola; ++f) {
        const auto figura = static_cast<FiguraScatola>(f);
        if (!e.Applica(figura)) {
            continue;
        }
        const auto k = static_cast<std::size_t>(f);
        const Estremo &x = e.figure[k];
        const GrandezzaCampo &voce = VociScatola[k];
        esito.Testi[2 * k] = FormattaNumero(x.minimo, voce.schema, s);
        esito.Testi[2 * k + 1] = FormattaNumero(x.massimo, voce.schema, s);
        if (!x.ordineMostrato) {
            nota.nonMostrate[nota.quanteNonMostrate++] = voce.nome;
        }
    }
    if (nota.quanteNonMostrate > 0) {
        nota.tipo = TipoEsitoTesti::OrdineNonMostrato;
    }
    return esito;
}

} // namespace morvessa::campo
