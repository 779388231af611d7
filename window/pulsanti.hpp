#pragma once

class QPushButton;

namespace morvessa::finestra {

// Enter and the keypad's Enter press the focused button, as Space does, without making it a
// default button: Enter in a field still does nothing. A key held down presses it once.
void PremiConInvio(QPushButton *pulsante);

} // namespace morvessa::finestra
