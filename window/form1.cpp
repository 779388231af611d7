#include "form1.hpp"

#include "annuncio.hpp"
#include "calcolo.hpp"
#include "casella.hpp"
#include "comando.hpp"
#include "controlli.hpp"
#include "disegno.hpp"
#include "esiti.hpp"
#include "grandezze.hpp"
#include "posizione.hpp"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSvgRenderer>
#include <QTimer>
#include <QVBoxLayout>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <array>
#include <string_view>

namespace morvessa::finestra {

namespace {

// "MS Sans Serif" where it exists, else faces with the same metrics family; all of them
// carry the Greek letters.
QFont Carattere(Corpo corpo) {
    QFont carattere;
    carattere.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                           QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    carattere.setPixelSize(static_cast<int>(corpo));
    carattere.setBold(true);
    return carattere;
}

// The installed application icon, drawn at the sizes task bars ask for. Rendered here rather
// than through Qt's SVG icon plugin, so the window has its icon even where that plugin is absent
// (Debian 13 ships it in a package of its own).
QIcon IconaApplicazione() {
    QSvgRenderer disegno(QStringLiteral(":/org.morvessa.Morvessa.svg"));
    QIcon icona;
    for (const int lato : {16, 24, 32, 48, 64, 128, 256}) {
        QPixmap quadro(lato, lato);
        quadro.fill(Qt::transparent);
        QPainter pittore(&quadro);
        disegno.render(&pittore);
        pittore.end();
        icona.addPixmap(quadro);
    }
    return icona;
}

// A result's menu: "Copia" puts the selected part, or the whole result, on the clipboard.
void MenuDelRisultato(QLabel *etichetta, const QPoint &dove) {
    QMenu menu(etichetta);
    QAction *copia = menu.addAction(QStringLiteral("Copia"));
    copia->setEnabled(!etichetta->text().isEmpty());
    if (menu.exec(etichetta->mapToGlobal(dove)) == copia) {
        QGuiApplication::clipboard()->setText(
            etichetta->hasSelectedText() ? etichetta->selectedText() : etichetta->text());
    }
}

QWidget *CreaControllo(const DefinizioneControllo &def, QWidget *finestra) {
    const QString testo = QString::fromUtf8(def.testo);
    QWidget *controllo = nullptr;
    switch (def.tipo) {
    case Tipo::CasellaTesto:
        controllo = new Casella(testo, finestra);
        break;
    case Tipo::Etichetta: {
        auto *etichetta = new QLabel(testo, finestra);
        etichetta->setTextFormat(Qt::PlainText);
        if (def.risultato) {
            etichetta->setFrameStyle(QFrame::Box | QFrame::Plain);
            etichetta->setLineWidth(1);
            etichetta->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            etichetta->setAutoFillBackground(true);
            QPalette tavolozza = etichetta->palette();
            tavolozza.setColor(QPalette::Window, Qt::white);
            tavolozza.setColor(QPalette::WindowText, Qt::black);
            etichetta->setPalette(tavolozza);
            // A result can be selected with the mouse and copied (Ctrl+C, or "Copia" in its
            // menu), and a click gives it the focus for that; Tab still passes it by.
            etichetta->setTextInteractionFlags(Qt::TextSelectableByMouse);
            etichetta->setFocusPolicy(Qt::ClickFocus);
            etichetta->setContextMenuPolicy(Qt::CustomContextMenu);
            QObject::connect(
                etichetta, &QWidget::customContextMenuRequested, etichetta,
                [etichetta](const QPoint &dove) { MenuDelRisultato(etichetta, dove); });
        } else {
            etichetta->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        }
        controllo = etichetta;
        break;
    }
    case Tipo::Pulsante: {
        // No default button: Enter in a field must not calculate.
        auto *pulsante = new Comando(testo, finestra);
        pulsante->setAutoDefault(false);
        controllo = pulsante;
        break;
    }
    case Tipo::Immagine:
        controllo = new Disegno(finestra);
        break;
    }
    controllo->setObjectName(QString::fromLatin1(def.nome));
    controllo->setFont(Carattere(def.corpo));
    controllo->setGeometry(Pixel(def.sinistra), Pixel(def.alto), Pixel(def.larghezza),
                           Pixel(def.altezza));
    controllo->setAccessibleName(QString::fromUtf8(def.nomeAccessibile));
    controllo->setAccessibleDescription(QString::fromUtf8(def.descrizione));
    return controllo;
}

// A result as a screen reader says it: its name and its value, or that there is none yet.
QString NomeDelRisultato(const QLabel *etichetta) {
    for (const auto &def : Controlli) {
        if (etichetta->objectName() == QLatin1String(def.nome)) {
            const QString valore = etichetta->text().isEmpty() ? QStringLiteral("nessun risultato")
                                                               : etichetta->text();
            return QString::fromUtf8(def.nomeAccessibile) + QStringLiteral(": ") + valore;
        }
    }
    return etichetta->text();
}

} // namespace

Form1::Form1(QWidget *genitore, std::shared_future<QImage> disegno) : QWidget(genitore) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Morvessa"));
    // Where the screen is too small for the whole window (a large scale factor), the controls
    // stand in a page that scrolls, and the window is as large as the screen lets it be.
    const QSize intera(Pixel(LarghezzaFinestra), Pixel(AltezzaFinestra));
    QWidget *pagina = this;
    setFixedSize(intera);
    if (intera.boundedTo(Schermo()->availableGeometry().size()) != intera) {
        scorrimento_ = new QScrollArea(this);
        scorrimento_->setFrameShape(QFrame::NoFrame);
        scorrimento_->setFocusPolicy(Qt::NoFocus); // Tab walks the controls as ever
        pagina = new QWidget;
        pagina->setFixedSize(intera);
        scorrimento_->setWidget(pagina);
        auto *disposizione = new QVBoxLayout(this);
        disposizione->setContentsMargins(0, 0, 0, 0);
        disposizione->addWidget(scorrimento_);
        setMinimumSize(0, 0);
        // As large as the screen lets it be: where panels are, only the window manager or the
        // compositor knows them (on Wayland a window cannot learn them at all).
        setWindowState(Qt::WindowMaximized);
        // Wherever the focus goes (at the start too), the page shows it.
        connect(qApp, &QApplication::focusChanged, scorrimento_, [this](QWidget *, QWidget *ora) {
            if (ora != nullptr && isAncestorOf(ora)) {
                scorrimento_->ensureWidgetVisible(ora);
            }
        });
    }
    Colloca();

