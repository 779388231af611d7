#pragma once

#include <QString>
#include <QWidget>

namespace morvessa::finestra {

// What a screen reader says once after a calculation, whatever has the focus. Qt 6.8 and
// later send an announcement. Before that, Qt has none, and Orca drops name changes of
// objects other than the focused one; it does speak a notification that shows, so there
// this is one: an invisible widget with the role Notification, shown again with each text.
class Annuncio : public QWidget {
    Q_OBJECT

public:
    explicit Annuncio(QWidget *finestra);
    void Di(const QString &testo); // nothing: what was said goes
};

} // namespace morvessa::finestra
