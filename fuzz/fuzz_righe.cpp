// The command line's readers and its whole run on any bytes. A CSV line that splits is its
// fields' own bytes joined by the delimiter, and each quoted field's text is its inside with ""
// made one quote. A JSON line is read as an object exactly when nlohmann's own parser takes it
// as one, with the same keys and values (but for numbers beyond double's range, which nlohmann
// refuses). The whole input, run as --csv and as --json: one row out for each record in, the
// output well-formed UTF-8 (in JSON each line an object, each key once), and read back in it
// gives, the second time, its own bytes.
#include "colonne.hpp"
#include "csv.hpp"
#include "oggetto.hpp"
#include "righe.hpp"

#include <nlohmann/json.hpp>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

using morvessa::riga::Formato;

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
    const auto esito = morvessa::riga::LeggiOggetto(riga, voci);
    if (esito == morvessa::riga::EsitoOggetto::TroppeChiavi) {
        return;
    }
    const bool oggetto = esito == morvessa::riga::EsitoOggetto::Oggetto;
    nlohmann::json albero;
    try {
        albero = nlohmann::json::parse(riga);
    } catch (const nlohmann::json::out_of_range &) {
        return; // a number beyond double's range: taken here, refused there
    } catch (const nlohmann::json::exception &) {
        albero = nlohmann::json(nlohmann::json::value_t::discarded);
    }
    // nlohmann ends its input at a NUL; such a line is never an object here.
    const bool nullo = riga.find('\0') != std::string_view::npos;
    Verifica(oggetto == (!nullo && !albero.is_discarded() && albero.is_object()));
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

// The records of the input, counted on their own: a line, or the lines that a quoted field's
// line breaks join. A line that starts with '{' is one record.
std::size_t Record(std::string_view tutto) {
    if (tutto.starts_with("\xEF\xBB\xBF")) {
        tutto.remove_prefix(3);
    }
    const std::string_view prima = tutto.substr(0, tutto.find_first_of("\r\n"));
    const char delimitatore =
        !prima.starts_with('{') && morvessa::riga::HaFuoriVirgolette(prima, ';') ? ';' : ',';
    enum class Stato { Inizio, Campo, Virgolette, ForseChiusa, Dopo };
    std::size_t record = 0;
    std::size_t i = 0;
    while (i < tutto.size()) {
        ++record;
        const bool oggetto = tutto[i] == '{';
        Stato stato = Stato::Inizio;
        for (; i < tutto.size(); ++i) {
            const char c = tutto[i];
            const bool fine = c == '\n' || c == '\r';
            if (fine && (oggetto || stato != Stato::Virgolette)) {
                break;
            }
            switch (stato) {
            case Stato::Inizio:
                stato = c == '"' ? Stato::Virgolette
                                 : (c == delimitatore ? Stato::Inizio : Stato::Campo);
                break;
            case Stato::Campo:
            case Stato::Dopo:
                stato = c == delimitatore ? Stato::Inizio : stato;
                break;
            case Stato::Virgolette:
                stato = c == '"' ? Stato::ForseChiusa : Stato::Virgolette;
                break;
            case Stato::ForseChiusa:
                stato = c == '"' ? Stato::Virgolette
                                 : (c == delimitatore ? Stato::Inizio : Stato::Dopo);
                break;
            }
        }
        // The line end: CRLF is one.
        if (i < tutto.size() && tutto[i] == '\r' && i + 1 < tutto.size() && tutto[i + 1] == '\n') {
            ++i;
        }
        ++i;
    }
    return record;
}

// A descriptor holding these bytes, read from the start.
int Memoria(std::string_view byte) {
    const int fd = memfd_create("righe", 0);
    Verifica(fd >= 0);
    Verifica(write(fd, byte.data(), byte.size()) == static_cast<ssize_t>(byte.size()));
    Verifica(lseek(fd, 0, SEEK_SET) == 0);
    return fd;
}

struct Esito {
    int stato;
    std::string uscita;
};

Esito Esegui(Formato formato, const morvessa::riga::Modo &modo, std::string_view ingresso) {
    const int dentro = Memoria(ingresso);
    const int fuori = Memoria({});
    Esito esito{morvessa::riga::Righe(formato, modo, dentro, fuori), {}};
    const off_t lunghezza = lseek(fuori, 0, SEEK_END);
    esito.uscita.resize(static_cast<std::size_t>(lunghezza));
    Verifica(pread(fuori, esito.uscita.data(), esito.uscita.size(), 0) == lunghezza);
    close(dentro);
    close(fuori);
    return esito;
}

std::size_t Righe(std::string_view testo) {
    return static_cast<std::size_t>(std::count(testo.begin(), testo.end(), '\n'));
}

void ProvaFlusso(std::string_view tutto, const morvessa::riga::Modo &modo) {
    const Esito csv = Esegui(Formato::Csv, modo, tutto);
    const Esito json = Esegui(Formato::Json, modo, tutto);
    Verifica(csv.stato == json.stato || csv.stato == 2 || json.stato == 2);
    for (const Esito *esito : {&csv, &json}) {
        Verifica(esito->stato >= 0 && esito->stato <= 2);
        Verifica(esito->stato != 2 || esito->uscita.empty());
        Verifica(morvessa::riga::Utf8Valido(esito->uscita));
    }
    if (json.stato == 2) {
        return; // a header that is a usage error: nothing is written
    }
    // One row out for each record in, but for a header.
    const std::size_t record = Record(tutto);
    const std::size_t righe = Righe(json.uscita);
    const bool primaOggetto = tutto.starts_with('{') || tutto.starts_with("\xEF\xBB\xBF{");
    Verifica(righe == record || (!primaOggetto && righe + 1 == record));
    // Each JSON line an object whose keys stand once.
    std::vector<morvessa::riga::Voce> voci;
    std::string_view resto = json.uscita;
    while (!resto.empty()) {
        const auto fine = resto.find('\n');
        Verifica(morvessa::riga::LeggiOggetto(resto.substr(0, fine), voci) ==
                 morvessa::riga::EsitoOggetto::Oggetto);
        std::set<std::string> chiavi;
        for (const auto &voce : voci) {
            Verifica(chiavi.insert(voce.nome).second);
        }
        resto.remove_prefix(fine + 1);
    }
    if (csv.stato == 2) {
        return;
    }
    Verifica(Record(csv.uscita) == righe + 1); // and the header
    // Read back: the second time gives its own bytes.
    for (const auto &[formato, uscita] :
         {std::pair{Formato::Csv, csv.uscita}, std::pair{Formato::Json, json.uscita}}) {
        const Esito b = Esegui(formato, modo, uscita);
        Verifica(b.stato != 2);
        const Esito c = Esegui(formato, modo, b.uscita);
        Verifica(c.uscita == b.uscita);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *dati, std::size_t quanti) {
    const std::string_view tutto(reinterpret_cast<const char *>(dati), quanti);
    const std::string_view riga = tutto.substr(0, tutto.find('\n'));
    ProvaCsv(riga, ',');
    ProvaCsv(riga, ';');
    ProvaJson(riga);
    morvessa::riga::Modo modo;
    ProvaFlusso(tutto, modo);
    modo.verso = morvessa::riga::Verso::Inverso;
    ProvaFlusso(tutto, modo);
    return 0;
}
