// The field: Qt's line edit for a short text, a preview for a long one, one history.
#include "casella.hpp"

#include "menu.hpp"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include <algorithm>
#include <limits>

namespace morvessa::finestra {

namespace {

// How much of a long text shows on either side of its cursor.
constexpr qsizetype Intorno = 40;

// A position that does not split a surrogate pair.
qsizetype Intero(const QString &testo, qsizetype i) {
    return i > 0 && i < testo.size() && testo.at(i).isLowSurrogate() ? i - 1 : i;
}

// What Qt's field shows of a character that does not print: a space.
QString Pulito(QString testo) {
    for (QChar &c : testo) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator) {
            c = QLatin1Char(' ');
        }
    }
    return testo;
}

bool Cancellazione(const QKeyEvent *tasto) {
    return tasto->key() == Qt::Key_Backspace || tasto->matches(QKeySequence::Delete);
}

} // namespace

Casella::Casella(const QString &testo, QWidget *genitore) : QLineEdit(genitore) {
    Accessibile();
    setMaxLength(std::numeric_limits<int>::max()); // a pasted field is kept whole
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PonTesto(testo);
}

Casella::Stato Casella::Ora() const {
    if (lunga_) {
        const int n = static_cast<int>(lungo_.size());
        const int c = static_cast<int>(cursore_);
        return {lungo_, c, tutto_ ? (c == 0 ? n : 0) : c};
    }
    const int c = cursorPosition();
    const int inizio = selectionStart();
    return {text(), c, inizio < 0 ? c : (c == inizio ? inizio + selectionLength() : inizio)};
}

int Casella::Cursore() const {
    return Ora().cursore;
}
int Casella::InizioSelezione() const {
    const Stato s = Ora();
    return std::min(s.cursore, s.ancora);
}
int Casella::FineSelezione() const {
    const Stato s = Ora();
    return std::max(s.cursore, s.ancora);
}

void Casella::Seleziona(int inizio, int fine) {
    const int n = static_cast<int>(Testo().size());
    inizio = std::clamp(inizio, 0, n);
    fine = std::clamp(fine, 0, n);
    if (lunga_ && inizio != fine && (std::min(inizio, fine) != 0 || std::max(inizio, fine) != n)) {
        inizio = fine; // a long text is selected all or not at all
    }
    Mostra({Testo(), fine, inizio});
    ultimo_ = Modo::Altro;
}

void Casella::Mostra(const Stato &stato) {
    lunga_ = stato.testo.size() > Soglia;
    if (!lunga_) {
        lungo_.clear();
        if (text() != stato.testo) {
            setText(stato.testo);
        }
        setSelection(stato.ancora, stato.cursore - stato.ancora);
    } else {
        lungo_ = stato.testo;
        const qsizetype n = lungo_.size();
        tutto_ = stato.ancora != stato.cursore;
        cursore_ = std::clamp<qsizetype>(stato.cursore, 0, n);
        // The text around the cursor, with an ellipsis where it goes on.
        const qsizetype da = Intero(lungo_, std::max<qsizetype>(0, cursore_ - Intorno));
        const qsizetype a = Intero(lungo_, std::min(n, cursore_ + Intorno));
        const QString prima = da > 0 ? QStringLiteral("…") : QString();
        setText(prima + Pulito(lungo_.mid(da, a - da)) + (a < n ? QStringLiteral("…") : QString()));
        const int dove = static_cast<int>(prima.size() + cursore_ - da);
        if (tutto_) {
            setSelection(cursore_ == 0 ? static_cast<int>(text().size()) : 0,
                         cursore_ == 0 ? -static_cast<int>(text().size())
                                       : static_cast<int>(text().size()));
        } else {
            setCursorPosition(dove);
        }
    }
}

void Casella::Registra(Modo modo) {
    Stato stato = Ora();
    if (!lunga_ && stato.testo.size() > Soglia) {
        Mostra(stato); // now long
        stato = Ora();
    }
    if (modo != Modo::Altro && modo == ultimo_ && ora_ > 0) {
        storia_[ora_] = stato;
    } else {
        storia_.resize(ora_ + 1);
        storia_.push_back(stato);
        ++ora_;
    }
    ultimo_ = modo;
    // The oldest states go, whole, past the memory budget.
    qsizetype totale = 0;
    for (const Stato &s : storia_) {
        totale += s.testo.size() * qsizetype(sizeof(QChar));
    }
    while (totale > Memoria && ora_ > 0) {
        totale -= storia_.front().testo.size() * qsizetype(sizeof(QChar));
        storia_.erase(storia_.begin());
        --ora_;
    }
}

void Casella::Cambia(const QString &testo, int cursore, Modo modo) {
    Mostra({testo, cursore, cursore});
    Registra(modo);
}