    // Every control as it is made, in the table's order; those the window works with by role.
    std::array<QWidget *, static_cast<std::size_t>(Ruolo::Disegno) + 1> ruoli{};
    for (const DefinizioneControllo &def : Controlli) {
        ruoli[static_cast<std::size_t>(def.ruolo)] = CreaControllo(def, pagina);
    }
    const auto per = [&](Ruolo ruolo) { return ruoli[static_cast<std::size_t>(ruolo)]; };
    // The table's links between its controls, and the core's to its result boxes, by name.
    const auto di = [pagina](std::string_view nome) {
        return pagina->findChild<QWidget *>(QString::fromUtf8(nome), Qt::FindDirectChildrenOnly);
    };
    // A label names its result for assistive technology (label-for), as it does on screen. Not
    // so a field's: a screen reader would say the symbol ("w") in place of the field's whole
    // name ("larghezza w in mm").
    for (const DefinizioneControllo &def : Controlli) {
        if (def.campo != nullptr && qobject_cast<Casella *>(di(def.campo)) == nullptr) {
            static_cast<QLabel *>(di(def.nome))->setBuddy(di(def.campo));
        }
    }
    if (disegno.valid()) {
        static_cast<Disegno *>(per(Ruolo::Disegno))->UsaQuadro(std::move(disegno));
    }
    for (const Ruolo ruolo : {Ruolo::W, Ruolo::H, Ruolo::Er}) {
        campi_.push_back(static_cast<Casella *>(per(ruolo)));
    }
    for (const std::size_t indice : Riquadri) {
        risultati_.push_back(static_cast<QLabel *>(di(Grandezze[indice].riquadro)));
    }
    MostraRisultati();
    annuncio_ = new Annuncio(this);

    const auto pulsante = [&](Ruolo ruolo) { return static_cast<QPushButton *>(per(ruolo)); };
    connect(pulsante(Ruolo::Calcola), &QPushButton::clicked, this, &Form1::Calcola);
    connect(pulsante(Ruolo::Azzera), &QPushButton::clicked, this, &Form1::Azzera);
    connect(pulsante(Ruolo::Esci), &QPushButton::clicked, this, &QWidget::close);

