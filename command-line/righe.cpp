#include "righe.hpp"

#include "csv.hpp"
#include "decimale.hpp"
#include "figure.hpp"
#include "flussi.hpp"
#include "lettura.hpp"
#include "oggetto.hpp"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace morvessa::riga {

namespace {

constexpr std::string_view Programma = "morvessa-linea: ";

// How the rows are read and written: the columns, the delimiter and the decimal mark. A
// file from a spreadsheet in Italian has ';' between fields and the decimal comma: it is read
// so, and answered so.
class Scrittore {
public:
    Scrittore(Formato formato, Modo modo) : formato_(formato), modo_(std::move(modo)) {}

    Formato formato() const { return formato_; }
    const Modo &modo() const { return modo_; }
    const Disposizione &disposizione() const { return d_; }
    char delimitatore() const { return delimitatore_; }

    void Disponi(Disposizione d) { d_ = std::move(d); }
    void PuntoEVirgola() {
        delimitatore_ = ';';
        separatore_ = ",";
    }

    void Intestazione(Uscita &uscita) const {
        if (formato_ != Formato::Csv) {
            return;
        }
        std::string &testo = uscita.Testo();
        for (std::size_t i = 0; i < d_.colonne.size(); ++i) {
            if (i > 0) {
                testo += delimitatore_;
            }
            AggiungiCampoCsv(testo, d_.colonne[i].grezzo, delimitatore_);
        }
        testo += '\n';
    }

    // A row of fields; `grezzi` says whether each field's bytes may be echoed as they came.
    void RigaDiCampi(Uscita &uscita, const std::vector<Campo> &campi, bool grezzi, bool ripulisci,
                     const Figure &figure) const {
        const auto echeggia = [&](const Campo &campo, bool comeCsv) {
            std::string &testo = uscita.Testo();
            if (ripulisci) {
                const std::string pulito = Utf8Ripulito(grezzi ? campo.grezzo : campo.Testo());
                if (!comeCsv) {
                    AggiungiStringaJson(testo, grezzi ? Utf8Ripulito(campo.Testo()) : pulito);
                } else if (grezzi) {
                    testo += pulito;
                } else {
                    AggiungiCampoCsv(testo, pulito, delimitatore_);
                }
            } else if (!comeCsv) {
                AggiungiStringaJson(testo, campo.Testo());
            } else if (grezzi) {
                uscita.Aggiungi(campo.grezzo);
            } else {
                AggiungiCampoCsv(testo, campo.Testo(), delimitatore_);
            }
        };
        Riga(uscita, figure, [&](std::size_t i, bool comeCsv) {
            if (i < campi.size()) {
                echeggia(campi[i], comeCsv);
            } else if (!comeCsv) {
                uscita.Testo() += "\"\"";
            }
        });
    }

    // A row from a JSON object, with its own columns `propria` (a JSON answer keeps the
    // object's keys in place) and its input texts.
    void RigaDiOggetto(Uscita &uscita, const std::vector<Voce> &voci, const Disposizione &propria,
                       const std::array<std::string_view, 3> &ingressi,
                       const Figure &figure) const {
        const auto valore = [&](const Voce &voce, bool comeCsv) {
            std::string &testo = uscita.Testo();
            if (comeCsv) {
                AggiungiCampoCsv(testo, voce.valore, delimitatore_);
            } else if (voce.tipo == Voce::Tipo::Testo) {
                AggiungiStringaJson(testo, voce.valore);
            } else {
                testo += voce.valore;
            }
        };
        if (formato_ == Formato::Json) {
            Riga(uscita, figure, propria, [&](std::size_t i, bool) { valore(voci[i], false); });
            return;
        }
        // A CSV answer has the columns of the first line: each found by its name, the inputs
        // by what they are.
        Riga(uscita, figure, [&](std::size_t i, bool) {
            const Colonna &colonna = d_.colonne[i];
            for (std::size_t k = 0; k < 3; ++k) {
                if (d_.indice[k] == i) {
                    AggiungiCampoCsv(uscita.Testo(), ingressi[k], delimitatore_);
                    return;
                }
            }
            const auto trovata = std::find_if(voci.begin(), voci.end(), [&](const Voce &voce) {
                return voce.nome == colonna.nome;
            });
            if (trovata != voci.end()) {
                valore(*trovata, true);
            }
        });
    }

