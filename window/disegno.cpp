#include "disegno.hpp"

#include <QPainter>
#include <QSvgRenderer>

namespace morvessa::finestra {

Disegno::Disegno(QWidget *genitore) : QWidget(genitore) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

Disegno::~Disegno() = default;

void Disegno::paintEvent(QPaintEvent *) {
    if (!disegno_) {
        disegno_ = std::make_unique<QSvgRenderer>(QStringLiteral(":/disegno.svg"));
    }
    QPainter pittore(this);
    pittore.fillRect(rect(), Qt::white);
    disegno_->render(&pittore, QRectF(rect()));
}

} // namespace morvessa::finestra
