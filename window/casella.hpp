#pragma once

#include <QClipboard>
#include <QLineEdit>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace morvessa::finestra {

// A one-line field that stays quick with a text of any length. Up to `Soglia` characters it is
// Qt's own line edit. Past that, Qt would lay out the whole text at every paint and key, so the
// text is kept here and Qt shows the part around the cursor; it is edited as a short one is,
// with a selection from an anchor as in Qt's field. What could make a text long (a paste, a drop, a
// screen reader's edit) is sized before Qt sees it. One flat history of whole states serves both,
// so undo walks through real states only; past `Memoria` bytes its oldest states go whole.
class Casella : public QLineEdit {
    Q_OBJECT

public:
    static constexpr qsizetype Soglia = 32768;
    static constexpr qsizetype Memoria = qsizetype(256) << 20;

    explicit Casella(const QString &testo, QWidget *genitore = nullptr);

    QString Testo() const { return lunga_ ? lungo_ : text(); } // the whole text
    bool Lunga() const { return lunga_; }
    void PonTesto(const QString &testo);    // as setText: the history starts again
    void Svuota();                          // and gives back what the text and history held
    void Sostituisci(const QString &testo); // the whole text, as one step
    void Annulla();
    void Ripeti();
    bool PuoiAnnullare() const { return ora_ > 0; }
    bool PuoiRipetere() const { return ora_ + 1 < storia_.size(); }
    void Incolla(QClipboard::Mode modo = QClipboard::Clipboard);
    // The cursor and the selection in the whole text.
    int Cursore() const { return Ora().cursore; }
    int InizioSelezione() const { return std::min(Ora().cursore, Ora().ancora); }
    int FineSelezione() const { return std::max(Ora().cursore, Ora().ancora); }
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
    struct Stato {
        QString testo;
        int cursore = 0, ancora = 0;
    };
    enum class Modo { Altro, Scrive, Cancella }; // typing and deleting merge into one step

    Stato Ora() const;
    void Mostra(const Stato &stato);         // and tells assistive technology what changed
    void MostraNelCampo(const Stato &stato); // as it is, or the part around the cursor
    void Registra(Modo modo);                // a new step, or the last one's continuation
    void Cambia(const QString &testo, qsizetype cursore, Modo modo = Modo::Altro);
    void Inserisci(const QString &testo, Modo modo = Modo::Altro); // at the cursor, as one step
    void TastoLungo(QKeyEvent *tasto);
    void Copia(bool taglia);
    void Possiedi() const; // a person's selection becomes the X selection

    QString lungo_;
    bool lunga_ = false;
    qsizetype cursore_ = 0, da_ = 0, a_ = 0; // a long text's cursor, and what shows of it
    qsizetype ancora_ = 0;                   // a long text's anchor
    bool muta_ = false, proprio_ = false, taciSelezione_ = false;
    std::vector<Stato> storia_;
    std::size_t ora_ = 0;
    Modo ultimo_ = Modo::Altro;
};

} // namespace morvessa::finestra
