// The field with a text of any length, against Qt's own field doing the same.
#include "casella.hpp"
#include "traduzione.hpp"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QtTest>

#include <limits>
#include <memory>
#include <vector>

using morvessa::finestra::Casella;

namespace {

constexpr qsizetype Soglia = Casella::Soglia;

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

// A typed character as a keyboard or xdotool delivers it: one event with the whole text.
void Digita(QWidget *dove, const QString &testo) {
    QKeyEvent premuto(QEvent::KeyPress, 0, Qt::NoModifier, testo);
    QApplication::sendEvent(dove, &premuto);
    QKeyEvent lasciato(QEvent::KeyRelease, 0, Qt::NoModifier, testo);
    QApplication::sendEvent(dove, &lasciato);
}

QString Lungo(QChar c, qsizetype quanti = Soglia + 10) {
    return QString(quanti, c);
}

QStringList VociDelMenu(QMenu *menu) {
    QStringList voci;
    for (const QAction *azione : menu->actions()) {
        voci << (azione->isSeparator() ? QStringLiteral("--") : azione->text());
    }
    return voci;
}

} // namespace

class ProveCasella : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QWidget> finestra;
    QPointer<Casella> campo;
    QPointer<QLineEdit> altro;
    QPointer<QLabel> etichetta;

    QWidget *Faccia() { return campo->Faccia(); }
    void Tasto(QKeySequence::StandardKey tasto) { QTest::keySequence(Faccia(), tasto); }
    void Tasto(Qt::Key tasto, Qt::KeyboardModifiers modi = Qt::NoModifier) {
        QTest::keyClick(Faccia(), tasto, modi);
    }
    // Typed a key at a time, each to what has the focus then, as a keyboard does.
    void Scrivi(const QString &testo) {
        for (const QChar c : testo) {
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        }
    }
    void Incolla(const QString &testo) {
        QApplication::clipboard()->setText(testo);
        Tasto(QKeySequence::Paste);
    }
    QMenu *ApriMenu() {
        QContextMenuEvent evento(QContextMenuEvent::Mouse, QPoint(5, 5),
                                 Faccia()->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(Faccia(), &evento);
        return qobject_cast<QMenu *>(QApplication::activePopupWidget());
    }
    void Scegli(const char *voce) {
        QPointer<QMenu> menu = ApriMenu();
        QVERIFY(menu != nullptr);
        auto *azione = menu->findChild<QAction *>(QLatin1String(voce));
        QVERIFY2(azione != nullptr && azione->isEnabled(), voce);
        azione->trigger();
        if (menu != nullptr) {
            menu->close();
        }
    }

private slots:
    void init() {
        finestra = std::make_unique<QWidget>();
        finestra->resize(300, 100);
        etichetta = new QLabel(QStringLiteral("w"), finestra.get());
        campo = new Casella(QStringLiteral("5"), finestra.get());
        campo->setGeometry(20, 20, 160, 24);
        campo->Nomina(QStringLiteral("larghezza w in mm"), QString());
        etichetta->setBuddy(campo->Faccia());
        altro = new QLineEdit(finestra.get());
        altro->setGeometry(20, 60, 160, 24);
        finestra->show();
        finestra->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(finestra.get()));
        campo->setFocus();
        QApplication::clipboard()->clear();
    }
    void cleanup() {
        QApplication::clipboard()->clear();
        finestra.reset();
    }

    void testoIntero() {
        // Set, typed or pasted: the field keeps the whole text, and its faces agree with it.
        const QString lungo = QStringLiteral("5.") + QString(100'000, QLatin1Char('0'));
        campo->PonTesto(lungo);
        QCOMPARE(campo->Testo(), lungo);
        QVERIFY(campo->Lunga());
        QCOMPARE(campo->Riga(), nullptr);
        campo->PonTesto(QStringLiteral("1.4"));
        QCOMPARE(campo->Testo(), QStringLiteral("1.4"));
        QCOMPARE(campo->Riga()->text(), QStringLiteral("1.4"));
        QVERIFY(!campo->PuoiAnnullare()); // a text set from outside starts the history again
        QCOMPARE(QApplication::focusWidget(), campo->Riga());
        // Exactly at the limit it is still Qt's field.
        campo->PonTesto(Lungo(QLatin1Char('1'), Soglia));
        QVERIFY(!campo->Lunga());
        campo->Svuota();
        QCOMPARE(campo->Testo(), QString());
        QVERIFY(!campo->PuoiAnnullare());
    }

    void scrivereOltreIlLimite() {
        // Typing past the limit: the text Qt's field would hold, one undo step, Qt's history kept.
        campo->PonTesto(Lungo(QLatin1Char('0'), Soglia - 1));
        QTest::keyClick(Faccia(), Qt::Key_End);
        QTest::keyClicks(Faccia(), QStringLiteral("1"));
        QTest::keyClick(Faccia(), Qt::Key_Home);
        QTest::keyClick(Faccia(), Qt::Key_End);
        QTest::keyClicks(Faccia(), QStringLiteral("."));
        QVERIFY(campo->Lunga());
        QCOMPARE(campo->Testo().size(), Soglia + 1);
        QVERIFY(campo->Testo().endsWith(QStringLiteral("01.")));
        QCOMPARE(QApplication::focusWidget(), Faccia());
        // The next key types over the block, as over a selected text.
        QTest::keyClicks(Faccia(), QStringLiteral("4"));
        QCOMPARE(campo->Testo(), QStringLiteral("4"));
        Tasto(QKeySequence::Undo);
        QCOMPARE(campo->Testo().size(), Soglia + 1);
        Tasto(QKeySequence::Undo);
        QCOMPARE(campo->Testo(), Lungo(QLatin1Char('0'), Soglia - 1) + QLatin1Char('1'));
        QCOMPARE(campo->Riga()->cursorPosition(), Soglia);
        Tasto(QKeySequence::Undo); // Qt's own step, from before the limit
        QCOMPARE(campo->Testo(), Lungo(QLatin1Char('0'), Soglia - 1));
        Tasto(QKeySequence::Redo);
        Tasto(QKeySequence::Redo);
        QCOMPARE(campo->Testo().size(), Soglia + 1);
    }

    void annullaSenzaPerdite_data() {
        QTest::addColumn<int>("caso");
        QTest::newRow("Shift+Tab in, type, undo") << 0;
        QTest::newRow("paste, type, select all, paste, undo") << 1;
        QTest::newRow("select all, Delete, undo") << 2;
    }
    void annullaSenzaPerdite() {
        QFETCH(int, caso);
        const QString a = QStringLiteral("5.") + Lungo(QLatin1Char('0'), 100'000);
        const QString b = QStringLiteral("7.") + Lungo(QLatin1Char('1'), 50'000);
        if (caso == 0) {
            campo->PonTesto(a);
            altro->setFocus();
            QTest::keyClick(altro, Qt::Key_Backtab);
            QCOMPARE(QApplication::focusWidget(), Faccia());
            QTest::keyClicks(Faccia(), QStringLiteral("1"));
            QCOMPARE(campo->Testo(), QStringLiteral("1"));
            Tasto(QKeySequence::Undo);
            QCOMPARE(campo->Testo(), a);
            Tasto(Qt::Key_Y, Qt::ControlModifier);
            QCOMPARE(campo->Testo(), QStringLiteral("1"));
            Tasto(QKeySequence::Undo);
            Tasto(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            QCOMPARE(campo->Testo(), QStringLiteral("1"));
        } else if (caso == 1) {
            Tasto(QKeySequence::SelectAll);
            Incolla(a);
            Scrivi(QStringLiteral("IMPORTANT"));
            QCOMPARE(campo->Testo(), QStringLiteral("IMPORTANT"));
            Tasto(QKeySequence::SelectAll);
            Incolla(b);
            QCOMPARE(campo->Testo(), b);
            const QStringList indietro = {QStringLiteral("IMPORTANT"), a, QStringLiteral("5")};
            for (const QString &atteso : indietro) {
                Tasto(QKeySequence::Undo);
                QCOMPARE(campo->Testo(), atteso);
            }
            QVERIFY(!campo->PuoiAnnullare());
            for (const QString &atteso : {a, QStringLiteral("IMPORTANT"), b}) {
                Tasto(QKeySequence::Redo);
                QCOMPARE(campo->Testo(), atteso);
            }
            QVERIFY(!campo->PuoiRipetere());
        } else {
            campo->PonTesto(a);
            Tasto(QKeySequence::SelectAll);
            Tasto(Qt::Key_Delete);
            QCOMPARE(campo->Testo(), QString());
            Tasto(QKeySequence::Undo);
            QCOMPARE(campo->Testo(), a);
            QVERIFY(campo->Lunga());
        }
    }

    void scrittoSulBlocco_data() {
        QTest::addColumn<QString>("testo");
        QTest::newRow("emoji") << QStringLiteral("\U0001F600");
        QTest::newRow("ZWJ family") << QStringLiteral("\U0001F469\u200D\U0001F469\u200D\U0001F467");
        QTest::newRow("soft hyphen") << QStringLiteral("\u00AD");
        QTest::newRow("right-to-left mark") << QStringLiteral("\u200F");
        QTest::newRow("private use") << QStringLiteral("\uE000");
        QTest::newRow("accented") << QStringLiteral("é");
        QTest::newRow("digit") << QStringLiteral("7");
    }
    void scrittoSulBlocco() {
        // Whatever Qt's field types over a selected text, the block takes the same way.
        QFETCH(QString, testo);
        QLineEdit qt(QStringLiteral("123"));
        qt.selectAll();
        Digita(&qt, testo);
        QVERIFY(qt.text() != QStringLiteral("123"));
        campo->PonTesto(Lungo(QLatin1Char('9')));
        Digita(Faccia(), testo);
        QCOMPARE(campo->Testo(), qt.text());
        QVERIFY(!campo->Lunga());
        QCOMPARE(QApplication::focusWidget(), campo->Riga());
    }

    void composizione() {
        // An input method's commit over the block replaces it, as over a selected text in Qt's
        // field; one that replaces characters before the cursor, near the limit, forms the text
        // Qt's field would.
        const auto commit = [](QWidget *dove, const QString &testo, int da, int quanti) {
            QInputMethodEvent evento;
            evento.setCommitString(testo, da, quanti);
            QApplication::sendEvent(dove, &evento);
        };
        QLineEdit qt(QStringLiteral("123"));
        qt.setMaxLength(std::numeric_limits<int>::max());
        qt.selectAll();
        commit(&qt, QStringLiteral("ü"), -2, 2);
        campo->PonTesto(Lungo(QLatin1Char('9')));
        commit(Faccia(), QStringLiteral("ü"), -2, 2);
        QCOMPARE(campo->Testo(), qt.text());

        const QString vicino = Lungo(QLatin1Char('0'), Soglia - 2) + QStringLiteral("ab");
        qt.setText(vicino);
        campo->PonTesto(vicino);
        commit(&qt, QStringLiteral("xyz"), -2, 2);
        commit(Faccia(), QStringLiteral("xyz"), -2, 2);
        QVERIFY(campo->Lunga());
        QCOMPARE(campo->Testo().right(8), qt.text().right(8));
        QCOMPARE(campo->Testo(), qt.text());
        Tasto(QKeySequence::Undo);
        QCOMPARE(campo->Testo(), vicino);

        // A preedit over the block starts a fresh field that shows it.
        campo->PonTesto(Lungo(QLatin1Char('9')));
        QInputMethodEvent componendo(QStringLiteral("ka"), {});
        QApplication::sendEvent(Faccia(), &componendo);
        QVERIFY(!campo->Lunga());
        QCOMPARE(campo->Riga()->inputMethodQuery(Qt::ImSurroundingText).toString(), QString());
    }

    void lasciatoSulCampo() {
        // A text dropped on the block replaces it; one that takes Qt's field past the limit
        // lands where it is let go, as Qt's field puts it.
        const auto lascia = [&](const QString &testo, QPoint dove) {
            QMimeData dati;
            dati.setText(testo);
            QDragEnterEvent entra(dove, Qt::CopyAction, &dati, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(Faccia(), &entra);
            QVERIFY(entra.isAccepted());
            QDropEvent evento(QPointF(dove), Qt::CopyAction, &dati, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(Faccia(), &evento);
            QVERIFY(evento.isAccepted());
        };
        campo->PonTesto(Lungo(QLatin1Char('9')));
        lascia(QStringLiteral("1.4"), QPoint(10, 10));
        QCOMPARE(campo->Testo(), QStringLiteral("1.4"));
        campo->PonTesto(QStringLiteral("12"));
        const QPoint fine(Faccia()->width() - 4, Faccia()->height() / 2);
        lascia(Lungo(QLatin1Char('0')), fine);
        QCOMPARE(campo->Testo(), QStringLiteral("12") + Lungo(QLatin1Char('0')));
        Tasto(QKeySequence::Undo);
        QCOMPARE(campo->Testo(), QStringLiteral("12"));
    }

    void domandeDellInputMethod() {
        campo->PonTesto(QStringLiteral("12") + Lungo(QLatin1Char('3')));
        const QWidget *blocco = Faccia();
        QVERIFY(blocco->testAttribute(Qt::WA_InputMethodEnabled));
        QVERIFY(blocco->inputMethodQuery(Qt::ImEnabled).toBool());
        const QString intorno = blocco->inputMethodQuery(Qt::ImSurroundingText).toString();
        QCOMPARE(intorno, campo->Testo().left(intorno.size()));
        QVERIFY(intorno.size() >= 1000);
        QCOMPARE(blocco->inputMethodQuery(Qt::ImAnchorPosition).toInt(), 0);
        QCOMPARE(blocco->inputMethodQuery(Qt::ImCursorPosition).toInt(), intorno.size());
    }

    void accessibile() {
        const QString lungo = QStringLiteral("5.") + Lungo(QLatin1Char('0'), 100'000);
        campo->PonTesto(lungo);
        QAccessibleInterface *interfaccia = QAccessible::queryAccessibleInterface(Faccia());
        QVERIFY(interfaccia != nullptr);
        QCOMPARE(interfaccia->role(), QAccessible::EditableText);
        QCOMPARE(interfaccia->text(QAccessible::Name), QStringLiteral("larghezza w in mm"));
        QVERIFY(interfaccia->state().editable);
        QVERIFY(interfaccia->state().focused);
        QAccessibleTextInterface *testo = interfaccia->textInterface();
        QVERIFY(testo != nullptr);
        QCOMPARE(testo->characterCount(), lungo.size());
        QCOMPARE(testo->text(0, 1000), lungo.left(1000));
        int inizio = -1, fine = -1;
        testo->selection(0, &inizio, &fine);
        QCOMPARE(inizio, 0);
        QCOMPARE(fine, lungo.size());
        // The labels stay bound to what shows.
        QCOMPARE(etichetta->buddy(), Faccia());
        QAccessibleEditableTextInterface *scrivibile = interfaccia->editableTextInterface();
        QVERIFY(scrivibile != nullptr);
        scrivibile->insertText(0, QStringLiteral("1"));
        QCOMPARE(campo->Testo(), QStringLiteral("1") + lungo);
        scrivibile = QAccessible::queryAccessibleInterface(Faccia())->editableTextInterface();
        scrivibile->deleteText(3, lungo.size() + 1);
        QCOMPARE(campo->Testo(), QStringLiteral("15."));
        // Qt's field, set through its interface, starts its own history again, as Qt's does.
        QAccessible::queryAccessibleInterface(Faccia())->setText(QAccessible::Value,
                                                                 QStringLiteral("1.4"));
        QCOMPARE(campo->Testo(), QStringLiteral("1.4"));
        Tasto(QKeySequence::Undo);
        QCOMPARE(campo->Testo(), QStringLiteral("1") + lungo);
        // A screen reader's insert into Qt's field that takes it past the limit.
        campo->PonTesto(QStringLiteral("7"));
        QAccessible::queryAccessibleInterface(Faccia())->editableTextInterface()->insertText(
            1, Lungo(QLatin1Char('8')));
        QVERIFY(campo->Lunga());
        QCOMPARE(campo->Testo(), QStringLiteral("7") + Lungo(QLatin1Char('8')));
        Tasto(QKeySequence::Undo);
        QCOMPARE(campo->Testo(), QStringLiteral("7"));
    }

    void incollaLeggeUnaVolta_data() {
        QTest::addColumn<QString>("testo");
        QTest::newRow("short") << QStringLiteral("12");
        QTest::newRow("long") << Lungo(QLatin1Char('4'));
    }
    void incollaLeggeUnaVolta() {
        // A paste reads the clipboard no more often than Qt's own paste; the menu not at all.
        QFETCH(QString, testo);
        auto *perQt = new DatiContati(testo);
        QApplication::clipboard()->setMimeData(perQt);
        QLineEdit qt;
        qt.paste();
        const int diQt = perQt->letture;
        QVERIFY(diQt >= 1);
        auto *dati = new DatiContati(testo);
        QApplication::clipboard()->setMimeData(dati);
        Tasto(QKeySequence::Paste);
        QCOMPARE(campo->Testo(), QStringLiteral("5") + testo);
        QCOMPARE(dati->letture, diQt);
        QPointer<QMenu> menu = ApriMenu();
        QVERIFY(menu != nullptr);
        QVERIFY(menu->findChild<QAction *>(QStringLiteral("edit-paste"))->isEnabled());
        menu->close();
        QCOMPARE(dati->letture, diQt);
    }

    void menuDiQt() {
        // The field's menu has Qt's own entries, words and shortcuts, and enables them as Qt does.
        QLineEdit qt(QStringLiteral("12"));
        qt.setSelection(0, 1);
        QApplication::clipboard()->setText(QStringLiteral("3"));
        std::unique_ptr<QMenu> diQt(qt.createStandardContextMenu());
        campo->PonTesto(QStringLiteral("12"));
        campo->Riga()->setSelection(0, 1);
        QPointer<QMenu> menu = ApriMenu();
        QVERIFY(menu != nullptr);
        const auto chiudi = qScopeGuard([&] {
            if (menu != nullptr) {
                menu->close();
            }
        });
        QCOMPARE(VociDelMenu(menu), VociDelMenu(diQt.get()));
        for (int i = 0; i < diQt->actions().size(); ++i) {
            QCOMPARE(menu->actions().at(i)->isEnabled(), diQt->actions().at(i)->isEnabled());
        }
    }

    void menuDelBlocco() {
        // Over a block the menu copies, deletes, cuts and pastes the whole text.
        const QString lungo = Lungo(QLatin1Char('1'), 100'000);
        campo->PonTesto(lungo);
        {
            QPointer<QMenu> menu = ApriMenu();
            QVERIFY(menu != nullptr);
            QVERIFY(!menu->findChild<QAction *>(QStringLiteral("select-all"))->isEnabled());
            QVERIFY(!menu->findChild<QAction *>(QStringLiteral("edit-undo"))->isEnabled());
            QVERIFY(!menu->findChild<QAction *>(QStringLiteral("edit-paste"))->isEnabled());
            menu->close();
        }
        Scegli("edit-copy");
        QCOMPARE(QApplication::clipboard()->text(), lungo);
        Scegli("edit-delete");
        QCOMPARE(campo->Testo(), QString());
        Scegli("edit-paste");
        QCOMPARE(campo->Testo(), lungo);
        Scegli("edit-cut");
        QCOMPARE(campo->Testo(), QString());
        Scegli("edit-undo");
        QCOMPARE(campo->Testo(), lungo);
    }

    void tastiDelBlocco() {
        // The block behaves as a wholly selected text: moving keeps it, deleting empties it.
        const QString lungo = QStringLiteral("5.") + Lungo(QLatin1Char('0'), 1'000'000);
        campo->PonTesto(lungo);
        for (Qt::Key tasto : {Qt::Key_Home, Qt::Key_Left, Qt::Key_Right, Qt::Key_End}) {
            Tasto(tasto);
            Tasto(tasto, Qt::ShiftModifier);
        }
        QTest::mouseClick(Faccia(), Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(campo->Testo(), lungo);
        Tasto(QKeySequence::Copy);
        QCOMPARE(QApplication::clipboard()->text(), lungo);
        Tasto(Qt::Key_Return); // Enter does nothing to it either
        QCOMPARE(campo->Testo(), lungo);
        for (QKeySequence::StandardKey cancella :
             {QKeySequence::Delete, QKeySequence::Cut, QKeySequence::DeleteStartOfWord}) {
            campo->PonTesto(lungo);
            Tasto(cancella);
            QCOMPARE(campo->Testo(), QString());
        }
        campo->PonTesto(lungo);
        Tasto(Qt::Key_Backspace);
        QCOMPARE(campo->Testo(), QString());
    }

    void incollaDopoUnaModifica() {
        // A paste after typing is an undo step of its own, exactly as in Qt's field.
        const auto passi = [](auto &&scrivi, auto &&incolla, auto &&annulla, auto &&testo) {
            QStringList visti;
            scrivi(QStringLiteral("25"));
            incolla(QStringLiteral("9"));
            scrivi(QStringLiteral("3"));
            visti << testo();
            for (int i = 0; i < 4; ++i) {
                annulla();
                visti << testo();
            }
            return visti;
        };
        QLineEdit qt(QStringLiteral("1.4"));
        const QStringList diQt = passi([&](const QString &t) { QTest::keyClicks(&qt, t); },
                                       [&](const QString &t) {
                                           QApplication::clipboard()->setText(t);
                                           qt.paste();
                                       },
                                       [&] { qt.undo(); }, [&] { return qt.text(); });
        campo->PonTesto(QStringLiteral("1.4"));
        const QStringList nostri =
            passi([&](const QString &t) { QTest::keyClicks(Faccia(), t); },
                  [&](const QString &t) { Incolla(t); }, [&] { Tasto(QKeySequence::Undo); },
                  [&] { return campo->Testo(); });
        QCOMPARE(nostri, diQt);
    }

    void sequenzeACaso() {
        // 10,000 random operations over short and long texts against a model of the text and
        // its undo history. Between two operations the cursor moves, so that each is an undo
        // step of its own in Qt's field as in the model. Typing just after a selection was
        // deleted joins that deletion, as Qt's field does.
        struct Stato {
            QString testo;
            bool cancellato = false; // reached by deleting a selection, not by undo or redo
        };
        std::vector<Stato> storia{{QStringLiteral("5"), false}};
        std::size_t ora = 0;
        const QStringList appunti = {QString(),
                                     QStringLiteral("7"),
                                     QStringLiteral("12"),
                                     Lungo(QLatin1Char('3'), Soglia / 2),
                                     Lungo(QLatin1Char('4'), Soglia - 1),
                                     Lungo(QLatin1Char('5'), Soglia),
                                     Lungo(QLatin1Char('6'), Soglia + 1)};
        const auto nuovo = [&](const QString &testo, bool cancellato = false) {
            storia.resize(ora + 1);
            storia.push_back({testo, cancellato});
            ++ora;
        };
        QRandomGenerator caso(20261222);
        QStringList fatti;
        for (int passo = 0; passo < 10'000; ++passo) {
            const QString testo = storia[ora].testo;
            const bool lungo = testo.size() > Soglia;
            const bool tutto = caso.bounded(2) == 0; // select all first, or go to the end
            QString descrizione = QStringLiteral("%1 chars, %2: ")
                                      .arg(testo.size())
                                      .arg(tutto ? QStringLiteral("all") : QStringLiteral("end"));
            if (!lungo) {
                Tasto(Qt::Key_Home);
                Tasto(Qt::Key_End);
            }
            if (tutto) {
                Tasto(QKeySequence::SelectAll);
            }
            const bool selezione = !testo.isEmpty() && (tutto || lungo);
            switch (caso.bounded(7)) {
            case 0: { // type
                const QChar c = QLatin1Char("0123456789.E"[caso.bounded(12)]);
                descrizione += QStringLiteral("type ") + c;
                QTest::keyClick(Faccia(), c.toLatin1());
                if (!selezione && storia[ora].cancellato && testo.isEmpty()) {
                    storia[ora].testo = c; // joins the deletion
                    storia.resize(ora + 1);
                } else {
                    nuovo(selezione ? QString(c) : testo + c);
                }
                break;
            }
            case 1: { // paste
                const QString dato = appunti.at(caso.bounded(appunti.size()));
                descrizione += QStringLiteral("paste %1").arg(dato.size());
                Incolla(dato);
                if (selezione) {
                    nuovo(dato);
                } else if (!dato.isEmpty()) {
                    nuovo(testo + dato);
                }
                break;
            }
            case 2: // cut
                descrizione += QStringLiteral("cut");
                Tasto(QKeySequence::Cut);
                if (selezione) {
                    QCOMPARE(QApplication::clipboard()->text(), testo);
                    nuovo(QString(), true);
                }
                break;
            case 3: // Backspace
                descrizione += QStringLiteral("backspace");
                Tasto(Qt::Key_Backspace);
                if (selezione) {
                    nuovo(QString(), true);
                } else if (!testo.isEmpty()) {
                    nuovo(testo.chopped(1));
                }
                break;
            case 4: // Delete: only over a selection, since the cursor is at the end
                descrizione += QStringLiteral("delete");
                Tasto(Qt::Key_Delete);
                if (selezione) {
                    nuovo(QString(), true);
                }
                break;
            case 5:
                descrizione += QStringLiteral("undo");
                Tasto(QKeySequence::Undo);
                if (ora > 0) {
                    storia[--ora].cancellato = false;
                }
                break;
            default:
                descrizione += QStringLiteral("redo");
                Tasto(QKeySequence::Redo);
                if (ora + 1 < storia.size()) {
                    storia[++ora].cancellato = false;
                }
                break;
            }
            fatti << descrizione;
            const QString &atteso = storia[ora].testo;
            const QString visto = campo->Testo();
            QVERIFY2(visto == atteso && campo->Lunga() == (atteso.size() > Soglia),
                     qPrintable(QStringLiteral("step %1 (%2): %3 characters, %4 expected")
                                    .arg(passo)
                                    .arg(fatti.mid(std::max<qsizetype>(fatti.size() - 20, 0))
                                             .join(QStringLiteral("; ")))
                                    .arg(visto.size())
                                    .arg(atteso.size())));
            // The model keeps as many long texts as the field promises: drop older history.
            std::size_t lunghi = 0;
            for (std::size_t i = storia.size(); i-- > 0;) {
                if (storia[i].testo.size() > Soglia && ++lunghi > Casella::LunghiRicordati) {
                    storia.erase(storia.begin(), storia.begin() + static_cast<long>(i) + 1);
                    ora -= i + 1;
                    break;
                }
            }
        }
    }
};

int main(int argc, char *argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication applicazione(argc, argv);
    morvessa::finestra::InstallaTraduzioneQt(applicazione);
    ProveCasella prove;
    return QTest::qExec(&prove, argc, argv);
}

#include "prove_casella.moc"
