/*
 * These tests drive the program's real main window with clicks, keys and direct text changes, then
 * compare what it shows: labels, fields, message boxes, accessible names, focus and painted
 * pixels. Each test function, and each data row of one, runs on a newly built Form1 that init has
 * shown and activated, so one test's input cannot reach the next. Controls are looked up by object
 * name, which ties the tests to the names in the control table. A press expected to open a message
 * box goes through DopoLaScatola, because the box would otherwise block the test. The environment
 * is fixed and the Italian translation installed before the first window exists, and several
 * expected texts and pixel positions rest on that.
 */
#include "casella.hpp"
#include "controlli.hpp"
#include "disegno.hpp"
#include "form1.hpp"
#include "posizione.hpp"
#include "traduzione.hpp"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <future>
#include <memory>
#include <string_view>

using morvessa::finestra::Casella;
using morvessa::finestra::Form1;
using morvessa::finestra::Pixel;

namespace {

// Where the control table puts a control, in pixels inside the window.
QRect Geometria(const morvessa::finestra::DefinizioneControllo &def) {
    // The table keeps positions in its own unit, so all four values go through Pixel, the same
    // conversion statoIniziale applies to the window's size.
    return {Pixel(def.sinistra), Pixel(def.alto), Pixel(def.larghezza), Pixel(def.altezza)};
}
// Finds the control by a linear search of the table. A name that is not there gives an empty
// rectangle rather than an error, so a caller has to check isEmpty before trusting the result, as
// disegno does.
QRect Geometria(std::string_view nome) {
    const auto &tabella = morvessa::finestra::Controlli;
    const auto *def =
        std::find_if(tabella.begin(), tabella.end(), [&](const auto &d) { return d.nome == nome; });
    return def == tabella.end() ? QRect() : Geometria(*def);
}

// The outer bound of a wait, in ms: a loaded 2-core machine is slow to show a window.
constexpr int Limite = 180'000;

// What a message box showed, read while it was open.
struct Scatola {
    // Stays false when the action opened no box; the other fields then hold their defaults and
    // mean nothing.
    bool vista = false;
    QString titolo;
    QString testo;
    QMessageBox::Icon icona = QMessageBox::NoIcon;
    int pulsanti = 0;
    bool okPresente = false;
    // True only when there is an OK button and it carries no icon, so a missing button does not
    // pass for a plain one.
    bool okSenzaFigura = false;
};

// Runs the action; if it opens a message box, reads the box and closes it with OK, so the
// test never waits on a modal loop.
Scatola DopoLaScatola(const std::function<void()> &azione) {
    // A modal box keeps azione() from returning, but the box's own event loop still fires timers.
    // The probe runs inside that loop, copies what it needs while the box exists, and closes it,
    // which lets azione() return.
    Scatola vista;
    QTimer sonda;
    sonda.setInterval(5);
    QObject::connect(&sonda, &QTimer::timeout, [&] {
        // Until a box is up there is no active modal widget, or one of another type; the probe
        // then leaves the timer running and looks again 5 ms later.
        auto *scatola = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (scatola == nullptr) {
            return;
        }
        // Stopped before the click, so the probe handles a single box and cannot run again while
        // this one is closing.
        sonda.stop();
        vista.vista = true;
        vista.titolo = scatola->windowTitle();
        vista.testo = scatola->text();
        vista.icona = scatola->icon();
        vista.pulsanti = static_cast<int>(scatola->buttons().size());
        auto *ok = scatola->button(QMessageBox::Ok);
        vista.okPresente = ok != nullptr;
        vista.okSenzaFigura = ok != nullptr && ok->icon().isNull();
        // A box without OK is still closed, by reject, so the test fails on okPresente instead of
        // hanging.
        if (ok != nullptr) {
            ok->click();
        } else {
            scatola->reject();
        }
    });
    sonda.start();
    azione();
    // When no box appeared the timer is still running at this point, and vista goes back with its
    // defaults.
    sonda.stop();
    return vista;
}

// A style that puts pictures on dialog buttons, as some desktop styles do.
class StileConFigure : public QProxyStyle {
public:
    // The base style is named outright, so the tests do not depend on the style the desktop would
    // choose.
    StileConFigure() : QProxyStyle(QStringLiteral("Fusion")) {}
    int styleHint(StyleHint hint, const QStyleOption *opzione, const QWidget *widget,
                  QStyleHintReturn *ritorno) const override {
        // With this hint on, Qt's button boxes give their standard buttons icons. An OK button
        // without one is then the program's doing; under a style that draws none, okSenzaFigura
        // would hold whatever the program did.
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons) {
            return 1;
        }
        return QProxyStyle::styleHint(hint, opzione, widget, ritorno);
    }
};

} // namespace

// Qt Test runs the private slots as tests, in the order they are declared. Slots ending in _data
// fill the rows of the test of the same name, and init and cleanup run round each row, not just
// round each function.
class ProveFinestra : public QObject {
    Q_OBJECT

private:
    // Owns the window under test, and through it the controls; pointers from the lookups below are
    // good until cleanup.
    std::unique_ptr<Form1> finestra;

