/*
 * Passes a text on to assistive technology, as an announcement event sent in the parent's name or
 * by showing again a one-pixel child that takes neither focus nor clicks.
 */
#include "annuncio.hpp"

#include "accessibile.hpp"

#include <QAccessible>

namespace morvessa::finestra {

Annuncio::Annuncio(QWidget *finestra) : QWidget(finestra) {
    setObjectName(QStringLiteral("Annuncio"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 1, 1);
    Accessibile(this);
    hide();
}

void Annuncio::Di(const QString &testo) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    if (!testo.isEmpty()) {
        QAccessibleAnnouncementEvent annuncio(parentWidget(), testo);
        QAccessible::updateAccessibility(&annuncio);
    }
#else
    // Hidden first, so that a text given while another still shows makes a new show event.
    hide();
    setAccessibleName(testo);
    setVisible(!testo.isEmpty());
#endif
}

} // namespace morvessa::finestra
