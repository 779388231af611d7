// The command line's readers on any bytes. A CSV line that splits is its fields' own bytes
// joined by the delimiter, and each quoted field's text is its inside with "" made one quote.
// A JSON line is read as an object exactly when nlohmann's own parser takes it as one, with
// the same keys and values.
#include "csv.hpp"
#include "oggetto.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

void Verifica(bool condizione) {
    if (!condizione) {
        std::abort();
    }
}

void ProvaCsv(std::string_view riga, char delimitatore) {
    std::vector<morvessa::riga::Campo> campi;
    if (morvessa::riga::DividiCampi(riga, delimitatore, campi) !=
        morvessa::riga::ErroreDivisione::Nessuno) {
        return;
    }
    std::string unite;
    for (std::size_t i = 0; i < campi.size(); ++i) {
        if (i > 0) {
            unite += delimitatore;
        }
        unite += campi[i].grezzo;
        const auto grezzo = campi[i].grezzo;
        if (grezzo.starts_with('"')) {
            std::string atteso;
            for (std::size_t j = 1; j + 1 < grezzo.size(); ++j) {
                atteso += grezzo[j];
                j += grezzo[j] == '"' ? 1 : 0;
            }
            Verifica(campi[i].Testo() == atteso);
        } else {
            Verifica(campi[i].Testo() == grezzo);
        }
    }
    Verifica(unite == riga);
}

void ProvaJson(std::string_view riga) {
    std::vector<morvessa::riga::Voce> voci;
    const bool oggetto = morvessa::riga::LeggiOggetto(riga, voci);
    const auto albero = nlohmann::json::parse(riga, nullptr, false);
    Verifica(oggetto == (!albero.is_discarded() && albero.is_object()));
    if (!oggetto || voci.size() != albero.size()) {
        return; // a key given twice: the tree keeps one
    }
    for (const auto &voce : voci) {
        const auto &valore = albero.at(voce.nome);
        using Tipo = morvessa::riga::Voce::Tipo;
        if (voce.tipo == Tipo::Testo) {
            Verifica(valore.is_string() && valore.get<std::string>() == voce.valore);
        } else {
            Verifica(nlohmann::json::parse(voce.valore) == valore);
            Verifica((voce.tipo == Tipo::Numero) == valore.is_number());
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *dati, std::size_t quanti) {
    const std::string_view tutto(reinterpret_cast<const char *>(dati), quanti);
    const std::string_view riga = tutto.substr(0, tutto.find('\n'));
    ProvaCsv(riga, ',');
    ProvaCsv(riga, ';');
    ProvaJson(riga);
    return 0;
}