    // Looks the control up by type and object name, and ends the whole program if it is missing.
    // QVERIFY could not serve here: it leaves only the current function, and this one must return
    // a pointer that its callers use unchecked.
    template <typename T> T *Controllo(const char *nome) {
        auto *controllo = finestra->findChild<T *>(QString::fromLatin1(nome));
        if (controllo == nullptr) {
            qFatal("control %s missing", nome);
        }
        return controllo;
    }
    Casella *Campo(const char *nome) { return Controllo<Casella>(nome); }
    // What a person sees and reaches of a control: for a field, whatever shows its text now.
    QWidget *Mostrato(const char *nome) {
        auto *controllo = Controllo<QWidget>(nome);
        auto *campo = qobject_cast<Casella *>(controllo);
        return campo != nullptr ? campo : controllo;
    }
    QLabel *Etichetta(const char *nome) { return Controllo<QLabel>(nome); }
    QPushButton *Pulsante(const char *nome) { return Controllo<QPushButton>(nome); }
    void Premi(const char *nome) { QTest::mouseClick(Pulsante(nome), Qt::LeftButton); }

    // Fills the fields through PonTesto rather than by keys, so neither the focus nor the
    // clipboard is involved.
    void Imposta(const QString &w, const QString &h, const QString &er) {
        Campo("Text1")->PonTesto(w);
        Campo("Text2")->PonTesto(h);
        Campo("Text3")->PonTesto(er);
    }

private slots:
    // Runs once, before the first init, so each window is built under this style. QApplication
    // takes ownership of it.
    void initTestCase() { QApplication::setStyle(new StileConFigure); }

    void init() {
        finestra = std::make_unique<Form1>();
        finestra->show();
        finestra->activateWindow();
        // Waits for the window to be active, not merely visible: focusWidget stays null until
        // then, and the tests of focus and Tab start from it.
        QVERIFY(QTest::qWaitForWindowActive(finestra.get(), Limite));
    }
    // Destroys the window now. Left to the assignment in init, the next window would be built
    // while the old one was still alive.
    void cleanup() { finestra.reset(); }