    // The persons' form: one figure a line.
    void Persona(Uscita &uscita, const Figure &figure) const {
        std::string &testo = uscita.Testo();
        const auto riga = [&](std::string_view nome, Ruolo ruolo, std::string_view unita) {
            testo += nome;
            testo += " = ";
            AggiungiFigura(testo, ruolo, figure, separatore_);
            testo += unita;
            testo += '\n';
        };
        if (modo_.verso == Verso::Inverso) {
            riga("w", Ruolo::WTrovata, " mm");
        }
        riga("Zc", Ruolo::Zc, " \xCE\xA9");
        riga("kv", Ruolo::Kv, "");
        riga("\xCE\xB5"
             "eff",
             Ruolo::EpsEff, "");
        riga("ritardo", Ruolo::Ritardo, " ps/mm");
        riga("L", Ruolo::Induttanza, " nH/mm");
        riga("C", Ruolo::Capacita, " pF/mm");
        if (modo_.tolleranze) {
            riga("Zc min", Ruolo::ZcMinima, " \xCE\xA9");
            riga("Zc max", Ruolo::ZcMassima, " \xCE\xA9");
            riga("kv min", Ruolo::KvMinimo, "");
            riga("kv max", Ruolo::KvMassimo, "");
        }
    }

    std::string_view separatore() const { return separatore_; }

private:
    template <typename Echeggia>
    void Riga(Uscita &uscita, const Figure &figure, const Echeggia &echeggia) const {
        Riga(uscita, figure, d_, echeggia);
    }

    // One row over the given columns: what came in echoed, the figures worked out.
    template <typename Echeggia>
    void Riga(Uscita &uscita, const Figure &figure, const Disposizione &d,
              const Echeggia &echeggia) const {
        const bool json = formato_ == Formato::Json;
        const std::string_view separatore = json ? std::string_view(".") : separatore_;
        std::string &testo = uscita.Testo();
        if (json) {
            testo += '{';
        }
        for (std::size_t i = 0; i < d.colonne.size(); ++i) {
            const Colonna &colonna = d.colonne[i];
            if (i > 0) {
                uscita.Testo() += json ? ',' : delimitatore_;
            }
            if (json) {
                AggiungiStringaJson(uscita.Testo(), colonna.nome);
                uscita.Testo() += ':';
            }
            if (!Figura(colonna.ruolo)) {
                echeggia(i, !json);
                continue;
            }
            std::string &t = uscita.Testo();
            if (colonna.ruolo == Ruolo::Messaggio || colonna.ruolo == Ruolo::Codice) {
                if (figure.Buone()) {
                    t += json ? "null" : "";
                } else {
                    const std::string parola = colonna.ruolo == Ruolo::Messaggio
                                                   ? Messaggio(figure, separatore)
                                                   : std::string(CodiceDi(figure));
                    if (json) {
                        AggiungiStringaJson(t, parola);
                    } else {
                        AggiungiCampoCsv(t, parola, delimitatore_);
                    }
                }
            } else if (figure.Buone()) {
                AggiungiFigura(t, colonna.ruolo, figure, separatore);
            } else if (json) {
                t += "null";
            }
        }
        uscita.Testo() += json ? "}\n" : "\n";
    }

