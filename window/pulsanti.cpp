/*
 * Makes Enter click a push button through an event filter that the button owns as its child.
 */
#include "pulsanti.hpp"

#include <QKeyEvent>
#include <QObject>
#include <QPushButton>

namespace morvessa::finestra {

namespace {

class InvioPreme : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override {
        if (evento->type() != QEvent::KeyPress) {
            return false;
        }
        const auto *tasto = static_cast<QKeyEvent *>(evento);
        // The keypad's Enter arrives with KeypadModifier set, so that flag is dropped before
        // asking for no modifiers.
        const auto modificatori = tasto->modifiers() & ~Qt::KeypadModifier;
        if ((tasto->key() != Qt::Key_Return && tasto->key() != Qt::Key_Enter) ||
            modificatori != Qt::NoModifier) {
            return false;
        }
        // A repeat is still consumed by the return below, so it never reaches the button.
        if (!tasto->isAutoRepeat()) {
            static_cast<QPushButton *>(oggetto)->click();
        }
        return true;
    }
};

} // namespace

void PremiConInvio(QPushButton *pulsante) {
    pulsante->installEventFilter(new InvioPreme(pulsante));
}

} // namespace morvessa::finestra