    void statoIniziale() {
        QCOMPARE(finestra->windowTitle(), QStringLiteral("Morvessa"));
        QCOMPARE(finestra->size(), QSize(Pixel(morvessa::finestra::LarghezzaFinestra),
                                         Pixel(morvessa::finestra::AltezzaFinestra)));
        // Equal minimum and maximum sizes are what makes the window impossible to resize.
        QCOMPARE(finestra->minimumSize(), finestra->maximumSize());
        QCOMPARE(Campo("Text1")->Testo(), QStringLiteral("5"));
        QCOMPARE(Campo("Text2")->Testo(), QStringLiteral("1.4"));
        QCOMPARE(Campo("Text3")->Testo(), QStringLiteral("2.74"));
        QCOMPARE(Etichetta("Label1")->text(), QString());
        QCOMPARE(Etichetta("Label2")->text(), QString());
        QCOMPARE(QApplication::focusWidget(), Campo("Text1"));
        // Three fields, twenty-three labels, three buttons, one picture, the invisible
        // announcement, and nothing more.
        QCOMPARE(finestra->findChildren<Casella *>(QString(), Qt::FindDirectChildrenOnly).size(),
                 3);
        QCOMPARE(finestra->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly).size(),
                 23);
        QCOMPARE(
            finestra->findChildren<QPushButton *>(QString(), Qt::FindDirectChildrenOnly).size(), 3);
        // 3 + 23 + 3 + 1 + 1 = 31. The search stops at direct children, so widgets that a control
        // creates inside itself are not counted.
        QCOMPARE(finestra->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).size(),
                 31);
    }

    void posizioni_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QRect>("geometria");
        // Every control where the control table puts it.
        for (const auto &def : morvessa::finestra::Controlli) {
            QTest::newRow(def.nome) << QString::fromUtf8(def.nome) << Geometria(def);
        }
    }
    void posizioni() {
        QFETCH(QString, nome);
        QFETCH(QRect, geometria);
        // Uses findChild directly instead of Controllo, so a missing control fails its own row and
        // the other rows still run.
        auto *controllo = finestra->findChild<QWidget *>(nome);
        QVERIFY(controllo != nullptr);
        QCOMPARE(controllo->geometry(), geometria);
    }

    void simboli() {
        for (const char *nome : {"Label10", "Label14", "Label21"}) {
            QCOMPARE(Etichetta(nome)->text(), QStringLiteral("ε"));
        }
        QCOMPARE(Etichetta("Label9")->text(), QStringLiteral("[Ω]"));
        // The comparison is exact, including the space at the end.
        QCOMPARE(Etichetta("Label20")->text(), QStringLiteral("Dati: w, h, "));
    }

    void controlliDentroLaFinestra() {
        const QRect dentro = finestra->rect();
        for (auto *controllo :
             finestra->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            // A child's geometry is in its parent's coordinates, the same ones rect() uses, so the
            // two can be compared directly.
            QVERIFY2(dentro.contains(controllo->geometry()), qPrintable(controllo->objectName()));
        }
    }

    void didascalieIntere() {
        // Every caption is shown whole in the face that was actually found.
        const QStringList famiglie = {"MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans",
                                      "Arial"};
        for (auto *etichetta :
             finestra->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly)) {
            const QString nome = etichetta->objectName();
            const QFontInfo info(etichetta->font());
            // QFontInfo reports the face the system really resolved, while QFont would merely
            // repeat the one requested. The widths measured below mean something only if that face
            // is one of these four.
            QVERIFY2(famiglie.contains(info.family()), qPrintable(nome + ": " + info.family()));
            QVERIFY2(info.bold(), qPrintable(nome));
            const QFontMetrics metriche(etichetta->font());
            const QString testo = etichetta->text();
            // The result labels start empty: there is nothing to measure, and at(0) below needs at
            // least one character.
            if (testo.isEmpty()) {
                continue;
            }
            const QRect area = etichetta->contentsRect();
            QVERIFY2(metriche.horizontalAdvance(testo) <= area.width(),
                     qPrintable(QStringLiteral("%1: %2 > %3")
                                    .arg(nome)
                                    .arg(metriche.horizontalAdvance(testo))
                                    .arg(area.width())));
            // The inked part of the glyphs, drawn from the top of the label.
            const QRect inchiostro = metriche.tightBoundingRect(testo);
            // The bounding rectangle is relative to the baseline, with positive values below it,
            // so ascent plus bottom is the last inked row counted from the top. With an ascent of
            // 12 and a descender reaching 3, row 15 is inked and the label needs a height of at
            // least 16.
            QVERIFY2(metriche.ascent() + inchiostro.bottom() < area.height(), qPrintable(nome));
            // Checks the first character alone, which covers the labels whose whole text is ε.
            QVERIFY2(metriche.inFont(testo.at(0)), qPrintable(nome));
        }
        for (const char *nome : {"Command1", "Command2", "Command3"}) {
            auto *pulsante = Pulsante(nome);
            // The strict comparison leaves at least 9 pixels of the button's width beside the
            // text.
            QVERIFY(QFontMetrics(pulsante->font()).horizontalAdvance(pulsante->text()) <
                    pulsante->width() - 8);
        }
    }

    void nomiAccessibili() {
        for (const char *nome : {"Text1", "Text2", "Text3", "Label1", "Label2"}) {
            QVERIFY2(!Mostrato(nome)->accessibleName().isEmpty(), nome);
        }
        // The drawing is a picture with a name and a description, as a screen reader sees it.
        QAccessibleInterface *disegno =
            QAccessible::queryAccessibleInterface(Controllo<QWidget>("Image1"));
        QVERIFY(disegno != nullptr);
        QCOMPARE(disegno->role(), QAccessible::Graphic);
        QVERIFY(disegno->text(QAccessible::Name).contains(QStringLiteral("stripline")));
        const QString descrizione = disegno->text(QAccessible::Description);
        for (const char *parola : {"larghezza w", "lunghezza l", "spessore h"}) {
            QVERIFY2(descrizione.contains(QString::fromUtf8(parola)), parola);
        }
    }

    // Each result is labelled by its symbol and unit: label-for and labelled-by. A field is
    // heard by its whole name, which no label replaces.
    void etichetteDeiCampi_data() {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QStringList>("etichette");
        // An empty list is a check too: no label may claim to label this field.
        QTest::newRow("w") << "Text1" << QStringList{};
        QTest::newRow("h") << "Text2" << QStringList{};
        QTest::newRow("er") << "Text3" << QStringList{};
        QTest::newRow("Zc") << "Label1" << QStringList{"Label7", "Label9"};
        QTest::newRow("kv") << "Label2" << QStringList{"Label8"};
    }
    void etichetteDeiCampi() {
        // As a screen reader sees it: each label states which control it labels.
        QFETCH(QString, campo);
        QFETCH(QStringList, etichette);
        QAccessibleInterface *interfaccia =
            QAccessible::queryAccessibleInterface(Mostrato(qPrintable(campo)));
        QStringList viste;
        for (QLabel *etichetta : finestra->findChildren<QLabel *>()) {
            // The relation is read from the label's side: Labelled asks which objects this label
            // labels. Collecting over all labels also catches one that wrongly points at the
            // control.
            const auto relazioni =
                QAccessible::queryAccessibleInterface(etichetta)->relations(QAccessible::Labelled);
            for (const auto &[altra, relazione] : relazioni) {
                // Qt keeps one accessible interface for each object, so comparing pointers is
                // enough to tell whether it is the same control.
                if (altra == interfaccia) {
                    viste << etichetta->objectName();
                }
            }
        }
        // findChildren returns the labels in the window's own order, so they are sorted to match
        // the expected lists. The order is that of strings, in which Label10 would come before
        // Label7.
        viste.sort();
        QCOMPARE(viste, etichette);
        for (const QString &etichetta : etichette) {
            QCOMPARE(Etichetta(qPrintable(etichetta))->buddy(), Mostrato(qPrintable(campo)));
        }
    }

    // A result is heard: its value is in the accessible name, with the result's name.
    void risultatiUdibili() {
        const auto nome = [&](const char *etichetta) {
            return QAccessible::queryAccessibleInterface(Etichetta(etichetta))
                ->text(QAccessible::Name);
        };
        QCOMPARE(nome("Label1"),
                 QStringLiteral("impedenza caratteristica Zc in ohm: nessun risultato"));
        Premi("Command1");
        QCOMPARE(nome("Label1"), QStringLiteral("impedenza caratteristica Zc in ohm: 40.44"));
        QCOMPARE(nome("Label2"), QStringLiteral("fattore di velocità kv: 0.658"));
        Premi("Command2");
        QCOMPARE(nome("Label2"), QStringLiteral("fattore di velocità kv: nessun risultato"));
    }

    // Enter and the keypad's Enter press a focused button; Enter held down presses it once.
    void invioSuUnPulsante() {
        Pulsante("Command1")->setFocus();
        QTest::keyClick(Pulsante("Command1"), Qt::Key_Return);
        QCOMPARE(Etichetta("Label1")->text(), QStringLiteral("40.44"));
        Pulsante("Command2")->setFocus();
        // A keypad's Enter arrives with KeypadModifier set, so a button that accepted Enter only
        // without modifiers would miss it. Ctrl+Enter, further down, must still be refused.
        QTest::keyClick(Pulsante("Command2"), Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(Campo("Text1")->Testo(), QString());
        QCOMPARE(Etichetta("Label1")->text(), QString());
        QSignalSpy premuto(Pulsante("Command1"), &QPushButton::clicked);
        Pulsante("Command1")->setFocus();
        // The last argument marks the event as an auto-repeat, which is what a held key sends.
        // keyClick cannot produce one, so the event is built and sent by hand.
        QKeyEvent ripetuto(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(Pulsante("Command1"), &ripetuto);
        QCOMPARE(premuto.count(), 0);
        QTest::keyClick(Pulsante("Command1"), Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(premuto.count(), 0);
        QCOMPARE(Campo("Text1")->Testo(), QString()); // no message box was opened either
        // Queued so that it runs once exec has started: a request to quit made before the loop
        // runs would have nothing to end.
        QTimer::singleShot(0, this, [&] {
            Pulsante("Command3")->setFocus();
            QTest::keyClick(Pulsante("Command3"), Qt::Key_Return);
        });
        // If the press does not end the loop, this does, with 1, so the comparison below fails
        // instead of the test hanging.
        QTimer::singleShot(Limite, this, [] { QCoreApplication::exit(1); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(!finestra->isVisible());
    }

    void calcolaSuiPredefiniti() {
        const auto scatola = DopoLaScatola([&] { Premi("Command1"); });
        // The defaults give w/h = 5 / 1.4, about 3.57, inside the permitted 0.1 to 10, so no box
        // may appear.
        QVERIFY(!scatola.vista);
        QCOMPARE(Etichetta("Label1")->text(), QStringLiteral("40.44"));
        QCOMPARE(Etichetta("Label2")->text(), QStringLiteral("0.658"));
    }

    void messaggi_data() {
        QTest::addColumn<QString>("w");
        QTest::addColumn<QString>("h");
        QTest::addColumn<QString>("er");
        QTest::addColumn<QString>("messaggio");
        // All three fields are empty, yet the one message expected is about w: an empty w is
        // reported ahead of the others.
        QTest::newRow("w vuoto")
            << ""
            << ""
            << ""
            << "Hai dimenticato di scrivere la larghezza della stripline in mm!";
        // The comma is refused as a separator even though the message is in Italian;
        // risultatiConLeImpostazioniDellUtente checks the same under an Italian locale.
        QTest::newRow("virgola in h")
            << "5"
            << "1,4"
            << "2.74"
            << "Errore di inserimento dati per lo spessore della vetronite h. Puoi scrivere "
               "soltanto numeri razionali con il punto come separatore decimale, anche in forma "
               "esponenziale. Ad es: 1.23 , 1E-5 , 5E3";
        // 5 / 0.4 = 12.5, above the upper limit of 10. Each number is valid alone; only the ratio
        // is refused.
        QTest::newRow("fuori intervallo") << "5"
                                          << "0.4"
                                          << "2.74"
                                          << "Sono permessi solo valori di w/h >= 0.1 e w/h <= 10";
        QTest::newRow("er con una lettera greca")
            << "5"
            << "1.4"
            << "2.74ε"
            << "Errore di inserimento dati per la costante dielettrica relativa della vetronite. "
               "Puoi scrivere soltanto numeri razionali con il punto come separatore decimale, "
               "anche in forma esponenziale. Ad es: 1.23 , 1E-5 , 5E3";
        // Zero is a well-formed number but would be the divisor in w/h, so it has a message of its
        // own rather than the one about the range.
        QTest::newRow("h zero") << "5"
                                << "0"
                                << "2.74"
                                << "Lo spessore della vetronite h non può essere zero!";
    }
    void messaggi() {
        QFETCH(QString, w);
        QFETCH(QString, h);
        QFETCH(QString, er);
        QFETCH(QString, messaggio);
        Premi("Command1"); // results from an earlier press stay after a failed one
        Imposta(w, h, er);
        const auto scatola = DopoLaScatola([&] { Premi("Command1"); });
        QVERIFY(scatola.vista);
        QCOMPARE(scatola.titolo, QStringLiteral("Morvessa"));
        QCOMPARE(scatola.testo, messaggio);
        QCOMPARE(scatola.icona, QMessageBox::NoIcon);
        QCOMPARE(scatola.pulsanti, 1);
        QVERIFY(scatola.okPresente);
        QVERIFY(scatola.okSenzaFigura);
        QCOMPARE(Etichetta("Label1")->text(), QStringLiteral("40.44"));
        QCOMPARE(Etichetta("Label2")->text(), QStringLiteral("0.658"));
        // A failed press leaves the input as it was typed, so the user can correct it.
        QCOMPARE(Campo("Text1")->Testo(), w);
        QCOMPARE(Campo("Text2")->Testo(), h);
        QCOMPARE(Campo("Text3")->Testo(), er);
    }

    void calcolaConUnTestoLungo() {
        // A paste of any length is calculated with whole, pasted or typed past Qt's field.
        const QString lungo = QStringLiteral("5.") + QString(100'000, QLatin1Char('0'));
        QApplication::clipboard()->setText(lungo);
        Campo("Text1")->setFocus();
        QTest::keySequence(Campo("Text1"), QKeySequence::SelectAll);
        QTest::keySequence(Campo("Text1"), QKeySequence::Paste);
        // With the clipboard emptied, what the checks below read can come only from the field.
        QApplication::clipboard()->clear();
        QVERIFY(Campo("Text1")->Lunga());
        QCOMPARE(Campo("Text1")->Testo(), lungo);
        Premi("Command1");
        QCOMPARE(Etichetta("Label1")->text(), QStringLiteral("40.44"));
        // Soglia - 1 zeros and a 1 make exactly Soglia characters, the longest text that does not
        // yet count as long. The point typed next takes it over the limit, so here the field
        // becomes long by a key and not by a paste. With the 4 added the text reads 0...01.4,
        // which is 1.4, the default h.
        Campo("Text2")->PonTesto(QString(Casella::Soglia - 1, QLatin1Char('0')) +
                                 QStringLiteral("1"));
        Campo("Text2")->setFocus();
        QTest::keyClick(Campo("Text2"), Qt::Key_End);
        QTest::keyClicks(Campo("Text2"), QStringLiteral("."));
        QVERIFY(Campo("Text2")->Lunga());
        Campo("Text2")->PonTesto(Campo("Text2")->Testo() + QStringLiteral("4"));
        Premi("Command1");
        QCOMPARE(Etichetta("Label1")->text(), QStringLiteral("40.44"));
    }

    void azzeraPoiCalcola() {
        Premi("Command1");
        Premi("Command2");
        for (const char *nome : {"Text1", "Text2", "Text3"}) {
            QCOMPARE(Campo(nome)->Testo(), QString());
        }
        QCOMPARE(Etichetta("Label1")->text(), QString());
        QCOMPARE(Etichetta("Label2")->text(), QString());
        // The fields are emptied but the focus stays on the button that was clicked; it does not
        // jump back to Text1.
        QCOMPARE(QApplication::focusWidget(), Pulsante("Command2"));
        const auto scatola = DopoLaScatola([&] { Premi("Command1"); });
        QCOMPARE(scatola.testo,
                 QStringLiteral("Hai dimenticato di scrivere la larghezza della stripline in mm!"));
        QCOMPARE(Etichetta("Label1")->text(), QString());
        QCOMPARE(Etichetta("Label2")->text(), QString());
    }

    void azzeraRestituisceLaMemoria() {
        // A huge paste and Azzera, three times: the program comes back to its size each time.
        // The resident size as the kernel states it, in kB, whatever the page size.
        const auto residente = [] {
            // The answer is -1 when the file or its line is missing, which the caller turns into a
            // skipped test.
            QFile stato(QStringLiteral("/proc/self/status"));
            if (!stato.open(QIODevice::ReadOnly)) {
                return -1.0;
            }
            for (const QByteArray &riga : stato.readAll().split('\n')) {
                if (riga.startsWith("VmRSS:")) {
                    // mid(6) drops the six characters of "VmRSS:", and the first word of the rest
                    // is the number. A line giving 20480 kB becomes 20480, and then 20 MB.
                    const QByteArray kb = riga.mid(6).trimmed().split(' ').value(0);
                    return static_cast<double>(kb.toLongLong()) / 1024.0; // MB
                }
            }
            return -1.0;
        };
        if (residente() < 0) {
            QSKIP("needs /proc");
        }
        // 4 Mi characters at two bytes each make 8 MiB. The string is built before the first
        // measurement, so its own memory is already part of prima.
        const QString lungo = QStringLiteral("5.") + QString(4 * 1024 * 1024, QLatin1Char('0'));
        // Azzera is pressed once before measuring, so the starting size is that of an emptied
        // window, the same state as after each round.
        Pulsante("Command2")->click();
        const double prima = residente();
        QList<double> dopo;
        for (int giro = 0; giro < 3; ++giro) {
            QApplication::clipboard()->setText(lungo);
            Campo("Text1")->setFocus();
            QTest::keySequence(Campo("Text1"), QKeySequence::Paste);
            QApplication::clipboard()->clear();
            QCOMPARE(Campo("Text1")->Testo().size(), lungo.size());
            // The 8 MiB text is really held (not a copy-on-write share of the clipboard's).
            const double tenuto = residente();
            // The limit of 6 MB lies under the text's 8, leaving room for pages freed elsewhere in
            // the meantime.
            QVERIFY2(
                tenuto > prima + 6,
                qPrintable(QStringLiteral("%1 MB before, %2 MB holding").arg(prima).arg(tenuto)));
            Premi("Command2");
            QCOMPARE(Campo("Text1")->Testo(), QString());
            dopo << residente();
        }
        // A loose limit, since a first large paste may leave some lasting growth; the comparison
        // between rounds that follows is the strict one.
        QVERIFY2(
            dopo.last() < prima + 30,
            qPrintable(QStringLiteral("%1 MB before, %2 MB after").arg(prima).arg(dopo.last())));
        // A text kept in each round would add 8 MB a time, 16 between the first round and the
        // third, well over the 5 allowed.
        QVERIFY2(
            dopo.last() < dopo.first() + 5,
            qPrintable(QStringLiteral("%1 MB, then %2 MB").arg(dopo.first()).arg(dopo.last())));
    }

    void azzeraDaTastieraLasciaIlFuoco() {
        Pulsante("Command2")->setFocus();
        QTest::keyClick(Pulsante("Command2"), Qt::Key_Space);
        QCOMPARE(Campo("Text1")->Testo(), QString());
        QCOMPARE(QApplication::focusWidget(), Pulsante("Command2"));
    }

    void giroDelTab_data() {
        QTest::addColumn<int>("caso");
        QTest::newRow("short texts") << 0;
        QTest::newRow("a long text") << 1;
        QTest::newRow("typed into a long text") << 2;
    }
    void giroDelTab() {
        // A field keeps its place in the order whichever face it shows.
        QFETCH(int, caso);
        // The cases build on each other: 1 makes the text of Text2 long, and 2 also types into it.
        if (caso > 0) {
            Campo("Text2")->PonTesto(QString(100'000, QLatin1Char('1')));
        }
        if (caso > 1) {
            Campo("Text2")->setFocus();
            QTest::keyClicks(Campo("Text2"), QStringLiteral("2"));
            // Nothing was selected: the key goes in at the cursor, at the end.
            QCOMPARE(Campo("Text2")->Testo(),
                     QString(100'000, QLatin1Char('1')) + QLatin1Char('2'));
            // Back to where init leaves the focus, because the expected order below is counted
            // from Text1.
            Campo("Text1")->setFocus();
        }
        // The control that has the focus, by name: a field's, whatever face of it shows.
        const auto fuoco = [] {
            QWidget *widget = QApplication::focusWidget();
            // A focused widget that sits inside a Casella is reported under the field's name. If
            // the Casella itself has the focus, its parent is no Casella and its own name is used.
            auto *campo = qobject_cast<Casella *>(widget->parentWidget());
            return (campo != nullptr ? static_cast<QWidget *>(campo) : widget)->objectName();
        };
        // Starting from Text1, six Tabs visit the other five controls and come back, so the round
        // closes. The backward round then starts from Text1 as well and must wrap straight to
        // Command3.
        const QStringList atteso = {"Text2", "Text3", "Command1", "Command2", "Command3", "Text1"};
        QStringList visto;
        for (int i = 0; i < atteso.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visto << fuoco();
        }
        QCOMPARE(visto, atteso);
        QStringList indietro;
        for (int i = 0; i < atteso.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            indietro << fuoco();
        }
        QCOMPARE(indietro,
                 (QStringList{"Command3", "Command2", "Command1", "Text3", "Text2", "Text1"}));
    }

    void invioEdEscNonFannoNulla() {
        for (const char *nome : {"Text1", "Text2", "Text3"}) {
            Campo(nome)->setFocus();
            QTest::keyClick(Campo(nome), Qt::Key_Return);
            QTest::keyClick(Campo(nome), Qt::Key_Enter);
            QTest::keyClick(Campo(nome), Qt::Key_Escape);
        }
        // Gives anything the keys may have queued time to run; without it, a delayed calculation
        // or closing would come after the checks.
        QTest::qWait(20);
        QCOMPARE(Etichetta("Label1")->text(), QString());
        QVERIFY(finestra->isVisible());
        for (const char *nome : {"Command1", "Command2", "Command3"}) {
            // In a dialog, a default or auto-default button would take the Enter pressed in a
            // field, so both properties have to be off.
            QVERIFY(!Pulsante(nome)->isDefault());
            QVERIFY(!Pulsante(nome)->autoDefault());
        }
    }

    void esciTerminaIlProgramma() {
        QTimer::singleShot(0, this, [&] { Premi("Command3"); });
        QTimer::singleShot(Limite, this, [] { QCoreApplication::exit(1); }); // would mean it hung
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(!finestra->isVisible());
    }

    void chiusuraTerminaIlProgramma() {
        // Closing the window must end the event loop as Command3 does, with 0; the timer's 1 marks
        // a program still running with no window.
        QTimer::singleShot(0, this, [&] { finestra->close(); });
        QTimer::singleShot(Limite, this, [] { QCoreApplication::exit(1); });
        QCOMPARE(QCoreApplication::exec(), 0);
    }

    // The program renders the drawing ahead on a second thread; that picture must be the very
    // one the widget paints itself, letters and weights included.
    void disegnoPreparatoIdentico() {
        using morvessa::finestra::Disegno;
        auto *immagine = Controllo<QWidget>("Image1");
        std::promise<QImage> promessa;
        // The promise is fulfilled before the window is built, so the picture is ready at once and
        // the result does not depend on thread timing. It has to be rendered at the widget's own
        // size and pixel ratio, or the two images could not match.
        promessa.set_value(Disegno::Quadro(immagine->size(), immagine->devicePixelRatioF()));
        Form1 preparata(nullptr, promessa.get_future().share());
        preparata.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preparata, Limite));
        const auto quadro = [](QWidget *w) {
            // Both grabs are brought to one format without alpha, so the comparison is about the
            // pixels and not about how each image is stored.
            return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
        };
        QCOMPARE(quadro(preparata.findChild<QWidget *>(QStringLiteral("Image1"))),
                 quadro(immagine));
    }

    void disegno() {
        auto *immagine = Controllo<QWidget>("Image1");
        const QImage quadro = immagine->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect tabella = Geometria("Image1");
        // Guards against a name missing from the table, for which Geometria gives an empty
        // rectangle.
        QVERIFY(!tabella.isEmpty());
        // Equality holds at a pixel ratio of 1, which main secures by clearing the scaling
        // variables. The fixed coordinates below rely on it.
        QCOMPARE(quadro.size(), tabella.size());
        // The scale runs from 0, black, to 255, white.
        const auto grigio = [&](int x, int y) { return qGray(quadro.pixel(x, y)); };
        // The frame round the picture.
        const int destra = tabella.width() - 1;
        const int basso = tabella.height() - 1;
        for (const QPoint p : {QPoint(0, 0), QPoint(destra, 0), QPoint(0, basso),
                               QPoint(destra, basso), QPoint(350, 0), QPoint(0, 100)}) {
            QVERIFY2(grigio(p.x(), p.y()) < 64,
                     qPrintable(QStringLiteral("frame %1,%2").arg(p.x()).arg(p.y())));
        }
        // The strip: solid black.
        for (const QPoint p : {QPoint(73, 45), QPoint(158, 50), QPoint(244, 55)}) {
            QVERIFY(grigio(p.x(), p.y()) < 32);
        }
        // The board seen from above: an outline, white inside, white outside it.
        QVERIFY(grigio(14, 100) < 96);
        QVERIFY(grigio(440, 100) < 96);
        QVERIFY(grigio(227, 196) < 96);
        // The first three points are inside the outline, between x 14 and 440 and above y 196. The
        // other two are outside, one left of 14 and one right of 440.
        for (const QPoint p : {QPoint(227, 140), QPoint(100, 170), QPoint(400, 40), QPoint(5, 100),
                               QPoint(560, 150)}) {
            QCOMPARE(grigio(p.x(), p.y()), 255);
        }
        // The board edge-on: solid edges from 466 to 646 inclusive, like the other shapes,
        // hatched inside with black strokes (no grey half-tones).
        for (const int x : {466, 556, 646}) {
            QVERIFY2(grigio(x, 16) < 32 && grigio(x, 26) < 32, qPrintable(QString::number(x)));
        }
        // One column past the last must be white: a shape ending at 646 must not spill into 647.
        QCOMPARE(grigio(647, 16), 255);
        QCOMPARE(grigio(647, 26), 255);
        // Three rows between the edges at 16 and 26. Of the 170 pixels examined in each, 16 to 99
        // must be black, which rules out both an empty and a solid filling.
        for (const int y : {18, 21, 24}) {
            int nero = 0;
            int grigi = 0;
            for (int x = 470; x < 640; ++x) {
                nero += grigio(x, y) < 32 ? 1 : 0;
                // Counts values from 32 to 223, the half-tones that smoothed strokes would leave;
                // lighter ones pass as white.
                grigi += grigio(x, y) >= 32 && grigio(x, y) < 224 ? 1 : 0;
            }
            QVERIFY2(nero > 15 && nero < 100, qPrintable(QString::number(nero)));
            QVERIFY2(grigi == 0,
                     qPrintable(QStringLiteral("%1 grey pixels in row %2").arg(grigi).arg(y)));
        }
        // The hatching runs on into the last column as well.
        int ultimaColonna = 0;
        for (int y = 18; y <= 24; ++y) {
            ultimaColonna += grigio(646, y) < 32 ? 1 : 0;
        }
        QVERIFY(ultimaColonna > 0);
        // Grey-scale only.
        for (int y = 0; y < quadro.height(); y += 3) {
            // Every third pixel both ways is enough to notice colour, such as the fringes that
            // subpixel smoothing puts round letters.
            for (int x = 0; x < quadro.width(); x += 3) {
                const QRgb c = quadro.pixel(x, y);
                QVERIFY(qRed(c) == qGreen(c) && qGreen(c) == qBlue(c));
            }
        }
    }

    void icona() {
        // The window carries the application icon at the sizes a task bar asks for, from just
        // after its first frame.
        QTRY_VERIFY_WITH_TIMEOUT(!finestra->windowIcon().isNull(), Limite);
        const QIcon icona = finestra->windowIcon();
        for (const int lato : {16, 32, 48, 128}) {
            // QIcon may return a smaller pixmap than requested when it has no source that large,
            // so equality shows that the size is really provided.
            QVERIFY2(icona.pixmap(QSize(lato, lato)).size() == QSize(lato, lato),
                     qPrintable(QString::number(lato)));
        }
        // The green board and the copper strip of the installed picture.
        const QImage quadro = icona.pixmap(QSize(128, 128)).toImage();
        QCOMPARE(quadro.pixelColor(30, 35).name(), QStringLiteral("#3f7d4a"));
        QCOMPARE(quadro.pixelColor(64, 64).name(), QStringLiteral("#d9893b"));
        // The corner has to be transparent, so the icon does not appear as a filled square.
        QCOMPARE(quadro.pixelColor(2, 2).alpha(), 0);
    }

    void collocazione_data() {
        QTest::addColumn<QSize>("finestra");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QPoint>("attesa");
        const QSize dentro(737, 532);
        const QSize conCornice(741, 557); // the same window with a title bar and borders
        // Each row starts from the same request, (109, 177). Here 109 + 741 = 850 and 177 + 557 =
        // 734 are inside the area, so nothing moves.
        QTest::newRow("1280x1024: where it asks")
            << conCornice << QRect(0, 0, 1280, 1024) << QPoint(109, 177);
        QTest::newRow("1024x768: just fits")
            << QSize(737, 591) << QRect(0, 0, 1024, 768) << QPoint(109, 177);
        // 177 + 557 = 734 passes the bottom at 600, so the top becomes 600 - 557 = 43; x still
        // fits and stays at 109.
        QTest::newRow("1024x600: moved up just enough")
            << conCornice << QRect(0, 0, 1024, 600) << QPoint(109, 43);
        // The area runs from 32 to 600, so the top is 600 - 532 = 68, which is also clear of the
        // panel.
        QTest::newRow("a panel on top") << dentro << QRect(0, 32, 1024, 568) << QPoint(109, 68);
        QTest::newRow("narrow: moved left") << dentro << QRect(0, 0, 800, 800) << QPoint(63, 177);
        // Too large both ways: the window keeps the area's top left corner, so its title and first
        // controls can be reached.
        QTest::newRow("larger than the area") << dentro << QRect(0, 0, 640, 480) << QPoint(0, 0);
        // The requested x is left of this screen and is raised to 1280, while y comes down to 600
        // - 532 = 68. The two directions are settled independently.
        QTest::newRow("second screen to the right")
            << dentro << QRect(1280, 0, 800, 600) << QPoint(1280, 68);
        QTest::newRow("area offset, window fits")
            << dentro << QRect(100, 150, 1180, 874) << QPoint(109, 177);
        QTest::newRow("area starts right of the request")
            << dentro << QRect(200, 0, 1080, 1024) << QPoint(200, 177);
    }
    void collocazione() {
        // This declares a local QSize that hides the member finestra inside this function; the
        // window itself plays no part here.
        QFETCH(QSize, finestra);
        QFETCH(QRect, area);
        QFETCH(QPoint, attesa);
        const QPoint vista =
            morvessa::finestra::PosizioneSulloSchermo(QPoint(109, 177), finestra, area);
        QCOMPARE(vista, attesa);
        // A window larger than the area cannot be contained in it, so for that row the expected
        // position is the whole check.
        if (finestra.width() <= area.width() && finestra.height() <= area.height()) {
            QVERIFY(area.contains(QRect(vista, finestra)));
        }
    }

    void laFinestraStaSulloSchermo() {
        // The offscreen screen is 800 x 600, smaller than the place the window asks for.
        const QRect area = finestra->screen()->availableGeometry();
        // frameGeometry includes the title bar and borders, so the frame as well as the contents
        // has to be on the screen.
        QVERIFY(area.contains(finestra->frameGeometry()));
    }

    void menuDelCampoInItaliano() {
        const QByteArray locale = qgetenv("LC_ALL");
        QVERIFY2(locale == "C" || locale == "C.UTF-8" || locale.startsWith("it_IT"),
                 locale.constData());
        auto *campo = Campo("Text1");
        QContextMenuEvent evento(QContextMenuEvent::Mouse, QPoint(5, 5),
                                 campo->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(campo, &evento);
        // A guarded pointer, because a menu may delete itself when it closes; the clean-up below
        // then finds null instead of a dangling address.
        QPointer<QMenu> menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu != nullptr);
        // A failed check returns from the function at once. The guard closes the popup on that
        // path too, so it does not stay open and take the input of later tests.
        const auto chiudi = qScopeGuard([&] {
            if (menu)
                menu->close();
        });
        QStringList voci;
        for (const QAction *azione : menu->actions()) {
            if (!azione->isSeparator()) {
                // Leaves the bare words: the mnemonic's & is removed and the shortcut after the
                // tab cut off, so "&Copia\tCtrl+C" becomes "Copia".
                voci << azione->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
            }
        }
        QCOMPARE(voci.size(), 7);
        for (const char *inglese :
             {"Undo", "Redo", "Cut", "Copy", "Paste", "Delete", "Select All"}) {
            QVERIFY2(!voci.contains(QString::fromLatin1(inglese)), inglese);
        }
        // Five of the seven entries are compared word for word; the other two are held only to not
        // being the English ones.
        for (const char *italiano : {"Annulla", "Taglia", "Copia", "Incolla", "Seleziona tutto"}) {
            QVERIFY2(voci.contains(QString::fromLatin1(italiano)), qPrintable(voci.join(", ")));
        }
    }

    void risultatiConLeImpostazioniDellUtente() {
        // The variable names the locale the system should report. Without it the test is skipped,
        // since the comma would not be expected.
        const QByteArray atteso = qgetenv("MORVESSA_LOCALE_ATTESO");
        if (atteso.isEmpty()) {
            QSKIP("runs as its own test with LC_ALL=it_IT.UTF-8");
        }
        // Checked first: were the locale not installed, Qt would fall back to another and the
        // failures below would point at the wrong cause.
        QCOMPARE(QLocale::system().name(), QString::fromLatin1(atteso));
        QCOMPARE(QLocale::system().decimalPoint(), QStringLiteral(","));
        Premi("Command1");
        QCOMPARE(Etichetta("Label1")->text(), QStringLiteral("40,44"));
        QCOMPARE(Etichetta("Label2")->text(), QStringLiteral("0,658"));
        // What a screen reader reads: the name Zc with the value in the user's own notation.
        const QString nome =
            QAccessible::queryAccessibleInterface(Etichetta("Label1"))->text(QAccessible::Name);
        QVERIFY2(nome.contains(QStringLiteral("Zc")) && nome.endsWith(QStringLiteral("40,44")),
                 qPrintable(nome));
        // Results follow the user's notation but input does not: the comma just shown in the
        // output is refused in a field, even under this locale.
        Campo("Text2")->PonTesto(QStringLiteral("1,4"));
        const auto scatola = DopoLaScatola([&] { Premi("Command1"); });
        QVERIFY(
            scatola.testo.startsWith(QStringLiteral("Errore di inserimento dati per lo spessore")));
    }
};

// The tests measure pixels and positions, so they set the Qt variables those depend on
// themselves and pass whatever the caller's environment holds.
int main(int argc, char *argv[]) {
    for (const char *variabile :
         {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR",
          "QT_ENABLE_HIGHDPI_SCALING", "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_FONT_DPI",
          "QT_STYLE_OVERRIDE", "QT_QPA_PLATFORMTHEME", "QT_USE_PHYSICAL_DPI"}) {
        // Cleared before QApplication is built, because Qt reads these variables while starting
        // and a later change would have no effect.
        qunsetenv(variabile);
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication applicazione(argc, argv);
    // Stops here rather than letting the menu test fail later with a less direct message.
    if (!morvessa::finestra::InstallaTraduzioneQt(applicazione)) {
        qFatal("Qt's Italian translation is missing");
    }
    ProveFinestra prove;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&prove, argc, argv);
}
#include "prove_finestra.moc"