    Formato formato_;
    Modo modo_;
    Disposizione d_ = Normale(modo_);
    char delimitatore_ = ',';
    std::string_view separatore_ = ".";
};

// The three input texts of a row of fields. In a ';' file the decimal comma is the point.
class Testi {
public:
    std::array<std::string_view, 3> Di(const std::vector<Campo> &campi, const Disposizione &d,
                                       bool virgolaDecimale) {
        std::array<std::string_view, 3> testi;
        for (std::size_t k = 0; k < 3; ++k) {
            testi[k] = campi[d.indice[k]].Testo();
            if (virgolaDecimale && testi[k].find(',') != std::string_view::npos) {
                copie_[k].assign(testi[k]);
                std::replace(copie_[k].begin(), copie_[k].end(), ',', '.');
                testi[k] = copie_[k];
            }
        }
        return testi;
    }

private:
    std::array<std::string, 3> copie_;
};

// The columns of one JSON object: by its keys when they name every input once, or else its
// keys as they are, with the reason in the row's figures.
Disposizione DisposizioneDi(const std::vector<Voce> &voci, const Modo &modo, Figure &figure) {
    std::vector<std::string_view> nomi;
    nomi.reserve(voci.size());
    for (const auto &voce : voci) {
        nomi.push_back(voce.nome);
    }
    auto esito = DaNomi(nomi, nomi, modo);
    if (esito.disposizione) {
        return std::move(*esito.disposizione);
    }
    figure.chiave = esito.errore;
    figure.riga =
        esito.errore.starts_with("manca") ? ErroreRiga::ChiaveMancante : ErroreRiga::ChiaveDoppia;
    // The figures that came in stay in place; the rest are added.
    Disposizione d;
    for (const auto &voce : voci) {
        const Ruolo ruolo = RuoloDi(voce.nome, modo, false);
        d.colonne.push_back({voce.nome, voce.nome, Figura(ruolo) ? ruolo : Ruolo::Altro});
    }
    d.entrate = d.colonne.size();
    for (const Colonna &figura : Normale(modo).colonne) {
        if (Figura(figura.ruolo) &&
            std::none_of(d.colonne.begin(), d.colonne.end(),
                         [&](const Colonna &c) { return c.ruolo == figura.ruolo; })) {
            d.colonne.push_back(figura);
        }
    }
    return d;
}

class Lavoro {
public:
    Lavoro(Formato formato, const Modo &modo) : scrittore_(formato, modo) {}

    int Esegui() {
        std::string_view riga;
        bool prima = true;
        while (ingresso_.Riga(riga, uscita_)) {
            if (prima) {
                prima = false;
                if (riga.starts_with("\xEF\xBB\xBF")) {
                    riga.remove_prefix(3); // a spreadsheet's byte order mark
                }
                if (const int stato = PrimaRiga(riga); stato != StatoBuono) {
                    return stato;
                }
            } else {
                UnaRiga(riga);
            }
            if (uscita_.Piena()) {
                uscita_.Svuota();
            }
            if (uscita_.Errore() != 0) {
                break;
            }
        }
        if (prima && ingresso_.Errore() == 0) {
            scrittore_.Intestazione(uscita_);
        }
        uscita_.Svuota();
        if (uscita_.Errore() != 0) {
            return ErroreDiScrittura(uscita_.Errore());
        }
        if (ingresso_.Errore() != 0) {
            ScriviErrore(std::string(Programma) +
                         "lettura dello standard input: " + TestoErrore(ingresso_.Errore()));
            return StatoIngresso;
        }
        return messaggi_ ? StatoMessaggio : StatoBuono;
    }

