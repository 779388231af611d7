#include "annuncio.hpp"

#include <QAccessible>
#include <QAccessibleWidget>

namespace morvessa::finestra {

namespace {

QAccessibleInterface *InterfacciaAccessibile(const QString &classe, QObject *oggetto) {
    if (classe == QLatin1String(Annuncio::staticMetaObject.className()) && oggetto != nullptr &&
        oggetto->isWidgetType()) {
        return new QAccessibleWidget(static_cast<QWidget *>(oggetto), QAccessible::Notification);
    }
    return nullptr;
}

} // namespace

Annuncio::Annuncio(QWidget *finestra) : QWidget(finestra) {
    setObjectName(QStringLiteral("Annuncio"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 1, 1);
    static const bool installata = [] {
        QAccessible::installFactory(InterfacciaAccessibile);
        return true;
    }();
    (void)installata;
    hide();
}

void Annuncio::Di(const QString &testo) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent annuncio(parentWidget(), testo);
    QAccessible::updateAccessibility(&annuncio);
#else
    hide();
    setAccessibleName(testo);
    show();
#endif
}

} // namespace morvessa::finestra
