/*
 * Turns an unmodified Enter into a click and leaves other keys to QPushButton.
 */
#include "comando.hpp"

#include <QKeyEvent>

namespace morvessa::finestra {

void Comando::keyPressEvent(QKeyEvent *tasto) {
    const bool invio = tasto->key() == Qt::Key_Return || tasto->key() == Qt::Key_Enter;
    // The keypad's Enter arrives with KeypadModifier set, so that flag is ignored.
    if (!invio || (tasto->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QPushButton::keyPressEvent(tasto);
    } else if (!tasto->isAutoRepeat()) {
        click();
    }
}

} // namespace morvessa::finestra