    for (std::size_t i = 0; i + 1 < OrdineFuoco.size(); ++i) {
        setTabOrder(di(OrdineFuoco[i]), di(OrdineFuoco[i + 1]));
    }
    // As Tab would: the pre-filled text selected, so that typing replaces it.
    campi_.front()->setFocus();
    campi_.front()->selectAll();
}

const QScreen *Form1::Schermo() const {
    const QScreen *schermo =
        QGuiApplication::screenAt(QPoint(Pixel(SinistraFinestra), Pixel(AltoFinestra)));
    return schermo != nullptr ? schermo : screen();
}

void Form1::Colloca() {
    // Before the window is on the screen its frame is unknown, and this is the inside alone.
    const QRect area = Schermo()->availableGeometry();
    const QSize cornice = frameGeometry().size() - size();
    resize(maximumSize().boundedTo(area.size() - cornice)); // only a page that scrolls shrinks
    move(PosizioneSulloSchermo(QPoint(Pixel(SinistraFinestra), Pixel(AltoFinestra)),
                               size() + cornice, area));
}

void Form1::paintEvent(QPaintEvent *evento) {
    QWidget::paintEvent(evento);
    // The icon is drawn at seven sizes; that waits until the first frame is on the screen.
    if (!iconaMessa_) {
        iconaMessa_ = true;
        QTimer::singleShot(0, this, [this] { setWindowIcon(IconaApplicazione()); });
    }
}

bool Form1::event(QEvent *evento) {
    const bool fatto = QWidget::event(evento);
    // The frame is known only once the window is on the screen: at once on some platforms, when
    // the window manager has framed it (a move) on others. The first time it is, the window is
    // placed again with its frame.
    if ((evento->type() == QEvent::Show || evento->type() == QEvent::Move) && isVisible() &&
        !collocataConCornice_ && frameGeometry().size() != size()) {
        collocataConCornice_ = true;
        Colloca();
    }
    return fatto;
}

void Form1::Calcola() {
    const auto esito = CalcolaRiquadri(
        campi_[0]->Testo().toStdString(), campi_[1]->Testo().toStdString(),
        campi_[2]->Testo().toStdString(), QLocale::system().decimalPoint().toStdString());
    if (esito.esito != Esito::Ok) {
        MostraMessaggio(QString::fromStdString(FraseCompleta(esito.esito)));
        return;
    }
    QStringList annuncio;
    for (std::size_t k = 0; k < NumeroRiquadri; ++k) {
        risultati_[k]->setText(QString::fromStdString(esito.Testi[k]));
        // "ohm" in words: a speech synthesizer reads "Ω" as the Greek letter.
        const Grandezza &g = Grandezze[Riquadri[k]];
        const std::string_view unita = g.unita == "\xCE\xA9" ? "ohm" : g.unita;
        const QString dopo =
            unita.empty() ? QString() : QLatin1Char(' ') + QString::fromUtf8(unita);
        annuncio << QString::fromUtf8(g.etichetta) + QLatin1Char(' ') + risultati_[k]->text() +
                        dopo;
    }
    MostraRisultati();
    annuncio_->Di(annuncio.join(QStringLiteral(", ")));
}

void Form1::MostraRisultati() {
    // Setting the name tells assistive technology that it changed.
    for (QLabel *etichetta : risultati_) {
        etichetta->setAccessibleName(NomeDelRisultato(etichetta));
    }
}

void Form1::Azzera() {
    for (Casella *campo : campi_) {
        campo->Svuota();
    }
    for (QLabel *etichetta : risultati_) {
        etichetta->clear();
    }
    MostraRisultati();
    annuncio_->Di(QString());
#if defined(__GLIBC__)
    // Hand the freed pages of a huge paste back to the system rather than keep them in the heap.
    malloc_trim(0);
#endif
}

void Form1::MostraMessaggio(const QString &testo) {
    QMessageBox scatola(QMessageBox::NoIcon, windowTitle(), testo, QMessageBox::Ok, this);
    scatola.setTextFormat(Qt::PlainText);
    // Some styles put a picture on dialog buttons; this box shows words only.
    scatola.button(QMessageBox::Ok)->setIcon(QIcon());
    scatola.exec();
}

} // namespace morvessa::finestra
