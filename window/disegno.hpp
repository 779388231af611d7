#pragma once

#include <QImage>
#include <QWidget>

#include <future>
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

    // The drawing rendered ahead, off the main thread, at a size and pixel ratio; painting uses
    // it when it fits the widget, and renders the picture itself when it does not.
    static QImage Quadro(QSize dimensioni, qreal rapportoPixel);
    void UsaQuadro(std::shared_future<QImage> quadro);

protected:
    void paintEvent(QPaintEvent *evento) override;

private:
    std::unique_ptr<QSvgRenderer> disegno_; // read at the first paint that needs it, then kept
    std::shared_future<QImage> quadro_;
};

} // namespace morvessa::finestra
