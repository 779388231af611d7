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
    const auto risolvi = [&](std::int64_t millesimi, double &z) {
        const Risultato r = Risolvi(ConLarghezza(sezione, millesimi), opzioni);
        z = Impedenza(sezione, r);
        return r.esito;
    };
    double zBasso = 0, zAlto = 0;
    if (esito.esito = risolvi(basso, zBasso); esito.esito != EsitoCampo::Ok) {
        return esito;
    }
    if (esito.esito = risolvi(alto, zAlto); esito.esito != EsitoCampo::Ok) {
        return esito;
    }
    esito.minima = zAlto;
    esito.massima = zBasso;
    if (!(obiettivo <= zBasso && obiettivo >= zAlto)) {
        esito.fuoriPortata = true;
        return esito;
    }
    // Z(basso) >= target >= Z(alto): halve until the two are neighbours, then the nearer.
    while (alto - basso > 1) {
        const std::int64_t mezzo = basso + (alto - basso) / 2;
        double z = 0;
        if (esito.esito = risolvi(mezzo, z); esito.esito != EsitoCampo::Ok) {
            return esito;
        }
        if (z >= obiettivo) {
            basso = mezzo;
            zBasso = z;
        } else {
            alto = mezzo;
            zAlto = z;
        }
    }
    // On a tie, the wider strip.
    esito.millesimi = zBasso - obiettivo < obiettivo - zAlto ? basso : alto;
    esito.TestoW = TestoMillesimi(esito.millesimi);
    return esito;
}

} // namespace morvessa::campo
