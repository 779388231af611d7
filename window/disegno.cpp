/*
 * Paints the built-in SVG over the whole widget, from an image rendered ahead while that fits in
 * size and pixel ratio, else straight from the vector picture.
 */
#include "disegno.hpp"

#include "accessibile.hpp"

#include <QPainter>
#include <QSvgRenderer>

namespace morvessa::finestra {

Disegno::Disegno(QWidget *genitore) : QWidget(genitore) {
    // Qt erases nothing before a paint now, so both paths in paintEvent must cover the whole
    // widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    Accessibile(this);
}

Disegno::~Disegno() = default;

QImage Disegno::Quadro(QSize dimensioni, qreal rapportoPixel) {
    // For 100x50 at ratio 2 this holds 200x100 pixels, while the painter below still works in
    // 100x50 units.
    QImage quadro(dimensioni * rapportoPixel, QImage::Format_ARGB32_Premultiplied);
    quadro.setDevicePixelRatio(rapportoPixel);
    quadro.fill(Qt::white);
    QSvgRenderer disegno(QStringLiteral(":/disegno.svg"));
    QPainter pittore(&quadro);
    disegno.render(&pittore, QRectF(QPointF(0, 0), QSizeF(dimensioni)));
    return quadro;
}

void Disegno::UsaQuadro(std::shared_future<QImage> quadro) {
    quadro_ = std::move(quadro);
}

void Disegno::paintEvent(QPaintEvent *) {
    QPainter pittore(this);
    if (quadro_.valid()) {
        // Blocks the paint until the image is ready, if its rendering is still running.
        const QImage &quadro = quadro_.get();
        if (quadro.deviceIndependentSize() == QSizeF(size()) &&
            quadro.devicePixelRatio() == devicePixelRatioF()) {
            pittore.drawImage(QPointF(0, 0), quadro);
            return;
        }
        quadro_ = {}; // another screen: drawn from the picture from now on
    }
    if (!disegno_) {
        disegno_ = std::make_unique<QSvgRenderer>(QStringLiteral(":/disegno.svg"));
    }
    pittore.fillRect(rect(), Qt::white);
    disegno_->render(&pittore, QRectF(rect()));
}

} // namespace morvessa::finestra
