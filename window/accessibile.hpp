#pragma once

class QWidget;

namespace morvessa::finestra {

// How assistive technology sees the window's own widgets: a field as its whole text, however
// long; the drawing as a picture; the announcement as a notification. Each calls this as it
// is made.
void Accessibile(QWidget *widget);

} // namespace morvessa::finestra
