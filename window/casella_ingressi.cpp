// What keys, clicks, input methods, drops and the menu do to the field.
#include "casella.hpp"

#include "blocco.hpp"
#include "menu.hpp"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>

#include <algorithm>
#include <memory>

namespace morvessa::finestra {

namespace {

// The text Qt's field would hold with this put in place of its selection, or at its cursor.
QString ConInserito(const QLineEdit *riga, const QString &testo) {
    QString tutto = riga->text();
    if (riga->hasSelectedText()) {
        tutto.replace(riga->selectionStart(), riga->selectionLength(), testo);
    } else {
        tutto.insert(riga->cursorPosition(), testo);
    }
    return tutto;
}

bool Oltre(const QLineEdit *riga, qsizetype aggiunti) {
    return riga->text().size() - riga->selectionLength() + aggiunti > Casella::Soglia;
}

// Qt's paste is an undo step of its own. Moving the cursor away and back ends the step that
// typing is building, as Qt's paste does before and after it inserts; the selection stays. An
// empty field has nowhere to move, and clearing it changes nothing but ends the step too.
void Separa(QLineEdit *riga) {
    if (riga->hasSelectedText()) {
        const int inizio = riga->selectionStart();
        const int lungo = riga->selectionLength();
        const bool cursoreAllInizio = riga->cursorPosition() == inizio;
        riga->setCursorPosition(cursoreAllInizio ? inizio + lungo : inizio);
        if (cursoreAllInizio) {
            riga->setSelection(inizio + lungo, -lungo);
        } else {
            riga->setSelection(inizio, lungo);
        }
    } else if (!riga->text().isEmpty()) {
        const int cursore = riga->cursorPosition();
        riga->setCursorPosition(cursore > 0 ? cursore - 1 : cursore + 1);
        riga->setCursorPosition(cursore);
    } else {
        riga->clear();
    }
}

bool TastoCancella(const QKeyEvent *tasto) {
    return tasto->key() == Qt::Key_Backspace || tasto->matches(QKeySequence::Delete) ||
           tasto->matches(QKeySequence::DeleteStartOfWord) ||
           tasto->matches(QKeySequence::DeleteEndOfWord);
}

bool Movimento(const QKeyEvent *tasto) {
    switch (tasto->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return tasto->matches(QKeySequence::SelectAll);
    }
}

// The keys the block takes; Tab and Shift+Tab go on to move the focus.
bool PresoDalBlocco(const QKeyEvent *tasto) {
    for (const auto chiave :
         {QKeySequence::Undo, QKeySequence::Redo, QKeySequence::Copy, QKeySequence::Cut,
          QKeySequence::DeleteCompleteLine, QKeySequence::Paste}) {
        if (tasto->matches(chiave)) {
            return true;
        }
    }
    return TastoCancella(tasto) || Movimento(tasto) ||
           (!tasto->text().isEmpty() && tasto->key() != Qt::Key_Tab &&
            tasto->key() != Qt::Key_Backtab);
}

bool SelezioneX() {
    return QGuiApplication::clipboard()->supportsSelection();
}

} // namespace

void Casella::Rientra() {
    // Typing after an undo or a redo is a step of its own, in Qt's field as here.
    Passo &passo = passi_[ora_];
    passo.toccato = true;
    if (passo.riga != nullptr) {
        annullando_ = true;
        Separa(passo.riga);
        annullando_ = false;
    }
}

void Casella::Incolla(bool selezione) {
    // Read once, however long: the decision and the paste use the same text.
    const QString testo = QGuiApplication::clipboard()->text(selezione ? QClipboard::Selection
                                                                       : QClipboard::Clipboard);
    QLineEdit *riga = passi_[ora_].riga;
    if (riga == nullptr) {
        Sostituisci(testo);
    } else if (testo.isEmpty() && !riga->hasSelectedText()) {
        return;
    } else if (Oltre(riga, testo.size())) {
        Sostituisci(ConInserito(riga, testo));
    } else {
        InserisciNellaRiga(riga, testo);
    }
}

void Casella::InserisciNellaRiga(QLineEdit *riga, const QString &testo) {
    Separa(riga);
    incollando_ = true;
    riga->insert(testo);
    incollando_ = false;
    Separa(riga);
}

void Casella::Copia() const {
    QGuiApplication::clipboard()->setText(passi_[ora_].lungo);
}

bool Casella::eventFilter(QObject *oggetto, QEvent *evento) {
    QLineEdit *riga = passi_[ora_].riga;
    const bool sulBlocco = oggetto == blocco_ && riga == nullptr;
    if (!sulBlocco && (riga == nullptr || oggetto != riga)) {
        return QWidget::eventFilter(oggetto, evento);
    }
    switch (evento->type()) {
    case QEvent::ShortcutOverride: {
        // The block takes the editing keys itself, as Qt's field does.
        if (sulBlocco && PresoDalBlocco(static_cast<QKeyEvent *>(evento))) {
            evento->accept();
            return true;
        }
        return false;
    }
    case QEvent::KeyPress:
        return sulBlocco ? TastoSulBlocco(static_cast<QKeyEvent *>(evento))
                         : TastoSullaRiga(riga, static_cast<QKeyEvent *>(evento));
    case QEvent::InputMethod: {
        auto *composizione = static_cast<QInputMethodEvent *>(evento);
        if (!sulBlocco) {
            return ComposizioneSullaRiga(riga, composizione);
        }
        if (!composizione->commitString().isEmpty() || !composizione->preeditString().isEmpty()) {
            ScriviSulBlocco(*composizione);
        }
        return true;
    }
    case QEvent::ContextMenu:
        ApriMenu(static_cast<QContextMenuEvent *>(evento)->globalPos());
        return true;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(evento)->button() == Qt::MiddleButton && SelezioneX()) {
            if (!sulBlocco) {
                riga->deselect();
            }
            Incolla(true);
            return true;
        }
        return false;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *trascina = static_cast<QDropEvent *>(evento);
        if (sulBlocco && trascina->mimeData()->hasText()) {
            trascina->acceptProposedAction();
            return true;
        }
        return false;
    }
    case QEvent::Drop: {
        auto *lascia = static_cast<QDropEvent *>(evento);
        if (!lascia->mimeData()->hasText() ||
            (!sulBlocco && lascia->source() == riga && lascia->dropAction() == Qt::MoveAction)) {
            return false;
        }
        const QString testo = lascia->mimeData()->text();
        if (sulBlocco) {
            Sostituisci(testo);
        } else if (riga->text().size() + testo.size() > Soglia) {
            // Qt's field drops the selection and inserts where the text is let go.
            QString tutto = riga->text();
            tutto.insert(riga->cursorPositionAt(lascia->position().toPoint()), testo);
            Sostituisci(tutto);
        } else {
            return false;
        }
        lascia->acceptProposedAction();
        return true;
    }
    default:
        return false;
    }
}

