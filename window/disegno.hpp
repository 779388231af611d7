#pragma once

#include <QWidget>

namespace morvessa::finestra {

// The drawing of the strip on the board, rendered from the vector picture built into the
// program, so it stays sharp at any screen density.
class Disegno : public QWidget {
    Q_OBJECT

public:
    explicit Disegno(QWidget *genitore = nullptr);

protected:
    void paintEvent(QPaintEvent *evento) override;
};

} // namespace morvessa::finestra
