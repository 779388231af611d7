#include "curva.hpp"

#include "calcolo.hpp"
#include "decimale.hpp"
#include "formato.hpp"
#include "ingressi.hpp"
#include "lettura.hpp"
#include "tolleranze.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <utility>

namespace morvessa {

namespace {

std::string ConSeparatore(std::string testo, std::string_view separatore) {
    if (separatore == ".") {
        return testo;
    }
    const auto punto = testo.find('.');
    if (punto != std::string::npos) {
        testo.replace(punto, 1, separatore);
    }
    return testo;
}

// The window's Zc with the moved field at x, written with 17 significant digits, which read
// back as x itself.
class Valutatore {
public:
    Valutatore(std::array<std::string, 3> testi, std::size_t k) : testi_(std::move(testi)), k_(k) {}

    std::optional<double> Zc(double x) {
        char cifre[720];
        // 17 significant digits: the decimals below x's first digit, and 16 more.
        int decimali = 16;
        for (double m = std::fabs(x); m >= 10 && decimali > 0; m /= 10) {
            --decimali;
        }
        for (double m = std::fabs(x); m > 0 && m < 1 && decimali < 340; m *= 10) {
            ++decimali;
        }
        const auto fine =
            std::to_chars(cifre, cifre + sizeof cifre, x, std::chars_format::fixed, decimali);
        testi_[k_].assign(cifre, fine.ptr);
        const auto linea = CalcolaValori(testi_[0], testi_[1], testi_[2]);
        if (linea.esito != Esito::Ok) {
            return std::nullopt;
        }
        return linea.Valori.Zc;
    }

private:
    std::array<std::string, 3> testi_;
    std::size_t k_;
};

// Where a test of Zc changes between a (where it holds as `vale` says) and b (where it does
// not): halved until the two ends are neighbouring doubles. Returns the end where `vale` holds,
// with its Zc; a value the window refuses counts as the test failing.
template <typename Prova>
std::pair<double, double> Confine(Valutatore &zc, double a, double zcA, double b, Prova prova) {
    for (int giro = 0; giro < 2100; ++giro) {
        const double m = a + (b - a) / 2;
        if (m == a || m == b) {
            break;
        }
        const auto z = zc.Zc(m);
        if (z && prova(*z)) {
            a = m;
            zcA = *z;
        } else {
            b = m;
        }
    }
    return {a, zcA};
}

// The decimals that write x to a thousandth of the span drawn, or finer.
int Decimali(double ampiezza) {
    double passo = std::fabs(ampiezza) / 1000;
    if (!(passo > 0) || !std::isfinite(passo)) {
        return 3;
    }
    int decimali = 0;
    for (; passo < 1 && decimali < 17; passo *= 10) {
        ++decimali;
    }
    return decimali;
}

// x written with that many decimals, rounded towards the run's inside (up where the run goes on
// towards higher x), so that the value written is still in the band.
std::string TestoEstremo(double x, int decimali, bool su, std::string_view separatore) {
    double scala = 1;
    for (int i = 0; i < decimali; ++i) {
        scala *= 10;
    }
    const double scalato = x * scala;
    const double arrotondato = su ? std::ceil(scalato) : std::floor(scalato);
    // Beyond 2^53 the product has no decimals left to round.
    const double valore = std::fabs(scalato) < 0x1p53 ? arrotondato / scala : x;
    char cifre[400];
    const auto fine =
        std::to_chars(cifre, cifre + sizeof cifre, valore, std::chars_format::fixed, decimali);
    return ConSeparatore(std::string(cifre, fine.ptr), separatore);
}

// The runs inside the band along the points, in their order, each end found on the curve.
std::vector<TrattoDentro> Tratti(const EsitoCurva &curva, Valutatore &zc,
                                 std::string_view separatore) {
    const auto &punti = curva.punti;
    const double bassa = curva.bandaBassa, alta = curva.bandaAlta;
    const auto dentro = [&](double z) { return z >= bassa && z <= alta; };
    std::vector<TrattoDentro> tratti;
    bool aperto = false;
    const auto apri = [&](double x, double z, FineTratto fine, int primo) {
        TrattoDentro t;
        t.x[0] = x;
        t.zc[0] = z;
        t.fine[0] = fine;
        t.primo = primo;
        tratti.push_back(t);
        aperto = true;
    };
    const auto chiudi = [&](double x, double z, FineTratto fine, int ultimo) {
        auto &t = tratti.back();
        t.x[1] = x;
        t.zc[1] = z;
        t.fine[1] = fine;
        t.ultimo = ultimo;
        aperto = false;
    };
    const int n = static_cast<int>(punti.size());
    for (int i = 0; i < n; ++i) {
        const auto &p = punti[static_cast<std::size_t>(i)];
        if (!p.valido) {
            continue;
        }
        const bool primoValido = i == 0 || !punti[static_cast<std::size_t>(i - 1)].valido;
        if (primoValido && p.dentro) {
            if (i == 0) {
                apri(p.x, p.zc, FineTratto::Grafico, i);
            } else {
                // Back towards the point the window refuses, to where it starts to calculate.
                const auto [x, z] =
                    Confine(zc, p.x, p.zc, punti[static_cast<std::size_t>(i - 1)].x, dentro);
                apri(x, z, FineTratto::Interruzione, i);
            }
        }
        if (i + 1 == n) {
            if (aperto) {
                chiudi(p.x, p.zc, FineTratto::Grafico, i);
            }
            break;
        }
        const auto &q = punti[static_cast<std::size_t>(i + 1)];
        if (!q.valido) {
            if (aperto) {
                const auto [x, z] = Confine(zc, p.x, p.zc, q.x, dentro);
                chiudi(x, z, FineTratto::Interruzione, i);
            }
            continue;
        }
        // Each edge crossed between the two points, the nearer to p first; each crossing
        // goes in or out of the band.
        std::array<std::pair<double, double>, 2> incroci{};
        std::size_t quanti = 0;
        for (const bool bordoBasso : {true, false}) {
            const auto prova = bordoBasso ? +[](double z, double b) { return z >= b; }
                                          : +[](double z, double a) { return z <= a; };
            const double bordo = bordoBasso ? bassa : alta;
            if (prova(p.zc, bordo) == prova(q.zc, bordo)) {
                continue;
            }
            // Found from the side where the band's test holds, so that the end is inside.
            const bool daP = prova(p.zc, bordo);
            const auto vale = [prova, bordo](double z) { return prova(z, bordo); };
            incroci[quanti++] =
                daP ? Confine(zc, p.x, p.zc, q.x, vale) : Confine(zc, q.x, q.zc, p.x, vale);
        }
        if (quanti == 2 && std::fabs(incroci[1].first - p.x) < std::fabs(incroci[0].first - p.x)) {
            std::swap(incroci[0], incroci[1]);
        }
        for (std::size_t j = 0; j < quanti; ++j) {
            const auto [x, z] = incroci[j];
            if (aperto) {
                chiudi(x, z, FineTratto::Incrocio, i);
            } else {
                apri(x, z, FineTratto::Incrocio, i + 1);
            }
        }
    }
    const int decimali = Decimali(punti.back().x - punti.front().x);
    const bool crescente = punti.back().x > punti.front().x;
    for (auto &t : tratti) {
        t.testoX[0] = TestoEstremo(t.x[0], decimali, crescente, separatore);
        t.testoX[1] = TestoEstremo(t.x[1], decimali, !crescente, separatore);
    }
    return tratti;
}

} // namespace

EsitoCurva CalcolaCurva(std::string_view w, std::string_view h, std::string_view er,
                        Parametro parametro, int passi, std::string_view zcObiettivo,
                        std::string_view tolleranzaZc, std::string_view separatoreDecimale) {
    EsitoCurva curva;
    if (const auto nominale = CalcolaValori(w, h, er); nominale.esito != Esito::Ok) {
        curva.esito = nominale.esito;
        return curva;
    }
    if (const Esito esito = ControllaIngresso(RuoloCampo::Impedenza, zcObiettivo);
        esito != Esito::Ok) {
        curva.esito = esito;
        return curva;
    }
    const Decimale obiettivo = Decimale::DaCampo(zcObiettivo);
    const auto ampiezza = LeggiTolleranza(tolleranzaZc, obiettivo);
    if (!ampiezza) {
        curva.esito = Esito::TolleranzaZc;
        return curva;
    }
    const Decimale bassa = obiettivo - *ampiezza;
    const Decimale alta = obiettivo + *ampiezza;
    curva.bandaBassa = LeggiNumero(bassa.Testo());
    curva.bandaAlta = LeggiNumero(alta.Testo());
    if (std::isinf(curva.bandaAlta) || std::isinf(curva.bandaBassa)) {
        curva.esito = Esito::ZcTroppoGrande;
        return curva;
    }
    // No line has a Zc of 0 or below: such a band would mean nothing below its target.
    if (!(curva.bandaBassa > 0)) {
        curva.esito = Esito::TolleranzaZcIntera;
        return curva;
    }
    curva.testoBandaBassa = FormattaNumero(curva.bandaBassa, SchemaZc, separatoreDecimale);
    curva.testoBandaAlta = FormattaNumero(curva.bandaAlta, SchemaZc, separatoreDecimale);

    // From half the value to twice it: each step 3/2 of the value over the steps, exact in
    // decimal for the counts a chart uses (30, 100, 1000 ...).
    passi = std::clamp(passi, 19, 100000);
    std::array<std::string, 3> testi{std::string(w), std::string(h), std::string(er)};
    const auto k = static_cast<std::size_t>(parametro);
    const Decimale centro = Decimale::DaCampo(testi[k]);
    const Decimale passo =
        (centro * Decimale::DaCampo("3")).DivisoIntero(2 * static_cast<unsigned>(passi));
    Decimale x = centro.DivisoIntero(2);
    curva.punti.reserve(static_cast<std::size_t>(passi) + 1);
    for (int i = 0; i <= passi; ++i, x = x + passo) {
        testi[k] = x.Testo();
        PuntoCurva punto;
        punto.x = LeggiNumero(testi[k]);
        punto.testoX = ConSeparatore(testi[k], separatoreDecimale);
        const auto linea = CalcolaValori(testi[0], testi[1], testi[2]);
        punto.valido = linea.esito == Esito::Ok;
        if (punto.valido) {
            punto.zc = linea.Valori.Zc;
            punto.testoZc = FormattaNumero(punto.zc, SchemaZc, separatoreDecimale);
            punto.dentro = punto.zc >= curva.bandaBassa && punto.zc <= curva.bandaAlta;
        }
        if (punto.dentro) {
            curva.ultimoDentro = i;
            if (curva.primoDentro < 0) {
                curva.primoDentro = i;
            }
        }
        curva.punti.push_back(std::move(punto));
    }
    Valutatore zc(std::array<std::string, 3>{std::string(w), std::string(h), std::string(er)}, k);
    curva.tratti = Tratti(curva, zc, separatoreDecimale);
    return curva;
}

} // namespace morvessa