    static int ErroreDiScrittura(int errore) {
        // A reader that went away (… | head -1) is no news: quiet, as the coreutils are.
        if (errore != EPIPE) {
            ScriviErrore(std::string(Programma) +
                         "scrittura dello standard output: " + TestoErrore(errore));
        }
        return StatoUscita;
    }

private:
    // The first line decides the columns: a JSON object names them by its keys, a header by
    // its fields; a line that names none of them is the first row, in the order W,H,ER.
    int PrimaRiga(std::string_view riga) {
        if (riga.starts_with('{') && LeggiOggetto(riga, voci_)) {
            Figure figure;
            Disposizione d = DisposizioneDi(voci_, scrittore_.modo(), figure);
            if (figure.riga != ErroreRiga::Nessuno) {
                return ErroreDiUso("la prima riga: " + figure.chiave);
            }
            scrittore_.Disponi(std::move(d));
            scrittore_.Intestazione(uscita_);
            RigaOggetto(riga, true);
            return StatoBuono;
        }
        if (!riga.starts_with('{') && HaFuoriVirgolette(riga, ';')) {
            scrittore_.PuntoEVirgola();
        }
        if (!riga.starts_with('{') &&
            DividiCampi(riga, scrittore_.delimitatore(), campi_) == ErroreDivisione::Nessuno) {
            std::vector<std::string_view> nomi;
            std::vector<std::string_view> grezzi;
            for (const auto &campo : campi_) {
                nomi.push_back(campo.Testo());
                grezzi.push_back(campo.grezzo);
            }
            const bool conObiettivo = NominaObiettivo(nomi);
            const bool intestazione = std::any_of(nomi.begin(), nomi.end(), [&](auto nome) {
                return RuoloDi(nome, scrittore_.modo(), conObiettivo) != Ruolo::Altro;
            });
            if (intestazione) {
                auto esito = DaNomi(nomi, grezzi, scrittore_.modo());
                if (!esito.disposizione) {
                    return ErroreDiUso("l'intestazione: " + esito.errore);
                }
                scrittore_.Disponi(std::move(*esito.disposizione));
                scrittore_.Intestazione(uscita_);
                return StatoBuono;
            }
        }
        scrittore_.Intestazione(uscita_);
        UnaRiga(riga);
        return StatoBuono;
    }

    static int ErroreDiUso(const std::string &motivo) {
        ScriviErrore(std::string(Programma) + motivo);
        return StatoUso;
    }

    void UnaRiga(std::string_view riga) {
        if (riga.starts_with('{')) {
            RigaOggetto(riga, LeggiOggetto(riga, voci_));
        } else {
            RigaCsv(riga);
        }
    }

    void Conta(const Figure &figure) { messaggi_ = messaggi_ || !figure.Buone(); }

    void RigaCsv(std::string_view riga) {
        Figure figure;
        const Disposizione &d = scrittore_.disposizione();
        bool grezzi = true;
        bool ripulisci = false;
        if (riga.empty()) {
            campi_.clear();
            figure.riga = ErroreRiga::RigaVuota;
        } else if (riga.find('\0') != std::string_view::npos) {
            figure.riga = ErroreRiga::CarattereNullo;
            ripulisci = true;
        } else if (!Utf8Valido(riga)) {
            figure.riga = ErroreRiga::Utf8NonValido;
            ripulisci = true;
        }
        const ErroreDivisione divisione =
            riga.empty() ? ErroreDivisione::Nessuno
                         : DividiCampi(riga, scrittore_.delimitatore(), campi_);
        if (divisione != ErroreDivisione::Nessuno) {
            grezzi = false;
            if (figure.riga == ErroreRiga::Nessuno) {
                figure.riga = divisione == ErroreDivisione::VirgoletteAperte
                                  ? ErroreRiga::VirgoletteAperte
                                  : ErroreRiga::DopoVirgolette;
            }
        } else if (figure.riga == ErroreRiga::Nessuno && campi_.size() != d.entrate) {
            figure.riga = ErroreRiga::NumeroCampi;
            figure.campi = campi_.size();
            figure.attesi = d.entrate;
        }
        if (figure.riga == ErroreRiga::Nessuno) {
            const auto ingressi = testi_.Di(campi_, d, scrittore_.delimitatore() == ';');
            Calcola(figure, scrittore_.modo(), ingressi[0], ingressi[1], ingressi[2]);
        }
        Conta(figure);
        if (campi_.size() > d.entrate) {
            campi_.resize(d.entrate);
        }
        scrittore_.RigaDiCampi(uscita_, campi_, grezzi, ripulisci, figure);
    }

