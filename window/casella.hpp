#pragma once

#include <QClipboard>
#include <QLineEdit>
#include <QString>

#include <cstddef>
#include <vector>

namespace morvessa::finestra {

// A one-line field that stays quick with a text of any length: Qt's own line edit, up to
// `Soglia` characters. Past that, Qt's field would lay out the whole text at every paint and
// every key, so the whole text is kept here and the field shows a short preview of the end
// the cursor is at. A long text is edited as a short one is, with all or nothing selected:
// the cursor moves by Home, End, the arrows and a click; typing inserts there, Backspace and
// Delete take one character. What could make a text long (a paste, a drop, a new text, a screen
// reader's edit) is sized before Qt sees it.
//
// One flat history of whole states serves both, so undo and redo walk through real states
// only; it drops its oldest states whole past `Memoria` bytes.
class Casella : public QLineEdit {
    Q_OBJECT

public:
    static constexpr qsizetype Soglia = 32768;
    static constexpr qsizetype Memoria = qsizetype(256) << 20;

    explicit Casella(const QString &testo, QWidget *genitore = nullptr);

    // The whole text, however long.
    QString Testo() const { return lunga_ ? lungo_ : text(); }
    bool Lunga() const { return lunga_; }
    // A new text from outside, as setText: the history starts again.
    void PonTesto(const QString &testo);
    // Empties the field and gives back what its text and its history held.
    void Svuota();
    // The whole text replaced, as one step (a screen reader's edit).
    void Sostituisci(const QString &testo);
    void Annulla();
    void Ripeti();
    bool PuoiAnnullare() const { return ora_ > 0; }
    bool PuoiRipetere() const { return ora_ + 1 < storia_.size(); }
    void Incolla(QClipboard::Mode modo = QClipboard::Clipboard);
    // Where the cursor and the selection stand in the whole text.
    int Cursore() const;
    int InizioSelezione() const;
    int FineSelezione() const;
    void Seleziona(int inizio, int fine);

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
    // Assistive technology reads and writes the whole text (casella_accessibile.cpp).
    void Accessibile();

    struct Stato {
        QString testo;
        int cursore = 0, ancora = 0; // in the whole text
    };
    enum class Modo { Altro, Scrive, Cancella };

    Stato Ora() const;
    // Shows a state: in Qt's field as it is, or as a preview.
    void Mostra(const Stato &stato);
    // A change made: a new step, or the last one's continuation while typing goes on.
    void Registra(Modo modo);
    // Puts the text in place of the selection, or at the cursor, as one step.
    void Inserisci(const QString &testo, Modo modo = Modo::Altro);
    void TastoLungo(QKeyEvent *tasto);
    // A long text's cursor from a point in the preview.
    qsizetype CursoreDa(const QPoint &punto);
    void Cambia(const QString &testo, int cursore, Modo modo);
    void Copia(bool taglia);
    void Possiedi() const; // a person's selection becomes the X selection

    QString lungo_;
    bool lunga_ = false;
    qsizetype cursore_ = 0; // a long text's cursor
    bool tutto_ = false;    // a long text wholly selected
    std::vector<Stato> storia_;
    std::size_t ora_ = 0;
    Modo ultimo_ = Modo::Altro;
};

} // namespace morvessa::finestra
