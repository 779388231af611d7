#include "disegno.hpp"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QSvgRenderer>

namespace morvessa::finestra {

namespace {

// Assistive technology sees the drawing as a picture, with its name and description.
QAccessibleInterface *InterfacciaAccessibile(const QString &classe, QObject *oggetto) {
    if (classe == QLatin1String(Disegno::staticMetaObject.className()) && oggetto != nullptr &&
        oggetto->isWidgetType()) {
        return new QAccessibleWidget(static_cast<QWidget *>(oggetto), QAccessible::Graphic);
    }
    return nullptr;
}

} // namespace

Disegno::Disegno(QWidget *genitore) : QWidget(genitore) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    static const bool installata = [] {
        QAccessible::installFactory(InterfacciaAccessibile);
        return true;
    }();
    (void)installata;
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
