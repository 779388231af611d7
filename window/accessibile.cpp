// The window's own widgets as assistive technology sees them. A field gives its whole text,
// however long, and takes an edit as one step.
#include "accessibile.hpp"

#include "annuncio.hpp"
#include "casella.hpp"
#include "disegno.hpp"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace morvessa::finestra {

namespace {

// The start of the line that holds position i: a multiple of Riga, or one before it where that
// would split a surrogate pair.
int InizioRiga(const Casella *campo, int i) {
    const int inizio = i / Riga * Riga;
    const QString c = campo->Pezzo(inizio, inizio + 1);
    return inizio > 0 && !c.isEmpty() && c.at(0).isLowSurrogate() ? inizio - 1 : inizio;
}

class AccessibileCasella : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
public:
    explicit AccessibileCasella(Casella *casella)
        : QAccessibleWidget(casella, QAccessible::EditableText) {}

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
        const int n = characterCount();
        if (tipo == QAccessible::Name && n > Riga) {
            return QAccessibleWidget::text(tipo) + QStringLiteral(", testo di %1 caratteri").arg(n);
        }
        return tipo == QAccessible::Value ? campo()->Pezzo(0, Riga) : QAccessibleWidget::text(tipo);
    }
    void setText(QAccessible::Text tipo, const QString &testo) override {
        if (tipo == QAccessible::Value) {
            campo()->Sostituisci(testo);
        }
    }

    void selection(int indice, int *inizio, int *fine) const override {
        const bool una = indice == 0 && selectionCount() == 1;
        *inizio = una ? campo()->InizioSelezione() : 0;
        *fine = una ? campo()->FineSelezione() : 0;
    }
    int selectionCount() const override {
        return campo()->InizioSelezione() != campo()->FineSelezione() ? 1 : 0;
    }
    void addSelection(int inizio, int fine) override { campo()->Seleziona(inizio, fine); }
    void removeSelection(int) override { campo()->Seleziona(Cursore(), Cursore()); }
    void setSelection(int, int inizio, int fine) override { campo()->Seleziona(inizio, fine); }
    int cursorPosition() const override { return Cursore(); }
    void setCursorPosition(int posizione) override { campo()->Seleziona(posizione, posizione); }
    int characterCount() const override { return campo()->Lunghezza(); }
    // The whole text, to its last character (Qt 6.4's own field leaves that out for Orca).
    QString text(int inizio, int fine) const override {
        const int n = characterCount();
        fine = fine < 0 || fine > n ? n : fine;
        inizio = std::clamp(inizio, 0, fine);
        return campo()->Pezzo(inizio, fine);
    }
    // Characters, words and sentences as Qt finds them, within lines of Riga characters, so
    // that nothing is looked for across a whole long text. Past the end there is nothing but
    // the last line (Qt 6.4 would look for a boundary there without end).
    QString textAtOffset(int posizione, QAccessible::TextBoundaryType tipo, int *inizio,
                         int *fine) const override {
        const Casella *testo = campo();
        const int n = characterCount();
        posizione = posizione < 0 || posizione > n ? n : posizione;
        *inizio = *fine = n;
        if (tipo == QAccessible::NoBoundary) {
            *inizio = 0;
            return testo->Testo();
        }
        const bool riga =
            tipo == QAccessible::LineBoundary || tipo == QAccessible::ParagraphBoundary;
        if (posizione == n && (!riga || n == 0)) {
            return {};
        }
        // The line that holds i: the next one's where a surrogate pair moved its start to i.
        const int i = posizione == n ? n - 1 : posizione;
        const int prossima = InizioRiga(testo, i + 1);
        const int da = prossima <= i ? prossima : InizioRiga(testo, i);
        const int fineRiga = std::min(n, InizioRiga(testo, da + 1 + Riga));
        if (riga) {
            *inizio = da;
            *fine = fineRiga;
            return testo->Pezzo(da, fineRiga);
        }
        const QString pezzo = testo->Pezzo(da, fineRiga);
        QTextBoundaryFinder confini(
            tipo == QAccessible::CharBoundary   ? QTextBoundaryFinder::Grapheme
            : tipo == QAccessible::WordBoundary ? QTextBoundaryFinder::Word
                                                : QTextBoundaryFinder::Sentence,
            pezzo);
        const auto confine = [&confini] {
            return (confini.boundaryReasons() &
                    (QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem)) != 0;
        };
        confini.setPosition(posizione - da);
        while (!confine() && confini.toPreviousBoundary() > 0) {
        }
        *inizio = da + static_cast<int>(std::max<qsizetype>(0, confini.position()));
        while (confini.toNextBoundary() >= 0 && confini.position() < pezzo.size() && !confine()) {
        }
        *fine = confini.position() < 0 ? fineRiga : da + static_cast<int>(confini.position());
        return pezzo.mid(*inizio - da, *fine - *inizio);
    }
    QRect characterRect(int i) const override {
        const QRect riquadro = campo()->Riquadro(i);
        return riquadro.isEmpty()
                   ? QRect()
                   : QRect(campo()->mapToGlobal(riquadro.topLeft()), riquadro.size());
    }
    int offsetAtPoint(const QPoint &punto) const override {
        return static_cast<int>(campo()->CursoreDa(campo()->mapFromGlobal(punto)));
    }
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
    void replaceText(int inizio, int fine, const QString &testo) override {
        fine = std::clamp(fine, 0, characterCount());
        inizio = std::clamp(inizio, 0, fine);
        QString nuovo = campo()->Testo();
        campo()->Sostituisci(nuovo.replace(inizio, fine - inizio, testo));
    }

