#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace morvessa::finestra {

// Where a window of the given size opens: at the requested place when it fits the screen's
// available area there; otherwise moved up and left just enough to fit; at the area's
// top-left corner when it is larger than the area.
QPoint PosizioneSulloSchermo(QPoint richiesta, QSize dimensioni, QRect area);

} // namespace morvessa::finestra
