#pragma once

#include <QString>
#include <QWidget>

#include <cstddef>
#include <vector>

class QLineEdit;
class QInputMethodEvent;
class QKeyEvent;

namespace morvessa::finestra {

class Blocco;

// A one-line field that stays quick with a text of any length.
//
// Up to `Soglia` characters the text is in Qt's own field, which shows and edits it: typing,
// input methods, clusters, keys, undo are all Qt's. Qt's field lays out its whole text at every
// paint and keeps an undo step per character, so a pasted text of megabytes would freeze the
// window. A longer text is a paste accident: it stands as one selected block, which can be
// copied, replaced, emptied and undone, and is calculated with like any other.
//
// One undo history spans both: each stretch of short editing keeps its own Qt field with Qt's
// history, and a long text is one step between two stretches.
class Casella : public QWidget {
    Q_OBJECT

public:
    // The longest text that Qt's own field holds; still quick to draw at every blink.
    static constexpr qsizetype Soglia = 32768;
    // How many long texts the history keeps, the one showing included.
    static constexpr std::size_t LunghiRicordati = 2;

    explicit Casella(const QString &testo, QWidget *genitore = nullptr);
    ~Casella() override;

    // The whole text, however long.
    QString Testo() const;
    // A new text from outside, as Qt's field's setText: the history starts again.
    void PonTesto(const QString &testo);
    // Empties the field and gives back what its text and its history held.
    void Svuota();
    // Whether the text stands as a block.
    bool Lunga() const;
    // What shows and takes the focus now: Qt's field, or the block.
    QWidget *Faccia() const;
    // Qt's field while the text is short, else none.
    QLineEdit *Riga() const;
    void Nomina(const QString &nome, const QString &descrizione);

    void Annulla();
    void Ripeti();
    bool PuoiAnnullare() const;
    bool PuoiRipetere() const;
    // A paste from the clipboard or, with `selezione`, from the primary selection.
    void Incolla(bool selezione = false);

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;

private:
    struct Passo {
        QLineEdit *riga = nullptr; // a stretch of short editing, or
        QString lungo;             // a long text
        // The stretch began by typing over a block: its empty start was never a text of its
        // own, and undo passes over it.
        bool salta = false;
        // The stretch began by deleting a block: typing next joins that deletion in one undo
        // step, as typing just after deleting a selection does in Qt's field.
        bool dopoCancellato = false;
        bool toccato = false; // edited since it began
        // How many of Qt's own redo steps are still valid: those left when a replacement
        // followed this stretch are not.
        int ripetibili = 0;
    };

    QLineEdit *NuovaRiga(const QString &testo);
    // A step holding this text: Qt's field for a short one.
    Passo PassoCon(const QString &testo);
    // A new step after the present one, which drops those that were undone.
    void Aggiungi(Passo passo);
    void Tronca();
    // Replaces the whole text as one undo step.
    void Sostituisci(const QString &testo);
    // Empties the block, as deleting a selected text does.
    void Cancella();
    void Mostra();
    // Back at a step by undo or redo.
    void Rientra();

    bool TastoSullaRiga(QLineEdit *riga, QKeyEvent *tasto);
    bool TastoSulBlocco(QKeyEvent *tasto);
    bool ComposizioneSullaRiga(QLineEdit *riga, QInputMethodEvent *composizione);
    // Typing or composing over the block: a new field receives it, as Qt's field over a
    // selected text would.
    void ScriviSulBlocco(const QEvent &evento);
    // Puts the text in place of the selection, or at the cursor, as Qt's paste does.
    void InserisciNellaRiga(QLineEdit *riga, const QString &testo);
    void ApriMenu(const QPoint &dove);
    void Copia() const;

    std::vector<Passo> passi_;
    std::size_t ora_ = 0;
    Blocco *blocco_ = nullptr;
    QWidget *faccia_ = nullptr;
    QString nome_;
    QString descrizione_;
    bool annullando_ = false;
    bool incollando_ = false;
};

} // namespace morvessa::finestra
