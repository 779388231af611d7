#include "campo_tolleranze.hpp"

#include "decimale.hpp"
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

// The section's fields, in the box's order.
std::array<double *, NumeroIngressiScatola> CampiDi(Sezione &s) {
    return {&s.w, &s.h, &s.er, &s.t, &s.s, &s.maschera, &s.erMaschera, &s.incisione};
}

Sezione Angolo(Sezione sezione, const std::array<double, NumeroIngressiScatola> &bassi,
               const std::array<double, NumeroIngressiScatola> &alti, int angolo) {
    const auto campi = CampiDi(sezione);
    for (int i = 0; i < NumeroIngressiScatola; ++i) {
        const auto k = static_cast<std::size_t>(i);
        *campi[k] = (angolo & Bit(i)) != 0 ? alti[k] : bassi[k];
    }
    return sezione;
}

// A figure at a corner, with its error estimate made absolute: its row's formula.
ValoreAngolo ValoreDi(FiguraScatola f, const Risultato &r) {
    return GrandezzeCampo[RigheScatola[static_cast<std::size_t>(f)]].calcola(r);
}

} // namespace

std::array<double, NumeroIngressiScatola> FiniDi(const Sezione &sezione) {
    Sezione copia = sezione;
    std::array<double, NumeroIngressiScatola> fini{};
    const auto campi = CampiDi(copia);
    for (std::size_t k = 0; k < fini.size(); ++k) {
        fini[k] = *campi[k];
    }
    return fini;
}