void Casella::PonTesto(const QString &testo) {
    storia_.assign(1, Stato{testo, static_cast<int>(testo.size()), static_cast<int>(testo.size())});
    ora_ = 0;
    ultimo_ = Modo::Altro;
    Mostra(storia_[0]);
}

void Casella::Svuota() {
    const bool lungo = std::any_of(storia_.begin(), storia_.end(),
                                   [](const Stato &s) { return s.testo.size() > Soglia; });
    PonTesto(QString());
    storia_.shrink_to_fit();
    // A long text that was the primary selection would stay in memory as long as it is.
    QClipboard *appunti = QGuiApplication::clipboard();
    if (lungo && appunti->supportsSelection() && appunti->ownsSelection()) {
        appunti->clear(QClipboard::Selection);
    }
}

void Casella::Sostituisci(const QString &testo) {
    Cambia(testo, static_cast<int>(testo.size()), Modo::Altro);
}

void Casella::Annulla() {
    if (ora_ > 0) {
        Mostra(storia_[--ora_]);
        ultimo_ = Modo::Altro;
    }
}

void Casella::Ripeti() {
    if (ora_ + 1 < storia_.size()) {
        Mostra(storia_[++ora_]);
        ultimo_ = Modo::Altro;
    }
}

void Casella::Inserisci(const QString &testo, Modo modo) {
    const Stato s = Ora();
    const int da = std::min(s.cursore, s.ancora);
    const int a = std::max(s.cursore, s.ancora);
    Cambia(s.testo.left(da) + testo + s.testo.mid(a), da + static_cast<int>(testo.size()), modo);
}

void Casella::Incolla(QClipboard::Mode modo) {
    // Read once, however long, and sized here before Qt's field could see it.
    const QString testo = QGuiApplication::clipboard()->text(modo);
    if (!testo.isEmpty()) {
        Inserisci(testo);
    }
}

void Casella::Copia(bool taglia) {
    const Stato s = Ora();
    if (s.cursore == s.ancora) {
        return;
    }
    const int da = std::min(s.cursore, s.ancora);
    QGuiApplication::clipboard()->setText(s.testo.mid(da, std::abs(s.cursore - s.ancora)));
    if (taglia) {
        Cambia(s.testo.left(da) + s.testo.mid(std::max(s.cursore, s.ancora)), da, Modo::Altro);
    }
}

void Casella::Possiedi() const {
    if (tutto_ && QGuiApplication::clipboard()->supportsSelection()) {
        QGuiApplication::clipboard()->setText(lungo_, QClipboard::Selection);
    }
}

void Casella::keyPressEvent(QKeyEvent *tasto) {
    if (tasto->matches(QKeySequence::Undo)) {
        Annulla();
        return;
    }
    if (tasto->matches(QKeySequence::Redo)) {
        Ripeti();
        return;
    }
    if (tasto->matches(QKeySequence::Paste)) {
        // As Qt's field: Ctrl+Shift+Insert on X11 pastes the X selection.
        const bool x = tasto->key() == Qt::Key_Insert &&
                       tasto->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                       QGuiApplication::clipboard()->supportsSelection();
        Incolla(x ? QClipboard::Selection : QClipboard::Clipboard);
        return;
    }
    if (lunga_) {
        TastoLungo(tasto);
        return;
    }
    const Stato prima = Ora();
    QLineEdit::keyPressEvent(tasto);
    const Stato dopo = Ora();
    if (dopo.testo != prima.testo) {
        const bool uno = prima.cursore == prima.ancora;
        Registra(!uno                       ? Modo::Altro
                 : Cancellazione(tasto)     ? Modo::Cancella
                 : !tasto->text().isEmpty() ? Modo::Scrive
                                            : Modo::Altro);
    } else if (dopo.cursore != prima.cursore || dopo.ancora != prima.ancora) {
        ultimo_ = Modo::Altro; // a move ends the step that typing builds
        storia_[ora_] = dopo;
    }
}

