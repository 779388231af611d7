#include "righe.hpp"

#include "csv.hpp"
#include "figure.hpp"
#include "flussi.hpp"
#include "lettore.hpp"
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

std::vector<std::string_view> NomiDi(const std::vector<Voce> &voci) {
    std::vector<std::string_view> nomi;
    nomi.reserve(voci.size());
    for (const auto &voce : voci) {
        nomi.push_back(voce.nome);
    }
    return nomi;
}

// Where an input role stands among the three inputs.
std::optional<std::size_t> IndiceDi(Ruolo ruolo, const Modo &modo) {
    const auto ingressi = Ingressi(modo.verso);
    const auto trovato = std::find(ingressi.begin(), ingressi.end(), ruolo);
    if (trovato == ingressi.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(trovato - ingressi.begin());
}

class Lavoro {
public:
    Lavoro(Formato formato, const Modo &modo, int ingresso, int uscita)
        : scrittore_(formato, modo), lettore_(ingresso), uscita_(uscita) {}

    int Esegui() {
        std::string_view riga;
        bool prima = true;
        while (lettore_.Prossima(riga, uscita_)) {
            if (prima) {
                prima = false;
                if (lettore_.Delimitatore() == ';') {
                    scrittore_.PuntoEVirgola();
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
        if (prima && lettore_.Errore() == 0) {
            scrittore_.Intestazione(uscita_);
        }
        uscita_.Svuota();
        if (uscita_.Errore() != 0) {
            return ErroreDiScrittura(uscita_.Errore());
        }
        if (lettore_.Errore() != 0) {
            ScriviErrore(std::string(Programma) +
                         "lettura dello standard input: " + TestoErrore(lettore_.Errore()));
            return StatoIngresso;
        }
        return messaggi_ ? StatoMessaggio : StatoBuono;
    }

private:
    // The first line decides the columns: a JSON object names them by its keys (one that does
    // not name the inputs still gives its row, which says why), a header by its fields; a line
    // that names none of them is the first row, in the order W,H,ER.
    int PrimaRiga(std::string_view riga) {
        const Modo &modo = scrittore_.modo();
        if (riga.starts_with('{')) {
            const EsitoOggetto esito = LeggiOggetto(riga, voci_);
            if (esito == EsitoOggetto::Oggetto) {
                // An object that lacks an input still names the columns, with the inputs it
                // lacks added, so that the output reads back; one with a key twice names none.
                const auto nomi = NomiDi(voci_);
                auto d = DaNomi(nomi, modo);
                if (d.disposizione) {
                    scrittore_.Disponi(std::move(*d.disposizione));
                } else if (d.motivo.errore == ErroreNomi::IngressoMancante) {
                    scrittore_.Disponi(ConIngressi(DaNomiComeSono(nomi, modo), modo));
                }
            }
            scrittore_.Intestazione(uscita_);
            RigaOggetto(riga, esito);
            return StatoBuono;
        }
        const Divisione divisione =
            DividiAlPiu(riga, scrittore_.delimitatore(), ColonneMassime, campi_);
        if (divisione.errore == ErroreDivisione::Nessuno) {
            // Names as text: quotes taken off, bytes that are not UTF-8 made U+FFFD (copied only
            // then: a first line may be a row of any length).
            const bool pulita = riga.find('\0') == std::string_view::npos && Utf8Valido(riga);
            std::vector<std::string> testi;
            std::vector<std::string_view> nomi;
            testi.reserve(pulita ? 0 : campi_.size());
            nomi.reserve(campi_.size());
            for (const auto &campo : campi_) {
                if (pulita) {
                    nomi.push_back(campo.Testo());
                } else {
                    nomi.push_back(testi.emplace_back(Utf8Ripulito(campo.Testo())));
                }
            }
            const bool conObiettivo = NominaObiettivo(nomi);
            const bool intestazione = std::any_of(nomi.begin(), nomi.end(), [&](auto nome) {
                return RuoloDi(nome, modo, conObiettivo) != Ruolo::Altro;
            });
            if (intestazione) {
                if (divisione.campi > ColonneMassime) {
                    return ErroreDiUso("l'intestazione ha più di 100000 colonne");
                }
                auto esito = DaNomi(nomi, modo);
                if (!esito.disposizione) {
                    return ErroreDiUso("l'intestazione: " + FraseNomi(esito.motivo));
                }
                if (scrittore_.formato() == Formato::Json &&
                    std::find(nomi.begin(), nomi.end(), ChiaveAltriCampi) != nomi.end()) {
                    return ErroreDiUso("l'intestazione: in JSON la colonna " +
                                       std::string(ChiaveAltriCampi) +
                                       " è quella dei campi in più di una riga");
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

    void Conta(const Figure &figure) { messaggi_ = messaggi_ || !figure.Buone() || figure.Nota(); }

    // The name of an input that the columns of the first line lack, for a row that cannot be
    // worked out.
    static std::optional<std::string> Mancante(const Disposizione &d, const Modo &modo) {
        const auto ingressi = Ingressi(modo.verso);
        for (std::size_t k = 0; k < 3; ++k) {
            if (d.indice[k] == Assente) {
                return std::string(NomeDi(ingressi[k]));
            }
        }
        return std::nullopt;
    }

    void RigaCsv(std::string_view riga) {
        Figure figure;
        const Disposizione &d = scrittore_.disposizione();
        bool ripulisci = false;
        Divisione divisione;
        if (riga.empty()) {
            campi_.clear();
            figure.riga = ErroreRiga::RigaVuota;
        } else {
            if (riga.find('\0') != std::string_view::npos) {
                figure.riga = ErroreRiga::CarattereNullo;
                ripulisci = true;
            } else if (!Utf8Valido(riga)) {
                figure.riga = ErroreRiga::Utf8NonValido;
                ripulisci = true;
            }
            // No more records than the columns: a line of ten million fields keeps the rest whole.
            divisione = DividiAlPiu(riga, scrittore_.delimitatore(), d.entrate, campi_);
        }
        const bool grezzi = divisione.errore == ErroreDivisione::Nessuno;
        if (figure.riga != ErroreRiga::Nessuno) {
        } else if (!grezzi) {
            figure.riga = divisione.errore == ErroreDivisione::VirgoletteAperte
                              ? ErroreRiga::VirgoletteAperte
                              : ErroreRiga::DopoVirgolette;
        } else if (divisione.campi != d.entrate) {
            figure.riga = ErroreRiga::NumeroCampi;
            figure.campi = divisione.campi;
            figure.attesi = d.entrate;
        } else if (auto mancante = Mancante(d, scrittore_.modo())) {
            figure.riga = ErroreRiga::ColonnaMancante;
            figure.chiave = std::move(*mancante);
        }
        if (figure.riga == ErroreRiga::Nessuno) {
            const auto ingressi = testi_.Di(campi_, d, scrittore_.delimitatore() == ';');
            SezioneRiga sezione;
            for (std::size_t k = 0; k < VociSezione; ++k) {
                if (d.sezione[k] != Assente) {
                    sezione[k] = campi_[d.sezione[k]].Testo();
                }
            }
            Calcola(figure, scrittore_.modo(), ingressi[0], ingressi[1], ingressi[2], sezione);
        }
        Conta(figure);
        const auto resto = divisione.campi > d.entrate
                               ? std::optional<std::string_view>(divisione.resto)
                               : std::nullopt;
        scrittore_.RigaDiCampi(uscita_, campi_, resto, grezzi, ripulisci, figure);
    }

    void RigaOggetto(std::string_view riga, EsitoOggetto esito) {
        Figure figure;
        if (esito != EsitoOggetto::Oggetto) {
            figure.riga = riga.find('\0') != std::string_view::npos ? ErroreRiga::CarattereNullo
                          : esito == EsitoOggetto::TroppeChiavi     ? ErroreRiga::TroppeChiavi
                                                                    : ErroreRiga::JsonNonValido;
            RigaIntera(riga, figure);
            return;
        }
        const Disposizione &propria = Propria(figure);
        if (figure.riga == ErroreRiga::ChiaveDoppia) {
            RigaIntera(riga, figure); // its keys, written as keys, would stand twice
            return;
        }
        // The inputs that are there, for the row to keep even when it cannot be worked out.
        std::array<std::string_view, 3> ingressi;
        for (std::size_t k = 0; k < 3; ++k) {
            if (propria.indice[k] == Assente) {
                continue;
            }
            const Voce &voce = voci_[propria.indice[k]];
            ingressi[k] = voce.valore;
            if (voce.tipo == Voce::Tipo::Altro && figure.riga == ErroreRiga::Nessuno) {
                // Named as the output names it, so that the row reads back the same.
                figure.riga = ErroreRiga::ValoreNonValido;
                figure.chiave = propria.colonne[propria.indice[k]].nome;
            }
        }
        // The cross-section's keys: a text or a number; null is as if the key were not there.
        SezioneRiga sezione;
        for (std::size_t k = 0; k < VociSezione; ++k) {
            if (propria.sezione[k] == Assente) {
                continue;
            }
            const Voce &voce = voci_[propria.sezione[k]];
            if (voce.tipo != Voce::Tipo::Altro) {
                sezione[k] = voce.valore;
            } else if (voce.valore != "null" && figure.riga == ErroreRiga::Nessuno) {
                figure.riga = ErroreRiga::ValoreNonValido;
                figure.chiave = propria.colonne[propria.sezione[k]].nome;
            }
        }
        Altre(propria, figure);
        if (figure.riga == ErroreRiga::Nessuno) {
            Calcola(figure, scrittore_.modo(), ingressi[0], ingressi[1], ingressi[2], sezione);
        }
        Conta(figure);
        scrittore_.RigaDiOggetto(uscita_, voci_, propria, ingressi, altre_, figure);
    }

    // A line that gives no columns of its own: all of it as one text, so that nothing is lost.
    void RigaIntera(std::string_view riga, const Figure &figure) {
        campi_.clear();
        Campo &campo = campi_.emplace_back();
        campo.grezzo = campo.dentro = riga;
        Conta(figure);
        scrittore_.RigaDiCampi(uscita_, campi_, std::nullopt, false, true, figure);
    }

    // In CSV, the keys that the first line's columns do not hold: an input it lacks, or a
    // caller's own key it does not name. They are kept at the end of the row, which says so.
    void Altre(const Disposizione &propria, Figure &figure) {
        altre_.clear();
        if (scrittore_.formato() != Formato::Csv) {
            return;
        }
        const Disposizione &d = scrittore_.disposizione();
        std::string nomi;
        for (std::size_t j = 0; j < voci_.size(); ++j) {
            const Ruolo ruolo = propria.colonne[j].ruolo;
            bool tenuta = Figura(ruolo);
            if (const auto k = IndiceDi(ruolo, scrittore_.modo())) {
                tenuta = d.indice[*k] != Assente;
            } else if (!tenuta) {
                tenuta = std::any_of(d.colonne.begin(), d.colonne.end(),
                                     [&](const Colonna &c) { return c.nome == voci_[j].nome; });
            }
            if (!tenuta) {
                altre_.push_back(j);
                nomi += nomi.empty() ? "" : ", ";
                nomi += voci_[j].nome;
            }
        }
        if (!altre_.empty() && figure.riga == ErroreRiga::Nessuno) {
            figure.riga = ErroreRiga::ChiaveNuova;
            figure.chiave = std::move(nomi);
        }
    }

    // The columns of the last object and what they gave: the next object nearly always has
    // the same keys, and then they are not worked out again.
    const Disposizione &Propria(Figure &figure) {
        const bool uguali = conosciute_ && voci_.size() == chiavi_.size() &&
                            std::equal(voci_.begin(), voci_.end(), chiavi_.begin(),
                                       [](const Voce &voce, const std::string &chiave) {
                                           return voce.nome == chiave;
                                       });
        if (!uguali) {
            const auto nomi = NomiDi(voci_);
            auto esito = DaNomi(nomi, scrittore_.modo());
            if (esito.disposizione) {
                propria_ = std::move(*esito.disposizione);
                erroreChiavi_ = ErroreRiga::Nessuno;
            } else {
                propria_ = DaNomiComeSono(nomi, scrittore_.modo());
                erroreChiavi_ = esito.motivo.errore == ErroreNomi::IngressoMancante
                                    ? ErroreRiga::ChiaveMancante
                                    : ErroreRiga::ChiaveDoppia;
            }
            motivoChiavi_ = std::move(esito.motivo);
            chiavi_.assign(nomi.begin(), nomi.end());
            conosciute_ = true;
        }
        figure.riga = erroreChiavi_;
        figure.nomi = motivoChiavi_;
        return propria_;
    }

    Scrittore scrittore_;
    LettoreRighe lettore_;
    Uscita uscita_;
    std::vector<Campo> campi_;
    std::vector<Voce> voci_;
    std::vector<std::size_t> altre_;
    std::vector<std::string> chiavi_;
    bool conosciute_ = false;
    Disposizione propria_;
    ErroreRiga erroreChiavi_ = ErroreRiga::Nessuno;
    MotivoNomi motivoChiavi_;
    Testi testi_;
    bool messaggi_ = false;
};

} // namespace

int ErroreDiScrittura(int errore) {
    // A reader that went away (… | head -1) is no news: quiet, as the coreutils are.
    if (errore != EPIPE) {
        ScriviErrore(std::string(Programma) +
                     "scrittura dello standard output: " + TestoErrore(errore));
    }
    return StatoUscita;
}

int Righe(Formato formato, const Modo &modo, int ingresso, int uscita) {
    return Lavoro(formato, modo, ingresso, uscita).Esegui();
}

} // namespace morvessa::riga