Estremo EstremoDegliAngoli(const std::array<ValoreAngolo, NumeroAngoli> &angoli,
                           const std::array<bool, NumeroIngressiScatola> &varia,
                           const std::array<Verso, NumeroIngressiScatola> &versi) {
    const int maschera = BitDegliIngressi(varia);
    Estremo e;
    e.minimo = e.massimo = angoli[0].valore;
    e.ordineMostrato = true;
    // Per input, whether every edge rose beyond the errors, fell beyond them, stayed within.
    std::array<bool, NumeroIngressiScatola> sale, scende, fermo;
    sale.fill(true);
    scende.fill(true);
    fermo.fill(true);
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

std::array<Verso, NumeroIngressiScatola>
VersiAttesi(FiguraScatola f, const Sezione &sezione,
            const std::array<double, NumeroIngressiScatola> &bassi,
            const std::array<double, NumeroIngressiScatola> &alti) {
    const auto minima = [&](int i) {
        const auto k = static_cast<std::size_t>(i);
        return std::min(bassi[k], alti[k]);
    };
    const auto massima = [&](int i) {
        const auto k = static_cast<std::size_t>(i);
        return std::max(bassi[k], alti[k]);
    };
    const bool maschera =
        sezione.geometria == Geometria::Microstriscia && massima(ScatolaMascheraH) > 0;
    // More dielectric in place of air. A higher mask er acts wherever the mask has thickness; a
    // thicker mask wherever it is more than air, and not at all where it is air everywhere.
    // Where the box reaches the end at which the input stops acting, Uno, which the edges at
    // the still end do not show.
    const Verso dielettrico = !maschera                      ? Verso::Fermo
                              : minima(ScatolaMascheraH) > 0 ? Verso::Scende
                                                             : Verso::Uno;
    const Verso spessoreMaschera = !maschera                         ? Verso::Fermo
                                   : minima(ScatolaMascheraEr) > 1   ? Verso::Scende
                                   : massima(ScatolaMascheraEr) <= 1 ? Verso::Fermo
                                                                     : Verso::Uno;
    // With one dielectric everywhere, C is er times C0 whatever the copper: eps_eff is er.
    const bool omogenea =
        sezione.geometria == Geometria::Stripline ||
        (massima(ScatolaEr) <= 1 && (!maschera || massima(ScatolaMascheraEr) <= 1));
    // The etch factor moves nothing without copper thickness; with it, a higher one widens the
    // strip's top.
    const Verso incisione = massima(ScatolaT) <= 0 ? Verso::Fermo
                            : minima(ScatolaT) > 0 ? Verso::Scende
                                                   : Verso::Uno;
    // A thicker strip of upright sides is more copper; an etched one narrows at the top.
    const Verso rame = massima(ScatolaIncisione) <= 0 ? Verso::Scende : Verso::Uno;
    std::array<Verso, NumeroIngressiScatola> v{};
    v[ScatolaW] = Verso::Scende;
    v[ScatolaH] = Verso::Sale;
    v[ScatolaEr] = Verso::Scende;
    v[ScatolaT] = rame;
    v[ScatolaS] = f == ScatolaZdiff ? Verso::Sale : Verso::Scende;
    v[ScatolaMascheraH] = spessoreMaschera;
    v[ScatolaMascheraEr] = dielettrico;
    v[ScatolaIncisione] = incisione;
    if (f != ScatolaKv) {
        return v;
    }
    // kv is sqrt(C0 / C): more copper raises both.
    v[ScatolaT] = Verso::Uno;
    v[ScatolaIncisione] = incisione == Verso::Fermo ? Verso::Fermo : Verso::Uno;
    if (omogenea) {
        v[ScatolaW] = v[ScatolaH] = v[ScatolaT] = v[ScatolaIncisione] = Verso::Fermo;
        return v;
    }
    // A higher er than the board's overhead: how w and h share the field between the two
    // dielectrics has no one sign.
    if (maschera && massima(ScatolaMascheraEr) > minima(ScatolaEr)) {
        v[ScatolaW] = v[ScatolaH] = Verso::Uno;
    }
    return v;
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
    for (int f = 0; f < NumeroFigureScatola; ++f) {
        const auto figura = static_cast<FiguraScatola>(f);
        if (e.Applica(figura)) {
            const auto k = static_cast<std::size_t>(f);
            e.figure[k] =
                EstremoDegliAngoli(valori[k], e.varia, VersiAttesi(figura, sezione, bassi, alti));
        }
    }
    return e;
}

EsitoTestiScatola CalcolaScatolaCampo(const TestiSezione &testi,
                                      const std::array<std::string_view, 3> &bassi,
                                      const std::array<std::string_view, 3> &alti,
                                      std::string_view s, const TolleranzeSezione &tolleranze) {
    EsitoTestiScatola esito;
    const auto rifiuta = [&](TipoEsitoTesti tipo, CampoTesto campo) {
        esito.esito.tipo = tipo;
        esito.esito.campo = campo;
        return esito;
    };
    // The section's own inputs, as the texts give them and in the box's order.
    constexpr std::array<CampoTesto, NumeroTolleranzeSezione> campi{
        CampoTesto::T, CampoTesto::S, CampoTesto::Maschera, CampoTesto::ErMaschera,
        CampoTesto::Incisione};
    const std::array<std::string_view, NumeroTolleranzeSezione> nominali{
        testi.t, testi.s, testi.maschera, testi.erMaschera, testi.incisione};
    // Each end of every input as a text: w, h and er as given, the others the section's own
    // or, with a tolerance, its value less and plus the amount.
    std::array<std::string, NumeroIngressiScatola> testiBassi, testiAlti;
    for (std::size_t i = 0; i < 3; ++i) {
        testiBassi[i] = bassi[i];
        testiAlti[i] = alti[i];
    }
    // What the section has, read with w, h and er at their low ends as the corners read them.
    Sezione nominale;
    TestiSezione conBassi = testi;
    conBassi.w = bassi[0];
    conBassi.h = bassi[1];
    conBassi.er = bassi[2];
    if (EsitoTesti letto = LeggiSezione(conBassi, nominale); !letto.Ok()) {
        esito.esito = std::move(letto);
        return esito;
    }
    for (std::size_t k = 0; k < NumeroTolleranzeSezione; ++k) {
        testiBassi[3 + k] = testiAlti[3 + k] = nominali[k];
        if (!tolleranze[k]) {
            continue;
        }
        const bool manca =
            (campi[k] == CampoTesto::S && !nominale.coppia) ||
            ((campi[k] == CampoTesto::Maschera || campi[k] == CampoTesto::ErMaschera) &&
             nominale.maschera <= 0) ||
            (campi[k] == CampoTesto::Incisione && nominale.incisione <= 0);
        if (manca) {
            return rifiuta(TipoEsitoTesti::SenzaIngresso, campi[k]);
        }
        const std::string testo = TestoConPunto(nominali[k]);
        // An empty copper thickness is none; a text the solver reads as a number but that is
        // not a decimal (inf) has no ends.
        const auto valore =
            testo.empty() ? std::optional<Decimale>(Decimale{}) : Decimale::Leggi(testo);
        if (!valore) {
            return rifiuta(TipoEsitoTesti::Numero, campi[k]);
        }
        const Decimale ampiezza = tolleranze[k]->Attorno(*valore);
        const Decimale basso = *valore - ampiezza;
        if (campi[k] == CampoTesto::Incisione && (basso.Negativo() || basso.Zero())) {
            return rifiuta(TipoEsitoTesti::IncisioneAZero, campi[k]);
        }
        testiBassi[3 + k] = basso.Testo();
        testiAlti[3 + k] = (*valore + ampiezza).Testo();
    }
    // The two far corners give every end as the solver reads it.
    const auto leggi = [&](const std::array<std::string, NumeroIngressiScatola> &fini,
                           Sezione &sezione) {
        TestiSezione t = testi;
        t.w = fini[0];
        t.h = fini[1];
        t.er = fini[2];
        t.t = fini[3];
        t.s = fini[4];
        t.maschera = fini[5];
        t.erMaschera = fini[6];
        t.incisione = fini[7];
        return LeggiSezione(t, sezione);
    };
    Sezione bassa, alta;
    for (auto [fini, sezione] : {std::pair{&testiBassi, &bassa}, std::pair{&testiAlti, &alta}}) {
        if (EsitoTesti letto = leggi(*fini, *sezione); !letto.Ok()) {
            esito.esito = std::move(letto);
            return esito;
        }
    }
    const EstremiScatola e = RisolviScatola(bassa, FiniDi(bassa), FiniDi(alta));
    if (e.esito != EsitoCampo::Ok) {
        // The corner, as its texts were given: the section's own inputs only where they vary.
        esito.esito.tipo = TipoEsitoTesti::Angolo;
        esito.esito.risolutore = e.esito;
        for (int i = 0; i < NumeroIngressiScatola; ++i) {
            const auto k = static_cast<std::size_t>(i);
            if (i < ScatolaT || e.varia[k]) {
                esito.esito.angolo[k] =
                    (e.angoloRifiutato & (1 << i)) != 0 ? testiAlti[k] : testiBassi[k];
            }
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
