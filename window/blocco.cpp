/*
 * Paints the start of a long text as a single line inside a line edit's frame, and answers
 * assistive technology and input methods from the same stored string. Mostra replaces that string,
 * asks for a repaint and, while the block is visible, reports the change. Text is cut to the width
 * before it is laid out, so painting costs follow the size of the widget and not the length of the
 * text. Edits that arrive through the accessible object leave the string alone: they go out as the
 * signal Scritto, and show only when Mostra is called again.
 */
#include "blocco.hpp"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <limits>

namespace morvessa::finestra {

namespace {

// Qt's accessibility and layout calls count in int: a larger size stops at the highest int instead
// of wrapping to a negative one.
int Intero(qsizetype n) {
    return static_cast<int>(std::min<qsizetype>(n, std::numeric_limits<int>::max()));
}

// The block as a screen reader sees it: an editable text, wholly selected, of which the start
// is read; what is written to it becomes the field's text.
class AccessibileBlocco : public QAccessibleWidget,
                          public QAccessibleTextInterface,
                          public QAccessibleEditableTextInterface {
public:
    explicit AccessibileBlocco(Blocco *blocco)
        : QAccessibleWidget(blocco, QAccessible::EditableText) {}

    // The result is a bare void pointer, so each interface must be cast to its own base here: with
    // several bases their addresses differ, and the caller can't adjust them afterwards.
    void *interface_cast(QAccessible::InterfaceType tipo) override {
        if (tipo == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface *>(this);
        }
        if (tipo == QAccessible::EditableTextInterface) {
            return static_cast<QAccessibleEditableTextInterface *>(this);
        }
        return QAccessibleWidget::interface_cast(tipo);
    }
    QAccessible::State state() const override {
        QAccessible::State stato = QAccessibleWidget::state();
        stato.editable = true;
        stato.selectableText = true;
        return stato;
    }
    QString text(QAccessible::Text tipo) const override {
        return tipo == QAccessible::Value ? blocco()->Inizio() : QAccessibleWidget::text(tipo);
    }
    // The signal carries the whole new text; other kinds of text, such as the name, are ignored.
    void setText(QAccessible::Text tipo, const QString &testo) override {
        if (tipo == QAccessible::Value) {
            emit blocco()->Scritto(testo);
        }
    }

    // Always wholly selected, the cursor at the end.
    void selection(int indice, int *inizio, int *fine) const override {
        *inizio = 0;
        *fine = indice == 0 ? characterCount() : 0;
    }
    int selectionCount() const override { return characterCount() > 0 ? 1 : 0; }
    // The selection is derived from the text's length and not stored, so requests to change it or
    // to move the cursor do nothing.
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return characterCount(); }
    void setCursorPosition(int) override {}
    int characterCount() const override { return Intero(blocco()->Testo().size()); }
    // A negative or too large end means the end of the text, and at most Letti characters come
    // back. Of 5000 characters, (4500, -1) gives the last 500, while (0, -1) gives the first 1000;
    // a reader asks again from 1000 for more.
    QString text(int inizio, int fine) const override {
        if (fine < 0 || fine > characterCount()) {
            fine = characterCount();
        }
        // The end is settled first because it is the upper bound here; a start past it gives an
        // empty string.
        inizio = std::clamp(inizio, 0, fine);
        return blocco()->Testo().mid(inizio, std::min<qsizetype>(fine - inizio, Blocco::Letti));
    }
    // There is no geometry for single characters: each one reports the whole widget's rectangle,
    // in screen coordinates.
    QRect characterRect(int) const override { return rect(); }
    int offsetAtPoint(const QPoint &) const override { return 0; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int *inizio, int *fine) const override {
        *inizio = 0;
        *fine = characterCount();
        return {};
    }

    void deleteText(int inizio, int fine) override { replaceText(inizio, fine, QString()); }
    void insertText(int posizione, const QString &testo) override {
        replaceText(posizione, posizione, testo);
    }
    // Deleting and inserting both come through here, as an empty text or an empty range. Positions
    // are clamped, the end first: in 10 characters, (8, 50) replaces the last two, and (12, 5)
    // becomes an insertion at 5.
    void replaceText(int inizio, int fine, const QString &testo) override {
        fine = std::clamp(fine, 0, characterCount());
        inizio = std::clamp(inizio, 0, fine);
        QString nuovo = blocco()->Testo();
        nuovo.replace(inizio, fine - inizio, testo);
        emit blocco()->Scritto(nuovo);
    }

private:
    Blocco *blocco() const { return static_cast<Blocco *>(widget()); }
};

// Qt asks its factories by class name; null for other classes lets it go on to the next factory or
// to its own interface.
QAccessibleInterface *InterfacciaAccessibile(const QString &classe, QObject *oggetto) {
    if (classe == QLatin1String(Blocco::staticMetaObject.className()) && oggetto != nullptr &&
        oggetto->isWidgetType()) {
        return new AccessibileBlocco(static_cast<Blocco *>(oggetto));
    }
    return nullptr;
}

// Qt's field keeps this much room between its frame and its text.
constexpr int MargineOrizzontale = 2;
constexpr int MargineVerticale = 1;

} // namespace

Blocco::Blocco(QWidget *genitore) : QWidget(genitore) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAcceptDrops(true);
    setCursor(Qt::IBeamCursor);
    setBackgroundRole(QPalette::Base);
    // A static local runs this once, when the first block is made; later blocks share the factory.
    static const bool installata = [] {
        QAccessible::installFactory(InterfacciaAccessibile);
        return true;
    }();
    (void)installata;
}

