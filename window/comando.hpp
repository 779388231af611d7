#pragma once

#include <QPushButton>

namespace morvessa::finestra {

// A command button that Enter and the keypad's Enter press, as Space does, without being a
// default button: Enter in a field still does nothing. A key held down presses it once.
class Comando : public QPushButton {
    Q_OBJECT

public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent *tasto) override;
};

} // namespace morvessa::finestra
