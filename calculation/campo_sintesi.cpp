#include "campo_sintesi.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace morvessa::campo {

namespace {

// What the target is held to: one strip's Zc, or a pair's Zdiff.
double Impedenza(const Sezione &sezione, const Risultato &r) {
    return sezione.coppia ? r.Zdiff : r.singolo.Zc;
}

Sezione ConLarghezza(Sezione sezione, std::int64_t millesimi) {
    sezione.w = static_cast<double>(millesimi) / 1000;
    return sezione;
}

Sezione ConDistanza(Sezione sezione, std::int64_t millesimi) {
    sezione.coppia = true;
    sezione.s = static_cast<double>(millesimi) / 1000;
    return sezione;
}

// What both searches share: the ends' impedances, the target's place between them, and the
// halving down to two neighbours, written into the caller's result (the point's field text
// into its member testo). On the grid from basso to alto (both accepted by the solver), with
// the impedance falling along it (cala) or rising: the point whose impedance is nearest the
// target; on a tie, the larger. A target outside what the ends reach is fuoriPortata, with the
// ends' impedances as the range.
template <typename Esito>
Esito Bisezione(Esito esito, std::string Esito::*testo, double obiettivo, const Sezione &sezione,
                Sezione (*con)(Sezione, std::int64_t), std::int64_t basso, std::int64_t alto,
                bool cala, const Opzioni &opzioni) {
    const auto risolvi = [&](std::int64_t millesimi, double &z) {
        const Risultato r = Risolvi(con(sezione, millesimi), opzioni);
        ++esito.Risoluzioni;
        z = Impedenza(con(sezione, millesimi), r);
        return r.esito;
    };
    double zBasso = 0, zAlto = 0;
    if (esito.esito = risolvi(basso, zBasso); esito.esito != EsitoCampo::Ok) {
        return esito;
    }
    if (esito.esito = risolvi(alto, zAlto); esito.esito != EsitoCampo::Ok) {
        return esito;
    }
    // Falling along the grid, the lowest impedance is at its top end.
    esito.minima = cala ? zAlto : zBasso;
    esito.massima = cala ? zBasso : zAlto;
    if (!(obiettivo >= std::min(zBasso, zAlto) && obiettivo <= std::max(zBasso, zAlto))) {
        esito.fuoriPortata = true;
        return esito;
    }
    // Z(basso) and Z(alto) on either side of the target: halve until the two are neighbours.
    while (alto - basso > 1) {
        const std::int64_t mezzo = basso + (alto - basso) / 2;
        double z = 0;
        if (esito.esito = risolvi(mezzo, z); esito.esito != EsitoCampo::Ok) {
            return esito;
        }
        if (cala ? z >= obiettivo : z <= obiettivo) {
            basso = mezzo;
            zBasso = z;
        } else {
            alto = mezzo;
            zAlto = z;
        }
    }
    esito.millesimi = std::abs(zBasso - obiettivo) < std::abs(zAlto - obiettivo) ? basso : alto;
    esito.*testo = TestoMillesimi(esito.millesimi);
    return esito;
}

} // namespace

std::string TestoMillesimi(std::int64_t millesimi) {
    char cifre[32];
    auto fine = std::to_chars(cifre, cifre + sizeof cifre, millesimi / 1000).ptr;
    std::string testo(cifre, fine);
    const auto resto = millesimi % 1000;
    testo += '.';
    testo += static_cast<char>('0' + resto / 100);
    testo += static_cast<char>('0' + resto / 10 % 10);
    testo += static_cast<char>('0' + resto % 10);
    return testo;
}

