#pragma once

#include <QWidget>

#include <memory>

class QSvgRenderer;

namespace morvessa::finestra {

// The drawing of the strip on the board, rendered from the vector picture built into the
// program, so it stays sharp at any screen density.
class Disegno : public QWidget {
    Q_OBJECT

public:
    explicit Disegno(QWidget *genitore = nullptr);
    ~Disegno() override;

protected:
    void paintEvent(QPaintEvent *evento) override;

private:
    std::unique_ptr<QSvgRenderer> disegno_; // read at the first paint, then kept
};

} // namespace morvessa::finestra
