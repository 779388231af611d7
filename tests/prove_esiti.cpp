#include "calcolo.hpp"
#include "esiti.hpp"
#include "sintesi.hpp"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace {

using morvessa::Esito;

// The table's sentences, byte for byte, as the window and the page must show them.
TEST(Esiti, LeFrasiDellaFinestra) {
    struct Caso {
        Esito esito;
        std::string_view frase;
    };
    const Caso casi[] = {
        {Esito::WVuoto, "Hai dimenticato di scrivere la larghezza della stripline in mm!"},
        {Esito::WCarattere,
         "Errore di inserimento dati per la larghezza della stripline w. Puoi scrivere soltanto "
         "numeri razionali con il punto come separatore decimale, anche in forma esponenziale. "
         "Ad es: 1.23 , 1E-5 , 5E3"},
        {Esito::HVuoto, "Hai dimenticato di scrivere lo spessore della vetronite in mm!"},
        {Esito::HCarattere,
         "Errore di inserimento dati per lo spessore della vetronite h. Puoi scrivere soltanto "
         "numeri razionali con il punto come separatore decimale, anche in forma esponenziale. "
         "Ad es: 1.23 , 1E-5 , 5E3"},
        {Esito::ErVuoto,
         "Hai dimenticato di scrivere la costante dielettrica relativa della vetronite!"},
        {Esito::ErCarattere,
         "Errore di inserimento dati per la costante dielettrica relativa della vetronite. Puoi "
         "scrivere soltanto numeri razionali con il punto come separatore decimale, anche in "
         "forma esponenziale. Ad es: 1.23 , 1E-5 , 5E3"},
        {Esito::FuoriIntervallo, "Sono permessi solo valori di w/h >= 0.1 e w/h <= 10"},
        {Esito::Ok, ""},
    };
    for (const auto &caso : casi) {
        EXPECT_EQ(morvessa::Frase(caso.esito), caso.frase);
    }
}

// Every outcome but Ok has a sentence and its own code, lower-case letters and '_' only.
TEST(Esiti, CodiciStabiliEDiversi) {
    std::set<std::string_view> codici;
    for (int i = 1; i < morvessa::NumeroEsiti; ++i) {
        const auto esito = static_cast<Esito>(i);
        const auto codice = morvessa::Codice(esito);
        EXPECT_FALSE(morvessa::Frase(esito).empty()) << codice;
        EXPECT_FALSE(codice.empty());
        EXPECT_EQ(codice.find_first_not_of("abcdefghijklmnopqrstuvwxyz_"), std::string_view::npos)
            << codice;
        EXPECT_TRUE(codici.insert(codice).second) << codice;
    }
    EXPECT_EQ(morvessa::Codice(Esito::Ok), "");
    EXPECT_EQ(morvessa::Codice(Esito::FuoriIntervallo), "rapporto_fuori");
    EXPECT_EQ(morvessa::Codice(Esito::EpsEffNonPositiva), "eps_eff_non_positiva");
    // The field solver's outcomes: each its own sentence and a code no other outcome has.
    using morvessa::campo::EsitoCampo;
    for (int i = 1; i <= static_cast<int>(EsitoCampo::NonConvergente); ++i) {
        const auto esito = static_cast<EsitoCampo>(i);
        const auto codice = morvessa::Codice(esito);
        EXPECT_FALSE(morvessa::Frase(esito).empty()) << codice;
        EXPECT_TRUE(codice.starts_with("campo_")) << codice;
        EXPECT_TRUE(codici.insert(codice).second) << codice;
    }
    EXPECT_EQ(morvessa::Frase(EsitoCampo::Ok), "");
}

// The worded outcome is the one the calculation returned.
TEST(Esiti, IlMessaggioEDellEsito) {
    for (const auto &[campi, esito] :
         {std::pair{std::array<const char *, 3>{"", "1", "1"}, Esito::WVuoto},
          std::pair{std::array<const char *, 3>{"5", "0", "1"}, Esito::HZero},
          std::pair{std::array<const char *, 3>{"5", "1.4", "-0.5"}, Esito::EpsEffNonPositiva}}) {
        const auto calcolo = morvessa::CalcolaZcKv(campi[0], campi[1], campi[2]);
        EXPECT_EQ(calcolo.esito, esito);
        EXPECT_EQ(calcolo.Messaggio, morvessa::Frase(esito));
    }
    const auto sintesi = morvessa::CalcolaLarghezza("500", "1.6", "4.5");
    EXPECT_EQ(sintesi.esito, Esito::ZcFuoriPortata);
    EXPECT_EQ(sintesi.Messaggio, morvessa::FraseCompleta(Esito::ZcFuoriPortata, 14.05, 152.02));
}

} // namespace