bool Casella::TastoSullaRiga(QLineEdit *riga, QKeyEvent *tasto) {
    if (tasto->matches(QKeySequence::Undo)) {
        Annulla();
        return true;
    }
    if (tasto->matches(QKeySequence::Redo)) {
        Ripeti();
        return true;
    }
    if (tasto->matches(QKeySequence::Paste)) {
        Incolla();
        return true;
    }
    if (tasto->text().isEmpty() || !Oltre(riga, tasto->text().size())) {
        return false;
    }
    // Typing past the limit: what Qt's field would insert for this key, learnt from an empty one.
    QLineEdit sonda;
    std::unique_ptr<QEvent> copia(tasto->clone());
    QCoreApplication::sendEvent(&sonda, copia.get());
    if (sonda.text().isEmpty()) {
        return false;
    }
    Sostituisci(ConInserito(riga, sonda.text()));
    return true;
}

bool Casella::ComposizioneSullaRiga(QLineEdit *riga, QInputMethodEvent *composizione) {
    if (composizione->commitString().isEmpty() && composizione->replacementLength() == 0) {
        return false;
    }
    // The text this commit makes, formed as Qt's field forms it.
    QString tutto = riga->text();
    qsizetype dove = riga->cursorPosition();
    if (riga->hasSelectedText()) {
        dove = riga->selectionStart();
        tutto.remove(dove, riga->selectionLength());
    }
    dove = std::clamp<qsizetype>(dove + composizione->replacementStart(), 0, tutto.size());
    tutto.remove(dove, composizione->replacementLength());
    tutto.insert(dove, composizione->commitString());
    if (tutto.size() <= Soglia) {
        return false;
    }
    Sostituisci(tutto);
    return true;
}

