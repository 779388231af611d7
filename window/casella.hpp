#pragma once

#include <QBasicTimer>
#include <QLineEdit>
#include <QString>

#include <algorithm>

class QStyleOptionFrame;
class QTextLayout;

namespace morvessa::finestra {

// A one-line field that stays quick with a text of any length.
//
// Up to `Soglia` characters it is Qt's own field, untouched: typing, editing, undo and the
// menu are exactly Qt's. Qt's field lays out and shapes its whole text at every paint (each
// cursor blink, each change of focus) and keeps an undo step per character, so a pasted text
// of megabytes would freeze the window and hold hundreds of megabytes. A longer text is
// therefore held here instead, and only the part that shows is laid out and drawn.
class Casella : public QLineEdit {
    Q_OBJECT

public:
    // The longest text that Qt's own field holds; still quick to draw at every blink.
    static constexpr qsizetype Soglia = 32768;

    explicit Casella(const QString &testo, QWidget *genitore = nullptr);

    // The whole text, however long.
    QString Testo() const;
    // Empties the field and gives back what its text and its history held.
    void Svuota();
    // Whether the text is longer than Qt's field holds.
    bool Lunga() const { return lunga_; }

protected:
    void paintEvent(QPaintEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    void mousePressEvent(QMouseEvent *evento) override;
    void mouseMoveEvent(QMouseEvent *evento) override;
    void mouseReleaseEvent(QMouseEvent *evento) override;
    void mouseDoubleClickEvent(QMouseEvent *evento) override;
    void inputMethodEvent(QInputMethodEvent *evento) override;
    void contextMenuEvent(QContextMenuEvent *evento) override;
    void dragEnterEvent(QDragEnterEvent *evento) override;
    void dragMoveEvent(QDragMoveEvent *evento) override;
    void dropEvent(QDropEvent *evento) override;
    void focusInEvent(QFocusEvent *evento) override;
    void focusOutEvent(QFocusEvent *evento) override;
    void timerEvent(QTimerEvent *evento) override;

private:
    // Puts the text in place of the selection, through Qt's field while the result is short.
    void Inserisci(const QString &testo);
    // Whether Qt's field would still hold its text with this put in place of the selection.
    bool RestaCorta(const QString &testo) const;
    void Incolla(bool selezione = false);
    void Copia(bool selezione = false) const;
    void Cancella(qsizetype da, qsizetype a);
    void Annulla();
    void SelezionaTutto();
    void Taglia();
    void Sposta(qsizetype posizione, bool estendi);
    // The cursor to where the pointer is, the selection dropped.
    void PortaIlCursore(QPointF punto);
    qsizetype ParolaSeguente(qsizetype da) const;
    qsizetype ParolaPrecedente(qsizetype da) const;
    bool TastoLungo(QKeyEvent *evento);

    void EntraLunga(QString testo, qsizetype cursore, qsizetype ancora);
    void TornaCorta();
    void DopoModifica();

    QRect Contenuto(const QStyleOptionFrame &opzione) const;
    QRect RigaDelTesto() const;
    QString Brano(qsizetype da, qsizetype quanti) const;
    void Disponi(QTextLayout &disposizione, qsizetype da, qsizetype quanti) const;
    qsizetype PosizioneDa(int x) const;
    // The first character from which the text up to `fine` fits in `largo` pixels.
    qsizetype PrimoCheCabe(qsizetype fine, qsizetype largo) const;
    void MostraCursore();
    void AvviaLampeggio();

    qsizetype InizioSelezione() const { return std::min(cursore_, ancora_); }
    qsizetype FineSelezione() const { return std::max(cursore_, ancora_); }

    bool lunga_ = false;
    bool cambiando_ = false;
    QString lungo_;         // the text, while it is long
    qsizetype cursore_ = 0; // the cursor in it
    qsizetype ancora_ = 0;  // the other end of the selection
    qsizetype inizio_ = 0;  // the first character that shows
    bool trascina_ = false; // a left button held down inside the field
    bool lampeggioAcceso_ = true;
    QBasicTimer lampeggio_;
    // What the field held before a paste made it long: one step of undo.
    QString prima_;
    qsizetype cursorePrima_ = 0;
    bool primaValida_ = false;
};

} // namespace morvessa::finestra