    void RigaOggetto(std::string_view riga, bool oggetto) {
        Figure figure;
        if (!oggetto) {
            // Not an object: the line as one text, so that nothing of it is lost.
            figure.riga = ErroreRiga::JsonNonValido;
            campi_.clear();
            Campo &campo = campi_.emplace_back();
            campo.conCopia = true;
            campo.copia = Utf8Ripulito(riga);
            Conta(figure);
            scrittore_.RigaDiCampi(uscita_, campi_, false, false, figure);
            return;
        }
        const Disposizione &propria = Propria(figure);
        std::array<std::string_view, 3> ingressi;
        if (figure.riga == ErroreRiga::Nessuno) {
            for (std::size_t k = 0; k < 3; ++k) {
                const Voce &voce = voci_[propria.indice[k]];
                if (voce.tipo == Voce::Tipo::Altro) {
                    figure.riga = ErroreRiga::ValoreNonValido;
                    figure.chiave = voce.nome;
                    break;
                }
                ingressi[k] = voce.valore;
            }
        }
        if (figure.riga == ErroreRiga::Nessuno) {
            Calcola(figure, scrittore_.modo(), ingressi[0], ingressi[1], ingressi[2]);
        }
        Conta(figure);
        scrittore_.RigaDiOggetto(uscita_, voci_, propria, ingressi, figure);
    }

    Scrittore scrittore_;
    Ingresso ingresso_;
    Uscita uscita_;
    std::vector<Campo> campi_;
    // The columns of the last object and what they gave: the next object nearly always has
    // the same keys, and then they are not worked out again.
    const Disposizione &Propria(Figure &figure) {
        const bool uguali = voci_.size() == chiavi_.size() &&
                            std::equal(voci_.begin(), voci_.end(), chiavi_.begin(),
                                       [](const Voce &voce, const std::string &chiave) {
                                           return voce.nome == chiave;
                                       });
        if (!uguali) {
            Figure esito;
            propria_ = DisposizioneDi(voci_, scrittore_.modo(), esito);
            erroreChiavi_ = esito.riga;
            chiaveErrata_ = std::move(esito.chiave);
            chiavi_.clear();
            for (const auto &voce : voci_) {
                chiavi_.push_back(voce.nome);
            }
        }
        figure.riga = erroreChiavi_;
        figure.chiave = chiaveErrata_;
        return propria_;
    }

    std::vector<Voce> voci_;
    std::vector<std::string> chiavi_;
    Disposizione propria_;
    ErroreRiga erroreChiavi_ = ErroreRiga::Nessuno;
    std::string chiaveErrata_;
    Testi testi_;
    bool messaggi_ = false;
};

// One series: its values from START to STOP (included when the steps land on it), each an
// exact decimal text; or a single field text, as it is.
class Serie {
public:
    explicit Serie(std::string_view testo) {
        const auto parti = Parti(testo);
        if (!parti) {
            singolo_ = std::string(testo);
            return;
        }
        inizio_ = *Decimale::Leggi((*parti)[0]);
        fine_ = *Decimale::Leggi((*parti)[1]);
        passo_ = *Decimale::Leggi((*parti)[2]);
    }

    void Ricomincia() {
        valore_ = inizio_;
        finita_ = false;
        testo_ = singolo_ ? *singolo_ : valore_.Testo();
    }
    bool Finita() const { return finita_; }
    const std::string &Testo() const { return testo_; }
    void Avanza() {
        if (singolo_) {
            finita_ = true;
            return;
        }
        valore_ = valore_ + passo_;
        finita_ = valore_.Confronta(fine_) > 0;
        testo_ = valore_.Testo();
    }

    // START:STOP:STEP split in three, or nothing when the text has no colon.
    static std::optional<std::array<std::string_view, 3>> Parti(std::string_view testo) {
        const auto primo = testo.find(':');
        if (primo == std::string_view::npos) {
            return std::nullopt;
        }
        const auto secondo = testo.find(':', primo + 1);
        const auto resto =
            testo.substr(secondo == std::string_view::npos ? testo.size() : secondo + 1);
        return std::array<std::string_view, 3>{
            testo.substr(0, primo), testo.substr(primo + 1, secondo - primo - 1),
            secondo == std::string_view::npos ? std::string_view{} : resto};
    }

private:
    std::optional<std::string> singolo_;
    Decimale inizio_, fine_, passo_, valore_;
    std::string testo_;
    bool finita_ = false;
};

// More values than this in one series is no sweep anyone means.
constexpr double ValoriMassimi = 1e9;

} // namespace

