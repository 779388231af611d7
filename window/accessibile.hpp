#pragma once

class QWidget;

namespace morvessa::finestra {

// How assistive technology sees the window's own widgets: a field as its whole text, however
// long; the drawing as a picture; the announcement as a notification. Each calls this as it
// is made.
void Accessibile(QWidget *widget);

// A screen reader speaks a field's line on focus: a line is at most this many characters, so
// that a long text is heard briefly; past that, the field's name says how long the text is.
inline constexpr int Riga = 80;

} // namespace morvessa::finestra
