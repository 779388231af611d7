#include "disegno.hpp"

#include <QPainter>
#include <QSvgRenderer>

namespace morvessa::finestra {

Disegno::Disegno(QWidget *genitore) : QWidget(genitore) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Disegno::paintEvent(QPaintEvent *) {
    QPainter pittore(this);
    pittore.fillRect(rect(), Qt::white);
    QSvgRenderer disegno(QStringLiteral(":/disegno.svg"));
    disegno.render(&pittore, QRectF(rect()));
}

} // namespace morvessa::finestra