EsitoSerie ControllaSerie(std::string_view testo) {
    const auto parti = Serie::Parti(testo);
    if (!parti) {
        return {};
    }
    const auto inizio = Decimale::Leggi((*parti)[0]);
    const auto fine = Decimale::Leggi((*parti)[1]);
    const auto passo = Decimale::Leggi((*parti)[2]);
    const std::string nome(testo);
    if (!inizio || !fine || !passo || (*parti)[2].find(':') != std::string_view::npos) {
        return {true, "la serie " + nome + " non è INIZIO:FINE:PASSO con tre numeri"};
    }
    if (passo->Negativo() || passo->Zero()) {
        return {true, "nella serie " + nome + " il passo deve essere maggiore di zero"};
    }
    if (fine->Confronta(*inizio) < 0) {
        return {true, "nella serie " + nome + " la fine viene prima dell'inizio"};
    }
    const double valori =
        (LeggiNumero(fine->Testo()) - LeggiNumero(inizio->Testo())) / LeggiNumero(passo->Testo());
    if (!(valori <= ValoriMassimi) || inizio->Lunghezza() > 1000 || fine->Lunghezza() > 1000 ||
        passo->Lunghezza() > 1000) {
        return {true, "la serie " + nome + " ha più di un miliardo di valori"};
    }
    return {true, {}};
}

int Righe(Formato formato, const Modo &modo) {
    return Lavoro(formato, modo).Esegui();
}

int UnCalcolo(Formato formato, const Modo &modo, const std::array<std::string_view, 3> &numeri) {
    Scrittore scrittore(formato, modo);
    Uscita uscita;
    const bool serie = std::any_of(numeri.begin(), numeri.end(),
                                   [](std::string_view n) { return Serie::Parti(n).has_value(); });
    if (formato == Formato::Persona && !serie) {
        Figure figure;
        Calcola(figure, modo, numeri[0], numeri[1], numeri[2]);
        if (!figure.Buone()) {
            ScriviErrore(std::string(Programma) + std::string(CodiceDi(figure)) + ": " +
                         Messaggio(figure, "."));
            return StatoMessaggio;
        }
        scrittore.Persona(uscita, figure);
        if (!uscita.Svuota()) {
            return Lavoro::ErroreDiScrittura(uscita.Errore());
        }
        return StatoBuono;
    }

    // One row for each combination, streamed: w outermost, then h, then er.
    std::array<Serie, 3> valori{Serie(numeri[0]), Serie(numeri[1]), Serie(numeri[2])};
    std::vector<Campo> campi(3);
    bool messaggi = false;
    scrittore.Intestazione(uscita);
    for (valori[0].Ricomincia(); !valori[0].Finita(); valori[0].Avanza()) {
        for (valori[1].Ricomincia(); !valori[1].Finita(); valori[1].Avanza()) {
            for (valori[2].Ricomincia(); !valori[2].Finita(); valori[2].Avanza()) {
                bool testo = true;
                for (std::size_t k = 0; k < 3; ++k) {
                    campi[k].grezzo = campi[k].dentro = valori[k].Testo();
                    testo = testo && Utf8Valido(valori[k].Testo());
                }
                Figure figure;
                Calcola(figure, modo, valori[0].Testo(), valori[1].Testo(), valori[2].Testo());
                messaggi = messaggi || !figure.Buone();
                scrittore.RigaDiCampi(uscita, campi, false, !testo, figure);
                if (uscita.Piena() && !uscita.Svuota()) {
                    return Lavoro::ErroreDiScrittura(uscita.Errore());
                }
            }
        }
    }
    if (!uscita.Svuota()) {
        return Lavoro::ErroreDiScrittura(uscita.Errore());
    }
    return messaggi ? StatoMessaggio : StatoBuono;
}

} // namespace morvessa::riga
