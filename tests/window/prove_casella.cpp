// The field with a text of any length: against Qt's own line edit doing the same, where Qt's
// can; against what a person expects, where a long text is edited at its ends.
#include "casella.hpp"
#include "tasti_modello.hpp"
#include "traduzione.hpp"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QRandomGenerator>
#include <QtTest>

#include <limits>
#include <memory>

using morvessa::finestra::Casella;

namespace {

// The outer bound of a wait, in ms: a loaded 2-core machine is slow to show a window.
constexpr int Limite = 180'000;

// A clipboard content that counts how often its text is read.
class DatiContati : public QMimeData {
public:
    explicit DatiContati(QString testo) : testo_(std::move(testo)) {}
    mutable int letture = 0;
    QStringList formats() const override { return {QStringLiteral("text/plain")}; }
    bool hasFormat(const QString &formato) const override {
        return formato == QLatin1String("text/plain");
    }

protected:
    QVariant retrieveData(const QString &formato, QMetaType) const override {
        if (formato != QLatin1String("text/plain")) {
            return {};
        }
        ++letture;
        return testo_;
    }

private:
    QString testo_;
};

QString Lungo(qsizetype quanti = Casella::Soglia + 10) {
    QString testo;
    testo.reserve(quanti);
    for (qsizetype i = 0; i < quanti; ++i) {
        testo += QLatin1Char(i % 7 == 3 ? ' ' : char('0' + i % 10));
    }
    return testo;
}

std::u16string_view Vista(const QString &testo) {
    return {QStringView(testo).utf16(), static_cast<std::size_t>(testo.size())};
}

// One key as a keyboard delivers it, with its text.
void Tasto(QWidget *dove, const QString &tasto) {
    if (tasto.size() == 1) {
        QTest::keyClick(dove, tasto.at(0).toLatin1());
    } else {
        QTest::keySequence(dove, QKeySequence(tasto));
    }
}

} // namespace

class ProveCasella : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> finestra;
    Casella *campo = nullptr;
    QLineEdit *qt = nullptr;

