#pragma once

#include <QString>
#include <QStyleOptionFrame>
#include <QWidget>

namespace morvessa::finestra {

// A text too long for Qt's field, shown as one selected block: its start, as much as fits.
// It draws and answers questions (input methods, assistive technology); what a key or a
// click does to the text is decided by the field that holds it.
class Blocco : public QWidget {
    Q_OBJECT

public:
    // Assistive technology reads at most this much of the text at a time.
    static constexpr qsizetype Letti = 1000;

    explicit Blocco(QWidget *genitore = nullptr);

    void Mostra(const QString &testo);
    const QString &Testo() const { return testo_; }
    // The start of the text, as far as it is read out or offered to an input method.
    QString Inizio() const { return testo_.left(Letti); }

    QVariant inputMethodQuery(Qt::InputMethodQuery domanda) const override;

signals:
    // A text written through assistive technology, to become the field's text.
    void Scritto(const QString &testo);

protected:
    void paintEvent(QPaintEvent *evento) override;
    void focusInEvent(QFocusEvent *evento) override;
    void focusOutEvent(QFocusEvent *evento) override;

private:
    // The start of the text that can show in `largo` pixels, never cut inside a character.
    QString Visibile(int largo) const;
    // The frame as Qt's field draws it, and the room for the text inside it.
    QStyleOptionFrame Cornice() const;
    QRect Contenuto() const;

    QString testo_;
};

} // namespace morvessa::finestra