void Blocco::Mostra(const QString &testo) {
    // Taken before the text is replaced, since the event needs the old start as well as the new.
    const QString prima = Inizio();
    testo_ = testo;
    update();
    if (isVisible()) {
        // Only the start travels: a screen reader reads no more than that.
        QAccessibleTextUpdateEvent evento(this, 0, prima, Inizio());
        QAccessible::updateAccessibility(&evento);
    }
}

// Painting and measuring both use this option, so the text's room agrees with the frame that is
// drawn.
QStyleOptionFrame Blocco::Cornice() const {
    QStyleOptionFrame opzione;
    opzione.initFrom(this);
    opzione.rect = rect();
    opzione.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opzione, this);
    opzione.midLineWidth = 0;
    opzione.state |= QStyle::State_Sunken;
    return opzione;
}

QRect Blocco::Contenuto() const {
    const QStyleOptionFrame opzione = Cornice();
    const QRect dentro = style()->subElementRect(QStyle::SE_LineEditContents, &opzione, this);
    return dentro.adjusted(MargineOrizzontale, MargineVerticale, -MargineOrizzontale,
                           -MargineVerticale);
}

// With 5000 characters and 300 pixels, 301 characters are kept. A width of zero or less, as in a
// very small widget, counts as 1.
QString Blocco::Visibile(int largo) const {
    // No character is narrower than a pixel that shows, so this many always fill the width.
    qsizetype quanti = std::min<qsizetype>(testo_.size(), std::max(largo, 1) + 1);
    if (quanti < testo_.size()) {
        // The 32 characters beyond the cut let the finder see whether a character goes on across
        // it. If 301 falls inside a surrogate pair, the cut moves back to 300.
        const QString brano = testo_.left(quanti + 32);
        QTextBoundaryFinder confini(QTextBoundaryFinder::Grapheme, brano);
        confini.setPosition(quanti);
        if (!confini.isAtBoundary()) {
            // The finder returns -1 when there is no earlier boundary, which would make left()
            // return the whole text.
            quanti = std::max<qsizetype>(confini.toPreviousBoundary(), 0);
        }
    }
    return testo_.left(quanti);
}

void Blocco::paintEvent(QPaintEvent *) {
    QPainter pittore(this);
    const QStyleOptionFrame opzione = Cornice();
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opzione, &pittore, this);

    const QRect dentro = Contenuto();
    const QString visibile = Visibile(dentro.width());
    QTextLayout disposizione(visibile, font());
    QTextOption opzioni;
    opzioni.setWrapMode(QTextOption::NoWrap);
    opzioni.setTextDirection(visibile.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    disposizione.setTextOption(opzioni);
    disposizione.beginLayout();
    QTextLine riga = disposizione.createLine();
    disposizione.endLayout();
    if (!riga.isValid()) {
        return;
    }
    // The start of the text shows where it begins: the left for a left-to-right text.
    const qreal x =
        visibile.isRightToLeft() ? dentro.right() + 1 - riga.naturalTextWidth() : dentro.left();
    const qreal y = dentro.top() + (dentro.height() - riga.height()) / 2;
    QList<QTextLayout::FormatRange> selezione;
    // Only the highlight depends on the focus, which is why both focus events ask for a repaint.
    if (hasFocus()) {
        QTextLayout::FormatRange tutto;
        tutto.start = 0;
        tutto.length = Intero(visibile.size());
        tutto.format.setBackground(palette().brush(QPalette::Highlight));
        tutto.format.setForeground(palette().brush(QPalette::HighlightedText));
        selezione << tutto;
    }
    pittore.setPen(palette().color(QPalette::Text));
    // The line usually holds more than fits, so the clip keeps it off the margins and the frame.
    pittore.setClipRect(dentro);
    disposizione.draw(&pittore, QPointF(x, y), selezione);
}

void Blocco::focusInEvent(QFocusEvent *evento) {
    QWidget::focusInEvent(evento);
    update();
}

void Blocco::focusOutEvent(QFocusEvent *evento) {
    QWidget::focusOutEvent(evento);
    update();
}

// The answers must agree with one another: for 5000 characters the surrounding text is the first
// 1000, with the anchor at 0, the cursor at 1000 and nothing after it. Only the absolute position
// counts the whole text, 5000.
QVariant Blocco::inputMethodQuery(Qt::InputMethodQuery domanda) const {
    // An input method sees the start of the text, all of it selected.
    switch (domanda) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImSurroundingText:
    case Qt::ImCurrentSelection:
    case Qt::ImTextBeforeCursor:
        return Inizio();
    case Qt::ImTextAfterCursor:
        return QString();
    case Qt::ImCursorPosition:
        return Intero(Inizio().size());
    case Qt::ImAnchorPosition:
        return 0;
    case Qt::ImAbsolutePosition:
        return Intero(testo_.size());
    case Qt::ImCursorRectangle: {
        const QRect dentro = Contenuto();
        return QRect(dentro.left(), dentro.top(), 1, dentro.height());
    }
    case Qt::ImFont:
        return font();
    case Qt::ImHints:
        return static_cast<int>(inputMethodHints());
    default:
        return QWidget::inputMethodQuery(domanda);
    }
}

} // namespace morvessa::finestra