private slots:
    void init() {
        finestra = std::make_unique<QWidget>();
        campo = new Casella(QStringLiteral("5"), finestra.get());
        qt = new QLineEdit(finestra.get());
        qt->setMaxLength(std::numeric_limits<int>::max());
        campo->setGeometry(0, 0, 129, 25);
        qt->setGeometry(0, 30, 129, 25);
        finestra->show();
        QVERIFY(QTest::qWaitForWindowExposed(finestra.get(), Limite));
    }
    void cleanup() { finestra.reset(); }

    // A long text as Qt's own field edits it: the same keys give the same text and cursor.
    void comeIlCampoDiQt_data() {
        QTest::addColumn<QStringList>("tasti");
        QTest::newRow("End, typing") << QStringList{"End", "1", "2", "3"};
        QTest::newRow("Home, typing") << QStringList{"Home", "9", "8"};
        QTest::newRow("Backspace at the end") << QStringList{"End", "Backspace", "Backspace"};
        QTest::newRow("Delete at the start") << QStringList{"Home", "Del", "Del"};
        QTest::newRow("arrows") << QStringList{"Home", "Right", "Right", "x", "End", "Left", "y"};
        QTest::newRow("a word back") << QStringList{"End", "Ctrl+Backspace", "z"};
        QTest::newRow("a word on") << QStringList{"Home", "Ctrl+Del", "z"};
        QTest::newRow("no word before the start") << QStringList{"Home", "Ctrl+Backspace"};
        QTest::newRow("no word after the end") << QStringList{"End", "Ctrl+Del"};
        QTest::newRow("all, typed over") << QStringList{"Ctrl+A", "7"};
        QTest::newRow("Shift+Home from the end") << QStringList{"End", "Shift+Home", "Del"};
        QTest::newRow("Shift+End, back") << QStringList{"Home", "Shift+End", "Shift+Home", "q"};
        QTest::newRow("Ctrl+K at the start") << QStringList{"Home", "Ctrl+K"};
        QTest::newRow("a part selected to the end")
            << QStringList{"Home", "Right", "Shift+End", "Del"};
        QTest::newRow("a part selected back")
            << QStringList{"End", "Shift+Left", "Shift+Left", "Shift+Left", "Del"};
        QTest::newRow("a selection left by Left and Right") << QStringList{
            "End", "Shift+Left", "Shift+Left", "Left", "x", "Shift+Right", "Right", "y"};
        QTest::newRow("Up and Down move nothing")
            << QStringList{"End", "Left", "Up", "x", "PgUp", "Down", "y", "PgDown", "z"};
    }
    void comeIlCampoDiQt() {
        QFETCH(QStringList, tasti);
        const QString testo = Lungo();
        campo->PonTesto(testo);
        qt->setText(testo);
        QVERIFY(campo->Lunga());
        for (const QString &tasto : tasti) {
            Tasto(campo, tasto);
            Tasto(qt, tasto);
            QCOMPARE(campo->Testo(), qt->text());
            QCOMPARE(campo->Cursore(), qt->cursorPosition());
        }
        QVERIFY(campo->text().size() < 100); // what it lays out stays short
    }

    // The model's cases are what Qt's own field does with the same keys on a short text, and
    // the model does the same at every key.
    void ilModelloComeIlCampoDiQt_data() {
        QTest::addColumn<int>("caso");
        for (std::size_t i = 0; i < prove::Casi().size(); ++i) {
            QTest::newRow(prove::Casi()[i].nome) << static_cast<int>(i);
        }
    }
    void ilModelloComeIlCampoDiQt() {
        QFETCH(int, caso);
        const prove::Caso &c = prove::Casi()[static_cast<std::size_t>(caso)];
        const auto di = [](std::u16string_view t) {
            return QString::fromUtf16(t.data(), static_cast<qsizetype>(t.size()));
        };
        const auto ancora = [this] {
            const int inizio = qt->selectionStart();
            return inizio < 0                       ? qt->cursorPosition()
                   : inizio == qt->cursorPosition() ? inizio + qt->selectionLength()
                                                    : inizio;
        };
        morvessa::finestra::TestoLungo modello;
        modello.Ricomincia(std::u16string(c.testo));
        qt->setText(di(c.testo));
        for (std::string_view tasto : c.tasti) {
            prove::Premi(modello, tasto);
            Tasto(qt, QString::fromLatin1(tasto.data(), static_cast<qsizetype>(tasto.size())));
            const QByteArray dove = QByteArray("after ") + QByteArray(tasto.data(), tasto.size());
            QVERIFY2(di(modello.Testo()) == qt->text(), dove.constData());
            QVERIFY2(modello.Ora().punti.cursore == qt->cursorPosition(), dove.constData());
            QVERIFY2(modello.Ora().punti.ancora == ancora(), dove.constData());
        }
        QCOMPARE(qt->text(), di(c.atteso));
        QCOMPARE(qt->cursorPosition(), c.punti.cursore);
        QCOMPARE(ancora(), c.punti.ancora);
    }

    // Random keys and pastes over short and long texts, against Qt's own field for the text
    // and the cursor, and against a model of the history for undo and redo: one step for each
    // change, typing and deleting one character at a time merging into one. The field's own
    // model, played the same keys on its own, is held to the same, its anchor too.
    void sequenzeACaso() {
        const QStringList appunti = {QString(),
                                     QStringLiteral("7"),
                                     QStringLiteral("1 2"),
                                     Lungo(Casella::Soglia / 2),
                                     Lungo(Casella::Soglia - 1),
                                     Lungo(Casella::Soglia + 1),
                                     Lungo(40'000)};
        struct Passo {
            QString testo;
            int cursore, ancora;
        };
        const auto stato = [this] {
            const int c = qt->cursorPosition(), s = qt->selectionStart();
            return Passo{qt->text(), c, s < 0 ? c : (s == c ? s + qt->selectionLength() : s)};
        };
        qt->setText(QStringLiteral("5"));
        morvessa::finestra::TestoLungo modello;
        modello.Ricomincia(u"5");
        std::vector<Passo> storia{stato()};
        std::size_t ora = 0;
        QString ultimo; // the merging kind of the last step: "scrive", "cancella" or none
        QRandomGenerator caso(qEnvironmentVariableIntValue("MORVESSA_SEME") + 20261225);
        QStringList fatti;
        for (int passo = 0; passo < 2'000; ++passo) {
            const Passo prima = stato();
            const qsizetype n = prima.testo.size();
            const bool selezione = prima.cursore != prima.ancora;
            QString tasto;
            const int scelta = static_cast<int>(caso.bounded(16));
            if (scelta < 4) {
                tasto = QString(QLatin1Char("0123456789.E "[caso.bounded(13)]));
            } else if (scelta < 12) {
                tasto = QStringList{"Backspace", "Del",   "Home",   "End",
                                    "Left",      "Right", "Ctrl+A", "Shift+Backspace"}
                            .at(scelta - 4);
            } else if (scelta == 12) {
                tasto = QStringList{"Shift+Home",      "Shift+End",        "Shift+Left",
                                    "Shift+Right",     "Ctrl+Left",        "Ctrl+Right",
                                    "Ctrl+Shift+Left", "Ctrl+Shift+Right", "Ctrl+Backspace"}
                            .at(caso.bounded(9));
            } else if (scelta == 13) {
                tasto = QStringLiteral("Ctrl+Del");
            } else if (scelta == 14) {
                const QString dato = appunti.at(caso.bounded(appunti.size()));
                QGuiApplication::clipboard()->setText(dato);
                tasto = QStringLiteral("Ctrl+V %1").arg(dato.size());
                QTest::keySequence(campo, QKeySequence::Paste);
                qt->insert(dato);
                modello.Metti(dato.toStdU16String());
            } else {
                tasto = caso.bounded(2) == 0 ? QStringLiteral("Undo") : QStringLiteral("Redo");
                const bool indietro = tasto == QLatin1String("Undo");
                QTest::keySequence(campo, indietro ? QKeySequence::Undo : QKeySequence::Redo);
                indietro ? modello.Annulla() : modello.Ripeti();
                if (indietro ? ora > 0 : ora + 1 < storia.size()) {
                    ora = indietro ? ora - 1 : ora + 1;
                    const Passo &p = storia[ora];
                    qt->setText(p.testo);
                    qt->setSelection(p.ancora, p.cursore - p.ancora);
                    ultimo.clear();
                }
            }
            // A word key over a selection takes it, as newer Qt's field does; Qt 6.4's kept
            // part of it, so there the reference is told rather than asked.
            const bool parola =
                tasto == QLatin1String("Ctrl+Backspace") || tasto == QLatin1String("Ctrl+Del");
            if (scelta < 14) {
                prove::Premi(modello, tasto.toStdString());
            }
            if (scelta < 14 && parola && selezione) {
                Tasto(campo, tasto);
                qt->del();
            } else if (scelta < 14) {
                Tasto(campo, tasto);
                Tasto(qt, tasto);
            }
            if (scelta < 14) {
                const Passo dopo = stato();
                const bool uno =
                    !selezione &&
                    (tasto.size() == 1 || tasto == QLatin1String("Backspace") ||
                     tasto == QLatin1String("Del") || tasto == QLatin1String("Shift+Backspace"));
                const QString tipo = !uno                ? QString()
                                     : tasto.size() == 1 ? QStringLiteral("scrive")
                                                         : QStringLiteral("cancella");
                if (dopo.testo != prima.testo) {
                    if (!tipo.isEmpty() && tipo == ultimo && ora > 0) {
                        storia[ora] = dopo;
                    } else {
                        storia.resize(ora + 1);
                        storia.push_back(dopo);
                        ++ora;
                    }
                    ultimo = tipo;
                } else if (dopo.cursore != prima.cursore || dopo.ancora != prima.ancora) {
                    storia[ora] = dopo;
                    ultimo.clear();
                }
            } else if (scelta == 14 && qt->text() != prima.testo) {
                storia.resize(ora + 1);
                storia.push_back(stato());
                ++ora;
                ultimo.clear();
            }
            fatti << QStringLiteral("%1 at %2 of %3").arg(tasto).arg(prima.cursore).arg(n);
            const auto dove = [&] {
                return qPrintable(QStringLiteral("step %1: %2")
                                      .arg(passo)
                                      .arg(fatti.mid(std::max<qsizetype>(0, fatti.size() - 12))
                                               .join(QStringLiteral("; "))));
            };
            if (campo->Testo() != qt->text()) {
                const QString a = campo->Testo(), b = qt->text();
                qsizetype i = 0;
                while (i < a.size() && i < b.size() && a[i] == b[i]) {
                    ++i;
                }
                QFAIL(qPrintable(
                    QStringLiteral("%1 and Qt's %2 characters differ from %3: %4 | %5; %6")
                        .arg(a.size())
                        .arg(b.size())
                        .arg(i)
                        .arg(a.mid(std::max<qsizetype>(0, i - 8), 20))
                        .arg(b.mid(std::max<qsizetype>(0, i - 8), 20))
                        .arg(QString::fromUtf8(dove()))));
            }
            QVERIFY2(campo->Cursore() == qt->cursorPosition(), dove());
            QVERIFY2(campo->Lunga() == (qt->text().size() > Casella::Soglia), dove());
            const Passo qui = stato();
            QVERIFY2(modello.Testo() == Vista(qui.testo), dove());
            QVERIFY2(modello.Ora().punti.cursore == qui.cursore, dove());
            QVERIFY2(modello.Ora().punti.ancora == qui.ancora, dove());
        }
    }

    // What shows is what it holds, where the cursor is: characters that do not print as
    // spaces, the end or the start.
    void quelloCheSiVede() {
        campo->PonTesto(QStringLiteral("\u2028") + Lungo() + QStringLiteral("5\n1.4"));
        QVERIFY(campo->displayText().endsWith(QStringLiteral("5 1.4")));
        QVERIFY(campo->displayText().startsWith(QStringLiteral("…")));
        QTest::keyClick(campo, Qt::Key_Home);
        QVERIFY(campo->displayText().startsWith(QStringLiteral(" 012 4")));
        QCOMPARE(campo->cursorPosition(), 0);
        // A paste leaves the cursor after it, nothing selected; nothing long is selected by
        // the field itself.
        QGuiApplication::clipboard()->setText(QStringLiteral("77"));
        QTest::keySequence(campo, QKeySequence::Paste);
        QCOMPARE(campo->Cursore(), 2);
        QCOMPARE(campo->InizioSelezione(), campo->FineSelezione());
        QVERIFY(campo->Testo().startsWith(QStringLiteral("77\u2028")));
    }

    // Undo and redo walk through real states only, each as it was.
    void storia() {
        const QString a = Lungo(40'000), b = Lungo(50'000);
        QTest::keySequence(campo, QKeySequence::SelectAll);
        QGuiApplication::clipboard()->setText(a);
        QTest::keySequence(campo, QKeySequence::Paste);
        QTest::keyClicks(campo, QStringLiteral("78"));
        QGuiApplication::clipboard()->setText(b);
        QTest::keySequence(campo, QKeySequence::Paste);
        QCOMPARE(campo->Testo(), a + QStringLiteral("78") + b);
        for (const QString &atteso : {a + QStringLiteral("78"), a, QStringLiteral("5")}) {
            campo->Annulla();
            QCOMPARE(campo->Testo(), atteso);
        }
        QVERIFY(!campo->PuoiAnnullare());
        campo->Annulla();
        QCOMPARE(campo->Testo(), QStringLiteral("5"));
        QTest::keySequence(campo, QKeySequence::Redo);
        QCOMPARE(campo->Testo(), a);
        // A short edit is a step too, and typing on merges into it.
        campo->PonTesto(QStringLiteral("1"));
        QTest::keyClicks(campo, QStringLiteral(".45"));
        QTest::keyClick(campo, Qt::Key_Backspace);
        QTest::keySequence(campo, QKeySequence::Undo);
        QCOMPARE(campo->Testo(), QStringLiteral("1.45"));
        QTest::keySequence(campo, QKeySequence::Undo);
        QCOMPARE(campo->Testo(), QStringLiteral("1"));
    }

    // Past the memory budget the oldest states go whole, and undo stops at the oldest kept.
    void memoria() {
        // Each state a third of the budget and more: two fit.
        const QString grande(Casella::Memoria / qsizetype(sizeof(QChar)) / 3 + 1, QLatin1Char('1'));
        for (int i = 0; i < 4; ++i) {
            campo->Sostituisci(grande + QString::number(i));
        }
        int annullati = 0;
        while (campo->PuoiAnnullare()) {
            campo->Annulla();
            ++annullati;
        }
        QCOMPARE(annullati, 1);
        QCOMPARE(campo->Testo(), grande + QStringLiteral("2"));
        campo->Svuota();
        QCOMPARE(campo->Testo(), QString());
        QVERIFY(!campo->PuoiAnnullare());
    }

    // Emptied, the field gives back a long text that it holds as the X selection, which would
    // otherwise stay in memory, and leaves a short one there.
    void svuotaLaSelezione_data() {
        QTest::addColumn<int>("quanti");
        QTest::addColumn<bool>("resta");
        QTest::newRow("short") << 5 << true;
        QTest::newRow("long") << int(Casella::Soglia) + 10 << false;
    }
    void svuotaLaSelezione() {
        QFETCH(int, quanti);
        QFETCH(bool, resta);
        QClipboard *appunti = QGuiApplication::clipboard();
        if (!appunti->supportsSelection()) {
            QSKIP("this platform has no X selection");
        }
        appunti->clear(QClipboard::Selection);
        campo->PonTesto(Lungo(quanti));
        QTest::keySequence(campo, QKeySequence::SelectAll);
        QTRY_VERIFY_WITH_TIMEOUT(appunti->ownsSelection(), Limite);
        QCOMPARE(appunti->text(QClipboard::Selection), Lungo(quanti));
        campo->Svuota();
        QCOMPARE(appunti->ownsSelection(), resta);
    }

    // On a long text, keys the field does nothing with go on to the window.
    void tastiCheProseguono_data() {
        QTest::addColumn<QString>("tasto");
        QTest::newRow("Escape") << QStringLiteral("Esc");
        QTest::newRow("Return") << QStringLiteral("Return");
        QTest::newRow("Ctrl+Q") << QStringLiteral("Ctrl+Q");
        QTest::newRow("Alt+C") << QStringLiteral("Alt+C");
    }
    void tastiCheProseguono() {
        QFETCH(QString, tasto);
        campo->PonTesto(Lungo());
        const QKeySequence sequenza(tasto);
        const auto combinazione = sequenza[0];
        QKeyEvent evento(QEvent::KeyPress, combinazione.key(), combinazione.keyboardModifiers(),
                         combinazione.key() == Qt::Key_Q || combinazione.key() == Qt::Key_C
                             ? QStringLiteral("q")
                             : QString());
        QApplication::sendEvent(campo, &evento);
        QVERIFY(!evento.isAccepted());
        QCOMPARE(campo->Testo(), Lungo());
    }

    // The menu asks the clipboard only whether it holds text; Paste reads it once.
    void menu() {
        auto *dati = new DatiContati(Lungo(100'000));
        QGuiApplication::clipboard()->setMimeData(dati);
        QContextMenuEvent evento(QContextMenuEvent::Mouse, QPoint(5, 5),
                                 campo->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(campo, &evento);
        QMenu *menu = campo->findChild<QMenu *>();
        QVERIFY(menu != nullptr);
        QCOMPARE(dati->letture, 0);
        QAction *incolla = menu->findChild<QAction *>(QStringLiteral("edit-paste"));
        QVERIFY(incolla != nullptr && incolla->isEnabled());
        incolla->trigger();
        QCOMPARE(dati->letture, 1);
        QVERIFY(campo->Lunga());
        menu->close();
    }

    // Assistive technology reads the whole text and writes it as one step; past the end
    // there is nothing to find, at once.
    void accessibile() {
        const QString testo = Lungo(100'000);
        campo->PonTesto(testo);
        QAccessibleInterface *interfaccia = QAccessible::queryAccessibleInterface(campo);
        QAccessibleTextInterface *t = interfaccia->textInterface();
        QVERIFY(t != nullptr);
        QCOMPARE(t->characterCount(), 100'000);
        QCOMPARE(t->text(0, 1000), testo.left(1000));
        QCOMPARE(t->text(99'000, 100'000), testo.right(1000));
        int inizio = -1, fine = -1;
        QCOMPARE(t->textAtOffset(100'000, QAccessible::WordBoundary, &inizio, &fine), QString());
        QCOMPARE(inizio, 100'000);
        campo->PonTesto(QStringLiteral("1.4"));
        QCOMPARE(t->text(0, t->characterCount()), QStringLiteral("1.4"));
        t->textAtOffset(3, QAccessible::SentenceBoundary, &inizio, &fine);
        interfaccia->editableTextInterface()->insertText(3, Lungo(40'000));
        QCOMPARE(campo->Testo(), QStringLiteral("1.4") + Lungo(40'000));
        campo->Annulla();
        QCOMPARE(campo->Testo(), QStringLiteral("1.4"));
    }

    // A screen reader's lines are of Riga characters, and one that would start inside a
    // surrogate pair starts with the pair.
    void righeAccessibili_data() {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<int>("dove");
        QTest::addColumn<int>("inizio");
        QTest::addColumn<int>("fine");
        const QString faccina = QString::fromUtf16(u"\U0001F600");
        const QString spezzata =
            QString(79, QLatin1Char('a')) + faccina + QString(100, QLatin1Char('b'));
        const QString intera = QString(200, QLatin1Char('a'));
        QTest::newRow("prima della coppia") << spezzata << 78 << 0 << 79;
        QTest::newRow("sulla coppia") << spezzata << 79 << 79 << 160;
        QTest::newRow("dentro la coppia") << spezzata << 80 << 79 << 160;
        QTest::newRow("fine della riga") << spezzata << 159 << 79 << 160;
        QTest::newRow("riga seguente") << spezzata << 160 << 160 << 181;
        QTest::newRow("alla fine") << spezzata << 181 << 160 << 181;
        QTest::newRow("senza coppie") << intera << 79 << 0 << 80;
        QTest::newRow("senza coppie, dopo") << intera << 80 << 80 << 160;
        QTest::newRow("senza coppie, alla fine") << intera << 200 << 160 << 200;
    }
    void righeAccessibili() {
        QFETCH(QString, testo);
        QFETCH(int, dove);
        QFETCH(int, inizio);
        QFETCH(int, fine);
        campo->PonTesto(testo);
        QAccessibleTextInterface *t = QAccessible::queryAccessibleInterface(campo)->textInterface();
        int da = -1, a = -1;
        const QString riga = t->textAtOffset(dove, QAccessible::LineBoundary, &da, &a);
        QCOMPARE(da, inizio);
        QCOMPARE(a, fine);
        QCOMPARE(riga, testo.mid(inizio, fine - inizio));
    }

    // A long text dropped on the field goes in where it lands, as in Qt's field, as one step.
    void trascinato() {
        QMimeData dati;
        dati.setText(Lungo());
        qt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        for (QLineEdit *dove : {static_cast<QLineEdit *>(campo), qt}) {
            if (dove == campo) {
                campo->PonTesto(QStringLiteral("12"));
            } else {
                dove->setText(QStringLiteral("12"));
            }
            dove->repaint(); // where a point falls is known once the text is laid out
            const QPoint punto(dove->width() - 12, dove->height() / 2);
            QDragEnterEvent entra(punto, Qt::CopyAction, &dati, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(dove, &entra);
            QVERIFY(entra.isAccepted());
            QDropEvent lascia(QPointF(punto), Qt::CopyAction, &dati, Qt::LeftButton,
                              Qt::NoModifier);
            QApplication::sendEvent(dove, &lascia);
        }
        QCOMPARE(campo->Testo(), qt->text());
        QVERIFY(campo->Lunga());
        campo->Annulla();
        QCOMPARE(campo->Testo(), QStringLiteral("12"));
    }

    // An input method's text goes in at the cursor of a long text.
    void metodoDiInput() {
        campo->PonTesto(Lungo());
        QInputMethodEvent composto;
        composto.setCommitString(QStringLiteral("é"));
        QApplication::sendEvent(campo, &composto);
        QCOMPARE(campo->Testo(), Lungo() + QStringLiteral("é"));
    }
};

int main(int argc, char **argv) {
    QApplication applicazione(argc, argv);
    morvessa::finestra::InstallaTraduzioneQt(applicazione);
    ProveCasella prove;
    return QTest::qExec(&prove, argc, argv);
}

#include "prove_casella.moc"