bool Casella::TastoSulBlocco(QKeyEvent *tasto) {
    if (!PresoDalBlocco(tasto)) {
        return false;
    }
    if (tasto->matches(QKeySequence::Undo)) {
        Annulla();
    } else if (tasto->matches(QKeySequence::Redo)) {
        Ripeti();
    } else if (tasto->matches(QKeySequence::Copy)) {
        Copia();
    } else if (tasto->matches(QKeySequence::Cut) ||
               tasto->matches(QKeySequence::DeleteCompleteLine)) {
        Copia();
        Cancella();
    } else if (tasto->matches(QKeySequence::Paste)) {
        Incolla();
    } else if (TastoCancella(tasto)) {
        Cancella();
    } else if (!Movimento(tasto)) { // moving leaves it all selected
        ScriviSulBlocco(*tasto);
    }
    return true;
}

void Casella::ScriviSulBlocco(const QEvent &evento) {
    QLineEdit *riga = NuovaRiga(QString());
    std::unique_ptr<QEvent> copia(evento.clone());
    QCoreApplication::sendEvent(riga, copia.get());
    const bool componendo =
        evento.type() == QEvent::InputMethod &&
        !static_cast<const QInputMethodEvent &>(evento).preeditString().isEmpty();
    if (riga->text().isEmpty() && !componendo) {
        delete riga; // a key Qt's field takes no text from
        return;
    }
    Passo passo;
    passo.riga = riga;
    passo.salta = true;
    Aggiungi(std::move(passo));
}

void Casella::ApriMenu(const QPoint &dove) {
    QLineEdit *riga = passi_[ora_].riga;
    AzioniDelMenu azioni;
    azioni.annulla = [this] { Annulla(); };
    azioni.ripeti = [this] { Ripeti(); };
    azioni.incolla = [this] { Incolla(); };
    azioni.puoiAnnullare = PuoiAnnullare();
    azioni.puoiRipetere = PuoiRipetere();
    // Whether the clipboard holds a text, without reading what may be a huge one.
    const QMimeData *appunti = QGuiApplication::clipboard()->mimeData();
    azioni.puoiIncollare = appunti != nullptr && appunti->hasText();
    if (riga != nullptr) {
        const QPointer<QLineEdit> campo(riga);
        const auto su = [campo](auto azione) {
            return [campo, azione] {
                if (campo != nullptr) {
                    (campo.data()->*azione)();
                }
            };
        };
        azioni.taglia = su(&QLineEdit::cut);
        azioni.copia = su(&QLineEdit::copy);
        azioni.elimina = su(&QLineEdit::del);
        azioni.selezionaTutto = su(&QLineEdit::selectAll);
        azioni.selezione = riga->hasSelectedText();
        azioni.puoiSelezionare =
            !riga->text().isEmpty() && riga->selectionLength() != riga->text().size();
    } else {
        azioni.taglia = [this] {
            Copia();
            Cancella();
        };
        azioni.copia = [this] { Copia(); };
        azioni.elimina = [this] { Cancella(); };
        azioni.selezionaTutto = [] {};
        azioni.selezione = true;
        azioni.puoiSelezionare = false; // it is all selected already
    }
    QMenu *menu = MenuDelCampo(azioni, faccia_);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(dove);
}

} // namespace morvessa::finestra