private:
    Casella *campo() const { return static_cast<Casella *>(widget()); }
    int Cursore() const { return campo()->Cursore(); }
};

QAccessibleInterface *Interfaccia(const QString &classe, QObject *oggetto) {
    if (oggetto == nullptr || !oggetto->isWidgetType()) {
        return nullptr;
    }
    auto *widget = static_cast<QWidget *>(oggetto);
    if (classe == QLatin1String(Casella::staticMetaObject.className())) {
        return new AccessibileCasella(static_cast<Casella *>(widget));
    }
    if (classe == QLatin1String(Disegno::staticMetaObject.className())) {
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    }
    if (classe == QLatin1String(Annuncio::staticMetaObject.className())) {
        return new QAccessibleWidget(widget, QAccessible::Notification);
    }
    return nullptr;
}

// Qt's field's own text events are dropped while it shows part of a long text.
QAccessible::UpdateHandler precedente = nullptr;
void Filtro(QAccessibleEvent *evento) {
    using A = QAccessible;
    const auto *casella = qobject_cast<const Casella *>(evento->object());
    const auto tipo = evento->type();
    if (casella != nullptr && casella->Muta() &&
        (tipo == A::ValueChanged || tipo == A::TextCaretMoved || tipo == A::TextSelectionChanged ||
         tipo == A::TextInserted || tipo == A::TextRemoved || tipo == A::TextUpdated ||
         tipo == A::TextAttributeChanged || tipo == A::TextColumnChanged)) {
        return;
    }
    // Through whatever was there before: with none, to the platform.
    const A::UpdateHandler questo = A::installUpdateHandler(precedente);
    A::updateAccessibility(evento);
    A::installUpdateHandler(questo);
}

} // namespace

void Accessibile(QWidget *widget) {
    static const bool installata = [] {
        precedente = QAccessible::installUpdateHandler(Filtro);
        QAccessible::installFactory(Interfaccia);
        return true;
    }();
    (void)installata;
    // While Qt's line edit was being built, with a screen reader on, Qt may have made its own
    // interface for it, which reads what shows: it goes, and the field's takes its place.
    QAccessibleInterface *ora = qobject_cast<Casella *>(widget) != nullptr
                                    ? QAccessible::queryAccessibleInterface(widget)
                                    : nullptr;
    if (ora != nullptr && dynamic_cast<AccessibileCasella *>(ora) == nullptr) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(ora));
    }
}

} // namespace morvessa::finestra
