// The window's own widgets as assistive technology sees them. A field gives its whole text,
// however long, at most Letti characters at a time, and takes an edit as one step.
#include "accessibile.hpp"

#include "annuncio.hpp"
#include "casella.hpp"
#include "disegno.hpp"

#include <QAccessible>
#include <QAccessibleWidget>

#include <algorithm>
#include <limits>

namespace morvessa::finestra {

namespace {

constexpr int Letti = 1000;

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
        stato.focusable = true;
        return stato;
    }
    QString text(QAccessible::Text tipo) const override {
        return tipo == QAccessible::Value ? campo()->Testo().left(Letti)
                                          : QAccessibleWidget::text(tipo);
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
    int characterCount() const override {
        return static_cast<int>(
            std::min<qsizetype>(campo()->Testo().size(), std::numeric_limits<int>::max()));
    }
    // The whole text, to its last character (Qt 6.4's own field leaves that out for Orca).
    QString text(int inizio, int fine) const override {
        const int n = characterCount();
        fine = fine < 0 || fine > n ? n : fine;
        inizio = std::clamp(inizio, 0, fine);
        return campo()->Testo().mid(inizio, std::min(fine - inizio, Letti));
    }
    // Past the end there is nothing: Qt 6.4 would look for a word or sentence boundary there
    // without end, and the window would hang.
    QString textAtOffset(int posizione, QAccessible::TextBoundaryType tipo, int *inizio,
                         int *fine) const override {
        if (posizione >= characterCount() && tipo != QAccessible::LineBoundary &&
            tipo != QAccessible::NoBoundary) {
            *inizio = *fine = characterCount();
            return {};
        }
        return QAccessibleTextInterface::textAtOffset(posizione, tipo, inizio, fine);
    }
    QRect characterRect(int) const override { return rect(); }
    int offsetAtPoint(const QPoint &) const override { return Cursore(); }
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

} // namespace

void Accessibile(QWidget *widget) {
    static const bool installata = [] {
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
