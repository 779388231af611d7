#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <algorithm>

namespace morvessa::finestra {

// Where a window of the given size opens: at the requested place when it fits the screen's
// available area there; otherwise moved up and left just enough to fit; at the area's
// top-left corner when it is larger than the area.
inline QPoint PosizioneSulloSchermo(QPoint richiesta, QSize dimensioni, QRect area) {
    const QPoint ultima = area.topLeft() + QPoint(area.width() - dimensioni.width(),
                                                  area.height() - dimensioni.height());
    return {std::clamp(richiesta.x(), area.left(), std::max(area.left(), ultima.x())),
            std::clamp(richiesta.y(), area.top(), std::max(area.top(), ultima.y()))};
}

} // namespace morvessa::finestra
