#pragma once

#include <QImage>
#include <QWidget>

#include <future>
#include <vector>

class QLabel;
class QScreen;
class QScrollArea;

namespace morvessa::finestra {

class Annuncio;
class Casella;

// The program's one window: three fields, the results, the commands and the drawing.
class Form1 : public QWidget {
    Q_OBJECT

public:
    // The drawing may come rendered ahead (see Disegno::Quadro).
    explicit Form1(QWidget *genitore = nullptr, std::shared_future<QImage> disegno = {});

protected:
    bool event(QEvent *evento) override;
    void paintEvent(QPaintEvent *evento) override;

private:
    const QScreen *Schermo() const; // the screen where the window asks to open
    void Colloca(); // within the screen's available area, the frame too once it is known
    void Calcola();
    void Azzera();
    void MostraRisultati();
    void MostraMessaggio(const QString &testo);

    std::vector<Casella *> campi_; // w, h and εr
    // The result boxes, in the order of the core's Riquadri.
    std::vector<QLabel *> risultati_;
    Annuncio *annuncio_ = nullptr;
    bool collocataConCornice_ = false;
    QScrollArea *scorrimento_ = nullptr; // the page of controls, where the screen is too small
    bool iconaMessa_ = false;
};

} // namespace morvessa::finestra