void Casella::TastoLungo(QKeyEvent *tasto) {
    const qsizetype n = lungo_.size();
    const bool estendi = tasto->modifiers() & Qt::ShiftModifier;
    // Where a key moves the cursor: an end, or a character along.
    qsizetype meta = -1;
    if (tasto->matches(QKeySequence::MoveToStartOfLine) ||
        tasto->matches(QKeySequence::MoveToStartOfDocument) ||
        tasto->matches(QKeySequence::SelectStartOfLine) ||
        tasto->matches(QKeySequence::SelectStartOfDocument) || tasto->key() == Qt::Key_Up ||
        tasto->key() == Qt::Key_PageUp) {
        meta = 0;
    } else if (tasto->matches(QKeySequence::MoveToEndOfLine) ||
               tasto->matches(QKeySequence::MoveToEndOfDocument) ||
               tasto->matches(QKeySequence::SelectEndOfLine) ||
               tasto->matches(QKeySequence::SelectEndOfDocument) || tasto->key() == Qt::Key_Down ||
               tasto->key() == Qt::Key_PageDown) {
        meta = n;
    } else if (tasto->key() == Qt::Key_Left && !estendi) {
        meta = tutto_ ? 0 : Intero(lungo_, std::max<qsizetype>(0, cursore_ - 1));
    } else if (tasto->key() == Qt::Key_Right && !estendi) {
        meta =
            tutto_
                ? n
                : std::min(n, cursore_ +
                                  (lungo_.at(std::min(cursore_, n - 1)).isHighSurrogate() ? 2 : 1));
    }
    if (meta >= 0) {
        // With Shift, from one end to the other selects all; back again, nothing.
        const bool tutto =
            estendi && (meta == 0 || meta == n) && (tutto_ ? false : meta != cursore_);
        Mostra(
            {lungo_, static_cast<int>(meta), static_cast<int>(tutto ? (meta == 0 ? n : 0) : meta)});
        ultimo_ = Modo::Altro;
        storia_[ora_] = Ora();
        Possiedi();
        return;
    }
    if (tasto->matches(QKeySequence::SelectAll)) {
        Seleziona(0, static_cast<int>(n));
        storia_[ora_] = Ora();
        Possiedi();
        return;
    }
    if (tasto->matches(QKeySequence::Copy) || tasto->matches(QKeySequence::Cut)) {
        Copia(tasto->matches(QKeySequence::Cut));
        return;
    }
    // Deleting: the selection if any, else a character, a word or a line around the cursor.
    qsizetype da = -1, a = -1;
    Modo modo = Modo::Altro;
    if (tutto_ && (Cancellazione(tasto) || tasto->matches(QKeySequence::DeleteStartOfWord) ||
                   tasto->matches(QKeySequence::DeleteEndOfWord) ||
                   tasto->matches(QKeySequence::DeleteCompleteLine))) {
        da = 0;
        a = n;
    } else if (tasto->key() == Qt::Key_Backspace && tasto->modifiers() == Qt::NoModifier) {
        da = Intero(lungo_, std::max<qsizetype>(0, cursore_ - 1));
        a = cursore_;
        modo = Modo::Cancella;
    } else if (tasto->matches(QKeySequence::Delete)) {
        da = cursore_;
        a = std::min(n, cursore_ + 1);
        a = a < n && lungo_.at(a).isLowSurrogate() ? a + 1 : a;
        modo = Modo::Cancella;
    } else if (tasto->matches(QKeySequence::DeleteStartOfWord)) {
        da = cursore_;
        while (da > 0 && lungo_.at(da - 1).isSpace()) {
            --da;
        }
        while (da > 0 && !lungo_.at(da - 1).isSpace()) {
            --da;
        }
        a = cursore_;
    } else if (tasto->matches(QKeySequence::DeleteEndOfWord)) {
        // As Qt's field: to the start of the next word, past this one and its blanks.
        a = cursore_;
        while (a < n && !lungo_.at(a).isSpace()) {
            ++a;
        }
        while (a < n && lungo_.at(a).isSpace()) {
            ++a;
        }
        da = cursore_;
    } else if (tasto->matches(QKeySequence::DeleteEndOfLine)) {
        da = cursore_;
        a = n;
    } else if (tasto->matches(QKeySequence::DeleteCompleteLine)) {
        da = 0;
        a = n;
    }
    if (da >= 0) {
        if (a > da) {
            Cambia(lungo_.left(da) + lungo_.mid(a), static_cast<int>(da), modo);
        }
        return;
    }
    // Printable text, typed without Ctrl, Alt or Meta, goes in at the cursor; every other key
    // (Return, Escape, shortcuts) goes on to the window.
    const QString testo = tasto->text();
    const bool stampabile =
        !testo.isEmpty() && std::all_of(testo.begin(), testo.end(),
                                        [](QChar c) { return c.isPrint() || c.isSurrogate(); });
    if (stampabile &&
        !(tasto->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        Inserisci(testo, Modo::Scrive);
        return;
    }
    tasto->ignore();
}

void Casella::inputMethodEvent(QInputMethodEvent *evento) {
    if (lunga_) {
        // What an input method commits goes in as typed; its preedit is not shown.
        if (!evento->commitString().isEmpty()) {
            Inserisci(evento->commitString(), Modo::Scrive);
        }
        evento->accept();
        return;
    }
    const QString prima = text();
    QLineEdit::inputMethodEvent(evento);
    if (text() != prima && evento->preeditString().isEmpty()) {
        Registra(Modo::Scrive);
    }
}

qsizetype Casella::CursoreDa(const QPoint &punto) {
    const qsizetype n = lungo_.size();
    const qsizetype da = Intero(lungo_, std::max<qsizetype>(0, cursore_ - Intorno));
    const qsizetype prima = da > 0 ? 1 : 0;
    const qsizetype dove = cursorPositionAt(punto);
    return Intero(lungo_, std::clamp<qsizetype>(da + dove - prima, 0, n));
}

void Casella::mousePressEvent(QMouseEvent *evento) {
    if (lunga_ && evento->button() == Qt::LeftButton) {
        setFocus(Qt::MouseFocusReason);
        Mostra({lungo_, static_cast<int>(CursoreDa(evento->position().toPoint())),
                static_cast<int>(CursoreDa(evento->position().toPoint()))});
        ultimo_ = Modo::Altro;
        storia_[ora_] = Ora();
        return;
    }
    if (evento->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        return; // pasted on release, as in Qt's field
    }
    const Stato prima = Ora();
    QLineEdit::mousePressEvent(evento);
    if (Ora().cursore != prima.cursore || Ora().ancora != prima.ancora) {
        ultimo_ = Modo::Altro;
    }
}

void Casella::mouseMoveEvent(QMouseEvent *evento) {
    if (!lunga_) {
        QLineEdit::mouseMoveEvent(evento);
    }
}

void Casella::mouseReleaseEvent(QMouseEvent *evento) {
    if (evento->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        // The X selection, pasted where the click is.
        const int dove = lunga_ ? static_cast<int>(CursoreDa(evento->position().toPoint()))
                                : cursorPositionAt(evento->position().toPoint());
        Mostra({Testo(), dove, dove});
        Incolla(QClipboard::Selection);
        return;
    }
    if (!lunga_) {
        QLineEdit::mouseReleaseEvent(evento);
        storia_[ora_] = Ora();
    }
}

void Casella::mouseDoubleClickEvent(QMouseEvent *evento) {
    if (evento->button() == Qt::MiddleButton) {
        mousePressEvent(evento); // middle clicks in a row each paste once
        return;
    }
    if (!lunga_) {
        QLineEdit::mouseDoubleClickEvent(evento);
        return;
    }
    Seleziona(0, static_cast<int>(lungo_.size()));
    Possiedi();
}

void Casella::focusInEvent(QFocusEvent *evento) {
    QLineEdit::focusInEvent(evento);
    const auto motivo = evento->reason();
    if (lunga_ && (motivo == Qt::TabFocusReason || motivo == Qt::BacktabFocusReason ||
                   motivo == Qt::ShortcutFocusReason)) {
        Seleziona(0, static_cast<int>(lungo_.size())); // as Qt's field selects all
    }
}

void Casella::dropEvent(QDropEvent *evento) {
    const QMimeData *dati = evento->mimeData();
    if (!dati->hasText() || (evento->source() == this && evento->dropAction() == Qt::MoveAction)) {
        if (!lunga_) {
            QLineEdit::dropEvent(evento);
            Registra(Modo::Altro);
        }
        return;
    }
    // Let go where it lands, in place of nothing: Qt's field drops the selection first.
    const QPoint punto = evento->position().toPoint();
    const int dove = lunga_ ? static_cast<int>(CursoreDa(punto)) : cursorPositionAt(punto);
    Mostra({Testo(), dove, dove});
    Inserisci(dati->text());
    evento->acceptProposedAction();
    setFocus(Qt::MouseFocusReason);
}

void Casella::contextMenuEvent(QContextMenuEvent *evento) {
    const Stato s = Ora();
    AzioniDelMenu azioni;
    azioni.annulla = [this] { Annulla(); };
    azioni.ripeti = [this] { Ripeti(); };
    azioni.taglia = [this] { Copia(true); };
    azioni.copia = [this] { Copia(false); };
    azioni.incolla = [this] { Incolla(); };
    azioni.elimina = [this] { Inserisci(QString()); };
    azioni.selezionaTutto = [this] { Seleziona(0, static_cast<int>(Testo().size())); };
    azioni.puoiAnnullare = PuoiAnnullare();
    azioni.puoiRipetere = PuoiRipetere();
    azioni.selezione = s.cursore != s.ancora;
    const QMimeData *appunti = QGuiApplication::clipboard()->mimeData();
    azioni.puoiIncollare = appunti != nullptr && appunti->hasText();
    azioni.puoiSelezionare = !s.testo.isEmpty() && std::abs(s.cursore - s.ancora) < s.testo.size();
    QMenu *menu = MenuDelCampo(azioni, this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(evento->globalPos());
}

} // namespace morvessa::finestra