LarghezzaCampo TrovaLarghezzaCampo(double obiettivo, const Sezione &sezione, const Griglia &griglia,
                                   const Opzioni &opzioni) {
    LarghezzaCampo esito;
    // The widest grid width the solver takes: w / h at most 100.
    auto alto = static_cast<std::int64_t>(std::floor(RapportoMassimo * sezione.h * 1000));
    if (!std::isfinite(sezione.h) || !(sezione.h > 0) || alto < 1 ||
        alto > (std::int64_t{1} << 50)) {
        esito.esito = Controlla(ConLarghezza(sezione, 1));
        if (esito.esito == EsitoCampo::Ok) {
            esito.esito = EsitoCampo::RapportoFuori;
        }
        return esito;
    }
    while (alto > 1 && Controlla(ConLarghezza(sezione, alto)) == EsitoCampo::RapportoFuori) {
        --alto; // the product above may round past the limit
    }
    alto = std::min(alto, griglia.massimo);
    if (esito.esito = Controlla(ConLarghezza(sezione, alto)); esito.esito != EsitoCampo::Ok) {
        return esito;
    }
    // The narrowest it takes: every lower limit (w / h, t <= w, the etch's top width) is one
    // on w alone, so the first accepted width is found by halving too.
    std::int64_t basso = 1;
    if (Controlla(ConLarghezza(sezione, basso)) != EsitoCampo::Ok) {
        std::int64_t rifiutato = basso, accettato = alto;
        while (accettato - rifiutato > 1) {
            const std::int64_t mezzo = rifiutato + (accettato - rifiutato) / 2;
            (Controlla(ConLarghezza(sezione, mezzo)) == EsitoCampo::Ok ? accettato : rifiutato) =
                mezzo;
        }
        basso = accettato;
    }
    basso = std::max(basso, griglia.minimo);
    if (basso > alto) {
        esito.esito = EsitoCampo::RapportoFuori;
        return esito;
    }
    // Zc falls as w grows; on a tie, the wider strip.
    return Bisezione(esito, &LarghezzaCampo::TestoW, obiettivo, sezione, ConLarghezza, basso, alto,
                     true, opzioni);
}

DistanzaCampo TrovaDistanzaCampo(double obiettivo, const Sezione &sezione, const Griglia &griglia,
                                 const Opzioni &opzioni) {
    DistanzaCampo esito;
    // The widest grid gap searched, and the narrowest the solver takes: s / h at least 0.001,
    // that is at least h thousandths of a mm.
    const double rapporto = sezione.geometria == Geometria::Stripline
                                ? DistanzaMassimaStripline
                                : DistanzaMassimaMicrostriscia;
    auto alto = static_cast<std::int64_t>(std::floor(rapporto * sezione.h * 1000));
    if (!std::isfinite(sezione.h) || !(sezione.h > 0) || alto < 1 ||
        alto > (std::int64_t{1} << 50)) {
        esito.esito = Controlla(ConDistanza(sezione, 1));
        if (esito.esito == EsitoCampo::Ok) {
            esito.esito = EsitoCampo::DistanzaFuori;
        }
        return esito;
    }
    auto basso = std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(sezione.h)));
    // The product and the quotient may round either way across the limit.
    while (basso < alto && Controlla(ConDistanza(sezione, basso)) == EsitoCampo::DistanzaFuori) {
        ++basso;
    }
    while (basso > 1 && Controlla(ConDistanza(sezione, basso - 1)) == EsitoCampo::Ok) {
        --basso;
    }
    // Every other input is checked at the narrowest gap: its refusal is the search's.
    if (esito.esito = Controlla(ConDistanza(sezione, basso)); esito.esito != EsitoCampo::Ok) {
        return esito;
    }
    basso = std::max(basso, griglia.minimo);
    alto = std::min(alto, griglia.massimo);
    if (basso > alto) {
        esito.esito = EsitoCampo::DistanzaFuori;
        return esito;
    }
    // Zdiff rises as s grows; on a tie, the wider gap.
    return Bisezione(esito, &DistanzaCampo::TestoS, obiettivo, sezione, ConDistanza, basso, alto,
                     false, opzioni);
}

} // namespace morvessa::campo
