#pragma once

#include "testo_lungo.hpp"

#include <QClipboard>
#include <QLineEdit>
#include <QString>

namespace morvessa::finestra {

// A one-line field that stays quick with a text of any length: a view of its TestoLungo. Up to
// `Soglia` characters it is Qt's own line edit. Past that, Qt would lay out the whole text at
// every paint and key, so Qt shows the part around the cursor and the keys go to the model.
// What could make a text long (a paste, a drop, a screen reader's edit) is sized before Qt sees
// it. The model's one history serves both, so undo walks through real states only.
class Casella : public QLineEdit {
    Q_OBJECT

public:
    static constexpr qsizetype Soglia = 32768;
    static constexpr qsizetype Memoria = qsizetype(TestoLungo::Memoria);

    explicit Casella(const QString &testo, QWidget *genitore = nullptr);

    QString Testo() const; // the whole text
    QString Pezzo(qsizetype da, qsizetype a) const;
    int Lunghezza() const {
        return lunga_ ? modello_.Lunghezza() : static_cast<int>(text().size());
    }
    bool Lunga() const { return lunga_; }
    void PonTesto(const QString &testo);    // as setText: the history starts again
    void Svuota();                          // and gives back what the text and history held
    void Sostituisci(const QString &testo); // the whole text, as one step
    void Annulla();
    void Ripeti();
    bool PuoiAnnullare() const { return modello_.PuoiAnnullare(); }
    bool PuoiRipetere() const { return modello_.PuoiRipetere(); }
    void Incolla(QClipboard::Mode modo = QClipboard::Clipboard);
    // The cursor and the selection in the whole text.
    int Cursore() const { return Qui().cursore; }
    int InizioSelezione() const { return Qui().Inizio(); }
    int FineSelezione() const { return Qui().Fine(); }
    void Seleziona(int inizio, int fine);
    // While Qt's field shows part of a long text, what it tells assistive technology is not so.
    bool Muta() const { return (lunga_ || muta_) && !proprio_; }
    // Where character i of the whole text shows in the field, empty when it does not show; and
    // the whole text's position at a point.
    QRect Riquadro(qsizetype i) const;
    qsizetype CursoreDa(const QPoint &punto);

protected:
    void keyPressEvent(QKeyEvent *tasto) override;
    void inputMethodEvent(QInputMethodEvent *evento) override;
    void mousePressEvent(QMouseEvent *evento) override;
    void mouseMoveEvent(QMouseEvent *evento) override;
    void mouseReleaseEvent(QMouseEvent *evento) override;
    void mouseDoubleClickEvent(QMouseEvent *evento) override;
    void focusInEvent(QFocusEvent *evento) override;
    void dropEvent(QDropEvent *evento) override;
    void contextMenuEvent(QContextMenuEvent *evento) override;

private:
    using Modo = TestoLungo::Modo;

    Punti Qui() const; // Qt's field's cursor and anchor, or the long text's
    void Allinea();    // what Qt's field did to a short text, into the model
    void Registra(Modo modo);
    void Mostra(); // the model's state, and what changed to assistive technology
    void Inserisci(const QString &testo, Modo modo = Modo::Altro); // at the cursor, as one step
    void TastoLungo(QKeyEvent *tasto);
    // The selection onto the clipboard, or (Selection, where there is one) a person's selection
    // becomes the X selection.
    void Copia(bool taglia = false, QClipboard::Mode modo = QClipboard::Clipboard);

    TestoLungo modello_;
    bool lunga_ = false;
    int da_ = 0, a_ = 0; // what shows of a long text
    Punti visti_;        // a long text's cursor and anchor as last shown
    bool muta_ = false, proprio_ = false, taciSelezione_ = false;
};

} // namespace morvessa::finestra
