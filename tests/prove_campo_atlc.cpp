// The field solver against Debian's atlc, run at several grid sizes and extrapolated by
// tools/riferimento_atlc.py into tests/campo/riferimento_atlc.csv: thickness, etch, mask and
// pairs, where nothing is known exactly. Each row must agree within its stated uncertainty
// plus the solver's own estimate.
#include "campo.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using morvessa::campo::EsitoCampo;
using morvessa::campo::Geometria;
using morvessa::campo::Sezione;

// The names stand in the order Leggi indexes them, c[0] to c[14], so moving a column means
// changing both. The last, griglie, counts towards the fifteen but is not read.
constexpr std::string_view Intestazione =
    "caso,geometria,w_mm,h_mm,er,t_mm,s_mm,maschera_mm,maschera_er,incisione,modo,zc_ohm,"
    "eps_eff,incertezza_pct,griglie";

// Splits at each comma, with no quoting, so a field cannot itself contain one.
std::vector<std::string> Campi(const std::string &riga) {
    std::vector<std::string> campi;
    std::string campo;
    std::istringstream flusso(riga);
    while (std::getline(flusso, campo, ',')) {
        campi.push_back(campo);
    }
    // getline yields nothing after a final comma: "a,b," would give two fields, and this adds the
    // empty third, so that a row with an empty last column still counts fifteen.
    if (!riga.empty() && riga.back() == ',') {
        campi.emplace_back();
    }
    return campi;
}

// An empty field is the given default; anything else must be a whole number, point decimal.
double Numero(const std::string &testo, double predefinito, bool &valido) {
    if (testo.empty()) {
        return predefinito;
    }
    double valore = 0;
    const auto fine = std::from_chars(testo.data(), testo.data() + testo.size(), valore);
    // valido can only go from true to false, so one flag gathers the outcome of a whole row.
    // "1.6mm" parses as 1.6 but stops at the m, short of the end, and clears it.
    valido = valido && fine.ec == std::errc{} && fine.ptr == testo.data() + testo.size();
    return valore;
}

struct Riga {
    std::string caso;
    Sezione sezione;
    std::string modo;
    double zc = 0, epsEff = 0, incertezza = 0;
};

// Reads the rows in file order, leaving out each malformed one with a failure of its own. The
// checks are EXPECT and ADD_FAILURE because ASSERT needs a function returning void.
std::vector<Riga> Leggi() {
    std::ifstream file(MORVESSA_RIFERIMENTO_ATLC);
    EXPECT_TRUE(file.is_open()) << MORVESSA_RIFERIMENTO_ATLC;
    std::vector<Riga> righe;
    std::string testo;
    bool intestazione = false;
    int numero = 0;
    while (std::getline(file, testo)) {
        ++numero;
        if (testo.empty() || testo.front() == '#') {
            continue;
        }
        if (!intestazione) {
            EXPECT_EQ(testo, Intestazione);
            intestazione = true;
            continue;
        }
        const auto c = Campi(testo);
        if (c.size() != 15) {
            ADD_FAILURE() << "line " << numero << " has " << c.size() << " fields";
            continue;
        }
        Riga r;
        bool valido = c[1] == "microstriscia" || c[1] == "stripline";
        r.caso = c[0];
        r.sezione.geometria = c[1] == "stripline" ? Geometria::Stripline : Geometria::Microstriscia;
        // An empty required field leaves valido as it was and becomes NAN, which fails later, in
        // the solver's outcome or in the comparisons.
        r.sezione.w = Numero(c[2], NAN, valido);
        r.sezione.h = Numero(c[3], NAN, valido);
        r.sezione.er = Numero(c[4], NAN, valido);
        r.sezione.t = Numero(c[5], 0, valido);
        // The text's presence makes the pair, not its value: "0" is still a pair.
        r.sezione.coppia = !c[6].empty();
        r.sezione.s = Numero(c[6], 0, valido);
        r.sezione.maschera = Numero(c[7], 0, valido);
        r.sezione.erMaschera = Numero(c[8], 1, valido);
        r.sezione.incisione = Numero(c[9], 0, valido);
        r.modo = c[10];
        valido = valido &&
                 (r.sezione.coppia ? r.modo == "dispari" || r.modo == "pari" : r.modo == "singolo");
        r.zc = Numero(c[11], NAN, valido);
        r.epsEff = Numero(c[12], NAN, valido);
        // From per cent to a fraction, the unit of the relative differences in the test: 0.5
        // becomes 0.005.
        r.incertezza = Numero(c[13], NAN, valido) / 100;
        if (!valido) {
            ADD_FAILURE() << "line " << numero << " is not a case: " << testo;
            continue;
        }
        righe.push_back(r);
    }
    EXPECT_TRUE(intestazione) << "no header";
    return righe;
}

TEST(CampoAtlc, EntroLIncertezzaDelRiferimento) {
    const auto righe = Leggi();
    ASSERT_FALSE(righe.empty());
    for (const auto &r : righe) {
        SCOPED_TRACE(r.caso + " " + r.modo);
        const auto risultato = morvessa::campo::Risolvi(r.sezione);
        // A refused section ends the whole test here, leaving the later rows unchecked.
        ASSERT_EQ(risultato.esito, EsitoCampo::Ok);
        const auto &modo = r.modo == "dispari" ? risultato.dispari
                           : r.modo == "pari"  ? risultato.pari
                                               : risultato.singolo;
        // With a reference of 50 ohm, an uncertainty of 0.005 and a solver estimate of 0.001, Zc
        // may differ by 0.006, or 0.3 ohm. A NAN on either side fails too.
        EXPECT_LE(std::abs(modo.Zc / r.zc - 1), r.incertezza + modo.ErroreZc)
            << modo.Zc << " vs atlc " << r.zc;
        // eps_eff = C / C0 carries the errors of both, about twice Zc's.
        EXPECT_LE(std::abs(modo.EpsEff / r.epsEff - 1), 2 * r.incertezza + modo.ErroreEpsEff)
            << modo.EpsEff << " vs atlc " << r.epsEff;
    }
}

} // namespace
