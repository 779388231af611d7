#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;

namespace morvessa::finestra {

// The program's one window: three fields, the results, the commands and the drawing.
class Form1 : public QWidget {
    Q_OBJECT

public:
    explicit Form1(QWidget *genitore = nullptr);

protected:
    void showEvent(QShowEvent *evento) override;
    void moveEvent(QMoveEvent *evento) override;

private:
    void Colloca();
    void CollocaConLaCornice();
    void ImpostaOrdineFuoco();
    void Svuota(QLineEdit *&campo);
    void SeguiLunghezza(QLineEdit *campo);
    void Calcola();
    void Azzera();
    void MostraMessaggio(const QString &testo);

    QLineEdit *text1_ = nullptr;
    QLineEdit *text2_ = nullptr;
    QLineEdit *text3_ = nullptr;
    QLabel *label1_ = nullptr;
    QLabel *label2_ = nullptr;
    bool collocataConCornice_ = false;
};

} // namespace morvessa::finestra
