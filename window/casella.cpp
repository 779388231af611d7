#include "casella.hpp"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>

#include <algorithm>

namespace morvessa::finestra {

namespace {

// Qt's field keeps this much room between its frame and its text.
constexpr int MargineOrizzontale = 2;

// Words for moving by word: letters and digits, blanks, and everything else.
int Classe(QChar carattere) {
    if (carattere.isLetterOrNumber() || carattere == QLatin1Char('_')) {
        return 1;
    }
    return carattere.isSpace() ? 0 : 2;
}

// Qt's field menu: its actions in their order. Newer Qt names them so; older Qt leaves them
// unnamed, and then they are named here.
void NominaLeVoci(QMenu *menu) {
    static constexpr const char *Nomi[] = {"edit-undo",  "edit-redo",   "edit-cut",  "edit-copy",
                                           "edit-paste", "edit-delete", "select-all"};
    std::size_t indice = 0;
    for (QAction *voce : menu->actions()) {
        if (voce->isSeparator() || voce->menu() != nullptr) {
            continue;
        }
        if (indice < std::size(Nomi) && voce->objectName().isEmpty()) {
            voce->setObjectName(QLatin1String(Nomi[indice]));
        }
        ++indice;
    }
}

} // namespace

Casella::Casella(const QString &testo, QWidget *genitore) : QLineEdit(testo, genitore) {
    // Any text that reaches Qt's field longer than it should hold (set from outside, typed or
    // composed) is taken over at once.
    connect(this, &QLineEdit::textChanged, this, [this](const QString &nuovo) {
        if (lunga_ || cambiando_ || nuovo.size() <= Soglia) {
            return;
        }
        const qsizetype cursore = cursorPosition();
        qsizetype ancora = cursore;
        if (hasSelectedText()) {
            ancora = selectionStart() == cursore ? selectionEnd() : selectionStart();
        }
        primaValida_ = false;
        EntraLunga(nuovo, cursore, ancora);
    });
}

QString Casella::Testo() const {
    return lunga_ ? lungo_ : text();
}

void Casella::Svuota() {
    // Handed to Qt's field empty: setText also drops Qt's undo history, where clear() would
    // be an undo step itself.
    lungo_ = QString();
    cursore_ = ancora_ = inizio_ = 0;
    TornaCorta();
}

void Casella::EntraLunga(QString testo, qsizetype cursore, qsizetype ancora) {
    lungo_ = std::move(testo);
    cursore_ = cursore;
    ancora_ = ancora;
    lunga_ = true;
    cambiando_ = true;
    setText(QString());
    cambiando_ = false;
    inizio_ = 0;
    MostraCursore();
    AvviaLampeggio();
    update();
}

void Casella::TornaCorta() {
    const QString testo = std::exchange(lungo_, QString());
    lunga_ = false;
    lampeggio_.stop();
    prima_ = QString();
    primaValida_ = false;
    cambiando_ = true;
    setText(testo);
    if (ancora_ != cursore_) {
        setSelection(static_cast<int>(ancora_), static_cast<int>(cursore_ - ancora_));
    } else {
        setCursorPosition(static_cast<int>(cursore_));
    }
    cambiando_ = false;
    update();
}

void Casella::DopoModifica() {
    if (lungo_.size() <= Soglia) {
        TornaCorta();
        return;
    }
    MostraCursore();
    AvviaLampeggio();
    update();
}

bool Casella::RestaCorta(const QString &testo) const {
    return text().size() - selectedText().size() + testo.size() <= Soglia;
}

void Casella::Inserisci(const QString &testo) {
    if (!lunga_) {
        if (RestaCorta(testo)) {
            insert(testo);
            return;
        }
        const qsizetype da = hasSelectedText() ? selectionStart() : cursorPosition();
        QString tutto = text();
        tutto.replace(da, selectedText().size(), testo);
        prima_ = text();
        cursorePrima_ = cursorPosition();
        primaValida_ = true;
        EntraLunga(std::move(tutto), da + testo.size(), da + testo.size());
        return;
    }
    const qsizetype da = InizioSelezione();
    lungo_.replace(da, FineSelezione() - da, testo);
    cursore_ = ancora_ = da + testo.size();
    DopoModifica();
}

void Casella::Incolla(bool selezione) {
    if (isReadOnly()) {
        return;
    }
    const QString testo = QGuiApplication::clipboard()->text(selezione ? QClipboard::Selection
                                                                       : QClipboard::Clipboard);
    if (!lunga_ && !selezione && RestaCorta(testo)) {
        paste(); // Qt's own, which also makes the paste an undo step of its own
        return;
    }
    if (!testo.isEmpty() || (lunga_ ? cursore_ != ancora_ : hasSelectedText())) {
        Inserisci(testo);
    }
}

void Casella::Copia(bool selezione) const {
    if (cursore_ == ancora_ || echoMode() != QLineEdit::Normal) {
        return;
    }
    QGuiApplication::clipboard()->setText(
        lungo_.mid(InizioSelezione(), FineSelezione() - InizioSelezione()),
        selezione ? QClipboard::Selection : QClipboard::Clipboard);
}

void Casella::Cancella(qsizetype da, qsizetype a) {
    if (a <= da) {
        return;
    }
    lungo_.remove(da, a - da);
    cursore_ = ancora_ = da;
    DopoModifica();
}

void Casella::Sposta(qsizetype posizione, bool estendi) {
    posizione = std::clamp<qsizetype>(posizione, 0, lungo_.size());
    // Never between the two halves of a character outside the basic plane.
    if (posizione > 0 && posizione < lungo_.size() && lungo_.at(posizione).isLowSurrogate() &&
        lungo_.at(posizione - 1).isHighSurrogate()) {
        posizione += posizione >= cursore_ ? 1 : -1;
    }
    cursore_ = posizione;
    if (!estendi) {
        ancora_ = posizione;
    }
    MostraCursore();
    AvviaLampeggio();
    update();
}

qsizetype Casella::ParolaSeguente(qsizetype da) const {
    const qsizetype fine = lungo_.size();
    if (da < fine) {
        const int classe = Classe(lungo_.at(da));
        while (da < fine && Classe(lungo_.at(da)) == classe) {
            ++da;
        }
    }
    while (da < fine && Classe(lungo_.at(da)) == 0) {
        ++da;
    }
    return da;
}

qsizetype Casella::ParolaPrecedente(qsizetype da) const {
    while (da > 0 && Classe(lungo_.at(da - 1)) == 0) {
        --da;
    }
    if (da > 0) {
        const int classe = Classe(lungo_.at(da - 1));
        while (da > 0 && Classe(lungo_.at(da - 1)) == classe) {
            --da;
        }
    }
    return da;
}

void Casella::Annulla() {
    if (!primaValida_ || isReadOnly()) {
        return;
    }
    lungo_ = std::exchange(prima_, QString());
    cursore_ = ancora_ = cursorePrima_;
    TornaCorta();
}

void Casella::SelezionaTutto() {
    ancora_ = 0;
    Sposta(lungo_.size(), true);
}

void Casella::Taglia() {
    if (isReadOnly() || echoMode() != QLineEdit::Normal) {
        return;
    }
    Copia();
    Cancella(InizioSelezione(), FineSelezione());
}

bool Casella::TastoLungo(QKeyEvent *evento) {
    using K = QKeySequence;
    const auto tasto = [evento](K::StandardKey chiave) { return evento->matches(chiave); };
    const bool selezione = cursore_ != ancora_;
    const auto avanti = [this](qsizetype da) {
        return da < lungo_.size() && lungo_.at(da).isHighSurrogate() ? da + 2 : da + 1;
    };
    const auto indietro = [this](qsizetype da) {
        return da > 1 && lungo_.at(da - 1).isLowSurrogate() ? da - 2 : da - 1;
    };
    const bool modificabile = !isReadOnly();

    if (tasto(K::Undo)) {
        Annulla();
    } else if (tasto(K::Redo)) {
        // Nothing to redo: the only step undone here is the whole long text.
    } else if (tasto(K::SelectAll)) {
        SelezionaTutto();
    } else if (tasto(K::Copy)) {
        Copia();
    } else if (tasto(K::Cut)) {
        Taglia();
    } else if (tasto(K::Paste)) {
        Incolla();
    } else if (tasto(K::MoveToNextChar)) {
        Sposta(selezione ? FineSelezione() : avanti(cursore_), false);
    } else if (tasto(K::MoveToPreviousChar)) {
        Sposta(selezione ? InizioSelezione() : indietro(cursore_), false);
    } else if (tasto(K::SelectNextChar)) {
        Sposta(avanti(cursore_), true);
    } else if (tasto(K::SelectPreviousChar)) {
        Sposta(indietro(cursore_), true);
    } else if (tasto(K::MoveToNextWord)) {
        Sposta(ParolaSeguente(cursore_), false);
    } else if (tasto(K::MoveToPreviousWord)) {
        Sposta(ParolaPrecedente(cursore_), false);
    } else if (tasto(K::SelectNextWord)) {
        Sposta(ParolaSeguente(cursore_), true);
    } else if (tasto(K::SelectPreviousWord)) {
        Sposta(ParolaPrecedente(cursore_), true);
    } else if (tasto(K::MoveToStartOfLine) || tasto(K::MoveToStartOfBlock) ||
               tasto(K::MoveToStartOfDocument)) {
        Sposta(0, false);
    } else if (tasto(K::MoveToEndOfLine) || tasto(K::MoveToEndOfBlock) ||
               tasto(K::MoveToEndOfDocument)) {
        Sposta(lungo_.size(), false);
    } else if (tasto(K::SelectStartOfLine) || tasto(K::SelectStartOfBlock) ||
               tasto(K::SelectStartOfDocument)) {
        Sposta(0, true);
    } else if (tasto(K::SelectEndOfLine) || tasto(K::SelectEndOfBlock) ||
               tasto(K::SelectEndOfDocument)) {
        Sposta(lungo_.size(), true);
    } else if (tasto(K::DeleteEndOfWord)) {
        if (modificabile) {
            Cancella(selezione ? InizioSelezione() : cursore_,
                     selezione ? FineSelezione() : ParolaSeguente(cursore_));
        }
    } else if (tasto(K::DeleteStartOfWord)) {
        if (modificabile) {
            Cancella(selezione ? InizioSelezione() : ParolaPrecedente(cursore_),
                     selezione ? FineSelezione() : cursore_);
        }
    } else if (tasto(K::Delete) ||
               (evento->key() == Qt::Key_Backspace &&
                (evento->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == 0)) {
        if (modificabile) {
            if (selezione) {
                Cancella(InizioSelezione(), FineSelezione());
            } else if (evento->key() == Qt::Key_Backspace) {
                Cancella(std::max<qsizetype>(0, indietro(cursore_)), cursore_);
            } else {
                Cancella(cursore_, std::min(lungo_.size(), avanti(cursore_)));
            }
        }
    } else {
        const QString testo = evento->text();
        const bool comando = (evento->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) != 0;
        if (testo.isEmpty() || !testo.at(0).isPrint() || comando || !modificabile) {
            return false;
        }
        Inserisci(testo);
    }
    return true;
}

void Casella::keyPressEvent(QKeyEvent *evento) {
    if (lunga_) {
        if (TastoLungo(evento)) {
            evento->accept();
        } else {
            evento->ignore(); // Enter, Esc and the like go on to the window, as from Qt's field
        }
        return;
    }
    if (evento->matches(QKeySequence::Paste)) {
        Incolla();
        evento->accept();
        return;
    }
    QLineEdit::keyPressEvent(evento);
}

QRect Casella::Contenuto(const QStyleOptionFrame &opzione) const {
    return style()
        ->subElementRect(QStyle::SE_LineEditContents, &opzione, this)
        .marginsRemoved(textMargins());
}

QRect Casella::RigaDelTesto() const {
    QStyleOptionFrame opzione;
    initStyleOption(&opzione);
    const QRect contenuto = Contenuto(opzione);
    const int alto = fontMetrics().height();
    const int y = contenuto.y() + (contenuto.height() - alto + 1) / 2;
    return {contenuto.x() + MargineOrizzontale, y, contenuto.width() - 2 * MargineOrizzontale,
            alto};
}

QString Casella::Brano(qsizetype da, qsizetype quanti) const {
    QString brano = lungo_.mid(da, quanti);
    // Shown as Qt's field shows them: line breaks and the like as blanks.
    for (QChar &carattere : brano) {
        const char16_t codice = carattere.unicode();
        if (codice < 0x20 || codice == QChar::LineSeparator ||
            codice == QChar::ParagraphSeparator || codice == QChar::ObjectReplacementCharacter) {
            carattere = QLatin1Char(' ');
        }
    }
    return brano;
}

void Casella::Disponi(QTextLayout &disposizione, qsizetype da, qsizetype quanti) const {
    disposizione.setText(Brano(da, quanti));
    disposizione.setFont(font());
    QTextOption opzione;
    opzione.setWrapMode(QTextOption::NoWrap);
    opzione.setFlags(QTextOption::IncludeTrailingSpaces);
    disposizione.setTextOption(opzione);
    disposizione.beginLayout();
    QTextLine riga = disposizione.createLine();
    riga.setLineWidth(1e6);
    disposizione.endLayout();
}

qsizetype Casella::PrimoCheCabe(qsizetype fine, qsizetype largo) const {
    // Each character is at least a pixel wide, so no more than `largo` characters before
    // `fine` can ever fit; only those are laid out.
    const qsizetype da = std::max<qsizetype>(0, fine - largo - 1);
    QTextLayout disposizione;
    Disponi(disposizione, da, fine - da);
    const QTextLine riga = disposizione.lineAt(0);
    const qreal xFine = riga.cursorToX(static_cast<int>(fine - da));
    qsizetype primo = da;
    while (primo < fine && xFine - riga.cursorToX(static_cast<int>(primo - da)) > largo) {
        ++primo;
    }
    return primo;
}

void Casella::MostraCursore() {
    const qsizetype largo = std::max(1, RigaDelTesto().width());
    const qsizetype fine = lungo_.size();
    inizio_ = std::clamp<qsizetype>(inizio_, 0, fine);
    // The cursor off either edge: the text scrolls just enough to show it.
    inizio_ = std::max(std::min(inizio_, cursore_), PrimoCheCabe(cursore_, largo));
    // Near the end: no empty room on the right while text is hidden on the left.
    inizio_ = std::min(inizio_, PrimoCheCabe(fine, largo));
    if (inizio_ > 0 && inizio_ < fine && lungo_.at(inizio_).isLowSurrogate()) {
        ++inizio_;
    }
}

qsizetype Casella::PosizioneDa(int x) const {
    const QRect riga = RigaDelTesto();
    QTextLayout disposizione;
    Disponi(disposizione, inizio_, riga.width() + 2);
    const int dentro = disposizione.lineAt(0).xToCursor(x - riga.left());
    return std::min(lungo_.size(), inizio_ + dentro);
}

void Casella::AvviaLampeggio() {
    lampeggioAcceso_ = true;
    const int periodo = QApplication::cursorFlashTime();
    if (lunga_ && hasFocus() && periodo > 0) {
        lampeggio_.start(periodo / 2, this);
    } else {
        lampeggio_.stop();
    }
}

void Casella::timerEvent(QTimerEvent *evento) {
    if (evento->timerId() == lampeggio_.timerId()) {
        lampeggioAcceso_ = !lampeggioAcceso_;
        update();
        return;
    }
    QLineEdit::timerEvent(evento);
}

void Casella::paintEvent(QPaintEvent *evento) {
    if (!lunga_) {
        QLineEdit::paintEvent(evento);
        return;
    }
    QPainter pittore(this);
    QStyleOptionFrame opzione;
    initStyleOption(&opzione);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opzione, &pittore, this);
    const QRect contenuto = Contenuto(opzione);
    pittore.setClipRect(contenuto);

    const QRect riga = RigaDelTesto();
    const qsizetype quanti = riga.width() + 2;
    QTextLayout disposizione;
    Disponi(disposizione, inizio_, quanti);

    QList<QTextLayout::FormatRange> scelta;
    const qsizetype da = std::max(InizioSelezione(), inizio_);
    const qsizetype a = std::min(FineSelezione(), inizio_ + quanti);
    if (a > da) {
        QTextLayout::FormatRange tratto;
        tratto.start = static_cast<int>(da - inizio_);
        tratto.length = static_cast<int>(a - da);
        tratto.format.setBackground(palette().brush(QPalette::Highlight));
        tratto.format.setForeground(palette().brush(QPalette::HighlightedText));
        scelta << tratto;
    }
    pittore.setPen(palette().color(QPalette::Text));
    disposizione.draw(&pittore, riga.topLeft(), scelta, contenuto);
    if (hasFocus() && lampeggioAcceso_ && cursore_ >= inizio_ && cursore_ <= inizio_ + quanti) {
        const int larghezza = style()->pixelMetric(QStyle::PM_TextCursorWidth, &opzione, this);
        disposizione.drawCursor(&pittore, riga.topLeft(), static_cast<int>(cursore_ - inizio_),
                                std::max(1, larghezza));
    }
}

void Casella::mousePressEvent(QMouseEvent *evento) {
    if (!lunga_) {
        QLineEdit::mousePressEvent(evento);
        return;
    }
    if (evento->button() == Qt::LeftButton) {
        Sposta(PosizioneDa(evento->position().toPoint().x()),
               (evento->modifiers() & Qt::ShiftModifier) != 0);
        trascina_ = true;
    }
    evento->accept();
}

void Casella::mouseMoveEvent(QMouseEvent *evento) {
    if (!lunga_) {
        QLineEdit::mouseMoveEvent(evento);
        return;
    }
    if (trascina_ && (evento->buttons() & Qt::LeftButton)) {
        Sposta(PosizioneDa(evento->position().toPoint().x()), true);
    }
}

void Casella::PortaIlCursore(QPointF punto) {
    if (lunga_) {
        Sposta(PosizioneDa(punto.toPoint().x()), false);
    } else {
        deselect();
        setCursorPosition(cursorPositionAt(punto.toPoint()));
    }
}

void Casella::mouseReleaseEvent(QMouseEvent *evento) {
    const bool conSelezione = QGuiApplication::clipboard()->supportsSelection();
    if (evento->button() == Qt::MiddleButton && conSelezione && !isReadOnly()) {
        // The text selected elsewhere goes in where the button was let go, as in Qt's field;
        // here too it passes the length check.
        PortaIlCursore(evento->position());
        Incolla(true);
        evento->accept();
        return;
    }
    if (!lunga_) {
        QLineEdit::mouseReleaseEvent(evento);
        return;
    }
    if (evento->button() == Qt::LeftButton) {
        trascina_ = false;
        if (conSelezione) {
            Copia(true);
        }
    }
}

void Casella::mouseDoubleClickEvent(QMouseEvent *evento) {
    if (!lunga_) {
        QLineEdit::mouseDoubleClickEvent(evento);
        return;
    }
    if (evento->button() == Qt::LeftButton && !lungo_.isEmpty()) {
        // The word under the pointer, as Qt's field picks it.
        const qsizetype qui =
            std::min(PosizioneDa(evento->position().toPoint().x()), lungo_.size() - 1);
        const int classe = Classe(lungo_.at(qui));
        qsizetype da = qui;
        qsizetype a = qui;
        while (da > 0 && Classe(lungo_.at(da - 1)) == classe) {
            --da;
        }
        while (a < lungo_.size() && Classe(lungo_.at(a)) == classe) {
            ++a;
        }
        ancora_ = da;
        Sposta(a, true);
        if (QGuiApplication::clipboard()->supportsSelection()) {
            Copia(true);
        }
    }
}

void Casella::inputMethodEvent(QInputMethodEvent *evento) {
    if (!lunga_) {
        QLineEdit::inputMethodEvent(evento);
        return;
    }
    if (!evento->commitString().isEmpty() && !isReadOnly()) {
        Inserisci(evento->commitString());
    }
    evento->accept();
}

void Casella::contextMenuEvent(QContextMenuEvent *evento) {
    QMenu *menu = createStandardContextMenu();
    NominaLeVoci(menu);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool modificabile = !isReadOnly();
    const bool selezione = lunga_ && cursore_ != ancora_;
    const bool appunti = !QGuiApplication::clipboard()->text().isEmpty();
    // Qt's own menu, with its words in the user's language; the actions that would act on
    // Qt's field are sent here instead where they must see the whole text.
    const auto devia = [this, menu](const char *nome, bool attiva, auto azione) {
        for (QAction *voce : menu->actions()) {
            if (voce->objectName() == QLatin1String(nome)) {
                disconnect(voce, &QAction::triggered, nullptr, nullptr);
                connect(voce, &QAction::triggered, this, azione);
                voce->setEnabled(attiva);
            }
        }
    };
    if (!lunga_) {
        devia("edit-paste", modificabile && appunti, [this] { Incolla(); });
    } else {
        devia("edit-undo", modificabile && primaValida_, [this] { Annulla(); });
        devia("edit-redo", false, [] {});
        devia("edit-cut", modificabile && selezione, [this] { Taglia(); });
        devia("edit-copy", selezione, [this] { Copia(); });
        devia("edit-paste", modificabile && appunti, [this] { Incolla(); });
        devia("edit-delete", modificabile && selezione,
              [this] { Cancella(InizioSelezione(), FineSelezione()); });
        devia("select-all",
              !lungo_.isEmpty() && FineSelezione() - InizioSelezione() < lungo_.size(),
              [this] { SelezionaTutto(); });
    }
    menu->popup(evento->globalPos());
}

void Casella::dragEnterEvent(QDragEnterEvent *evento) {
    if (!lunga_) {
        QLineEdit::dragEnterEvent(evento);
        return;
    }
    dragMoveEvent(evento); // an entering drag is a moving one, taken the same way
}

void Casella::dragMoveEvent(QDragMoveEvent *evento) {
    if (!lunga_) {
        QLineEdit::dragMoveEvent(evento);
        return;
    }
    if (!isReadOnly() && evento->mimeData()->hasText()) {
        evento->acceptProposedAction();
    }
}

void Casella::dropEvent(QDropEvent *evento) {
    const QString testo = evento->mimeData()->text();
    const bool esterno = evento->source() != this;
    if (!lunga_ && (!esterno || text().size() + testo.size() <= Soglia)) {
        QLineEdit::dropEvent(evento);
        return;
    }
    if (isReadOnly() || testo.isEmpty()) {
        evento->ignore();
        return;
    }
    PortaIlCursore(evento->position());
    Inserisci(testo);
    evento->setDropAction(Qt::CopyAction);
    evento->accept();
}

void Casella::focusInEvent(QFocusEvent *evento) {
    QLineEdit::focusInEvent(evento);
    if (!lunga_) {
        return;
    }
    const Qt::FocusReason motivo = evento->reason();
    if (motivo == Qt::TabFocusReason || motivo == Qt::BacktabFocusReason ||
        motivo == Qt::ShortcutFocusReason) {
        SelezionaTutto();
    } else {
        AvviaLampeggio();
        update();
    }
}

void Casella::focusOutEvent(QFocusEvent *evento) {
    QLineEdit::focusOutEvent(evento);
    if (!lunga_) {
        return;
    }
    const Qt::FocusReason motivo = evento->reason();
    if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason) {
        ancora_ = cursore_;
    }
    lampeggio_.stop();
    update();
}

} // namespace morvessa::finestra
