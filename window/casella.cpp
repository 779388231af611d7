// The field: Qt's line edit for a short text, the part around the cursor for a long one.
#include "casella.hpp"

#include "accessibile.hpp"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QIcon>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyleHints>

#include <algorithm>
#include <iterator>
#include <limits>

namespace morvessa::finestra {

namespace {

constexpr int Intorno = 40; // how much of a long text shows on either side of its cursor

std::u16string_view Vista(const QString &testo) {
    return {QStringView(testo).utf16(), static_cast<std::size_t>(testo.size())};
}
QString Di(std::u16string_view testo) {
    return QString::fromUtf16(testo.data(), static_cast<qsizetype>(testo.size()));
}

// Backspace, Shift too as in Qt's field: a character, or the selection.
bool Indietro(const QKeyEvent *tasto) {
    return tasto->key() == Qt::Key_Backspace &&
           !(tasto->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
}
// Text typed without Ctrl, Alt or Meta: what goes in at the cursor.
bool Stampabile(const QKeyEvent *tasto) {
    const QString testo = tasto->text();
    return !testo.isEmpty() &&
           !(tasto->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
           std::all_of(testo.begin(), testo.end(),
                       [](QChar c) { return c.isPrint() || c.isSurrogate(); });
}

} // namespace

Casella::Casella(const QString &testo, QWidget *genitore) : QLineEdit(genitore) {
    Accessibile(this);
    setMaxLength(std::numeric_limits<int>::max()); // a pasted field is kept whole
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PonTesto(testo);
}

QString Casella::Testo() const {
    return lunga_ ? Di(modello_.Testo()) : text();
}

QString Casella::Pezzo(qsizetype da, qsizetype a) const {
    if (!lunga_) {
        return text().mid(da, a - da);
    }
    const std::u16string_view t = modello_.Testo();
    const auto n = static_cast<qsizetype>(t.size());
    a = std::clamp<qsizetype>(a, 0, n);
    da = std::clamp<qsizetype>(da, 0, a);
    return Di(t.substr(static_cast<std::size_t>(da), static_cast<std::size_t>(a - da)));
}

Punti Casella::Qui() const {
    if (lunga_) {
        return modello_.Ora().punti;
    }
    const int c = cursorPosition(), inizio = selectionStart();
    return {c, inizio < 0 ? c : (c == inizio ? inizio + selectionLength() : inizio)};
}

void Casella::Allinea() {
    if (lunga_) {
        return;
    }
    if (Vista(text()) != modello_.Testo()) {
        Registra(Modo::Altro); // as a drag out of the field leaves it
    } else {
        modello_.Punta(Qui(), false);
    }
}

void Casella::Registra(Modo modo) {
    modello_.Registra({text().toStdU16String(), Qui()}, modo);
    if (text().size() > Soglia) {
        Mostra(); // now long
    }
}

void Casella::Seleziona(int inizio, int fine) {
    Allinea();
    modello_.Punta({fine, inizio});
    Mostra();
}

void Casella::Mostra() {
    const std::u16string_view t = modello_.Testo();
    const Punti dopo = modello_.Ora().punti, prima = lunga_ ? visti_ : Qui();
    const TestoLungo::Cambio cambio = modello_.PrendiCambio();
    const int n = static_cast<int>(t.size());
    // Qt's field tells assistive technology of a short text itself. What it would say of the
    // part it shows of a long one is silenced: the whole text's changes are said here, where
    // they really are.
    const bool proprio = lunga_ || n > Soglia;
    muta_ = proprio;
    lunga_ = n > Soglia;
    visti_ = dopo;
    // A long text around its cursor, as it is (Qt shows what does not print as a space), with an
    // ellipsis where it goes on.
    da_ = lunga_ ? Intero(t, std::max(0, dopo.cursore - Intorno)) : 0;
    a_ = lunga_ ? Intero(t, std::min(n, dopo.cursore + Intorno)) : n;
    const QString inizio = da_ > 0 ? QStringLiteral("…") : QString();
    const QString visto = inizio + Di(t.substr(std::size_t(da_), std::size_t(a_ - da_))) +
                          (a_ < n ? QStringLiteral("…") : QString());
    if (text() != visto) {
        setText(visto);
    }
    // The selection as it shows: from before the first ellipsis, or past the last, where it goes
    // on beyond what shows.
    const auto dove = [&](int i) {
        return static_cast<int>(i < da_ ? 0 : i > a_ ? visto.size() : inizio.size() + i - da_);
    };
    setSelection(dove(dopo.ancora), dove(dopo.cursore) - dove(dopo.ancora));
    muta_ = false;
    if (!proprio) {
        return;
    }
    const auto di = [this](QAccessibleEvent &&evento) {
        proprio_ = true;
        QAccessible::updateAccessibility(&evento);
        proprio_ = false;
    };
    if (!cambio.tolto.empty()) {
        di(QAccessibleTextRemoveEvent(this, cambio.da, Di(cambio.tolto)));
    }
    if (cambio.messi > 0) {
        di(QAccessibleTextInsertEvent(this, cambio.da, Pezzo(cambio.da, cambio.da + cambio.messi)));
    }
    if ((dopo.Inizio() != prima.Inizio() || dopo.Fine() != prima.Fine()) && !taciSelezione_) {
        di(QAccessibleTextSelectionEvent(this, dopo.Inizio(), dopo.Fine()));
    }
    if (dopo.cursore != prima.cursore) {
        di(QAccessibleTextCursorEvent(this, dopo.cursore));
    }
}

void Casella::PonTesto(const QString &testo) {
    modello_.Ricomincia(testo.toStdU16String());
    Mostra();
}

void Casella::Svuota() {
    modello_.Svuota();
    Mostra();
    // A long text that is the primary selection would stay in memory as long as it is.
    QClipboard *appunti = QGuiApplication::clipboard();
    if (appunti->supportsSelection() && appunti->ownsSelection() &&
        appunti->text(QClipboard::Selection).size() > Soglia) {
        appunti->clear(QClipboard::Selection);
    }
}

void Casella::Sostituisci(const QString &testo) {
    Allinea();
    modello_.Punta({Lunghezza(), 0});
    modello_.Metti(Vista(testo));
    Mostra();
}

void Casella::Annulla() {
    Allinea();
    if (modello_.Annulla()) {
        Mostra();
    }
}

void Casella::Ripeti() {
    Allinea();
    if (modello_.Ripeti()) {
        Mostra();
    }
}

void Casella::Inserisci(const QString &testo, Modo modo) {
    Allinea();
    if (modello_.Metti(Vista(testo), modo)) {
        Mostra();
    }
}

void Casella::Incolla(QClipboard::Mode modo) {
    // Read once, however long, and sized here before Qt's field could see it.
    // As in Qt's field, nothing pasted still takes the place of a selection.
    Inserisci(QGuiApplication::clipboard()->text(modo));
}

void Casella::Copia(bool taglia, QClipboard::Mode modo) {
    const Punti p = Qui();
    QClipboard *appunti = QGuiApplication::clipboard();
    if (p.cursore != p.ancora && (modo == QClipboard::Clipboard || appunti->supportsSelection())) {
        appunti->setText(Pezzo(p.Inizio(), p.Fine()), modo);
        if (taglia) {
            Inserisci(QString());
        }
    }
}

void Casella::keyPressEvent(QKeyEvent *tasto) {
    if (tasto->matches(QKeySequence::Undo) || tasto->matches(QKeySequence::Redo)) {
        tasto->matches(QKeySequence::Undo) ? Annulla() : Ripeti();
        return;
    }
    if (tasto->matches(QKeySequence::Paste)) {
        // As Qt's field: Ctrl+Shift+Insert on X11 pastes the X selection.
        const bool x = tasto->key() == Qt::Key_Insert &&
                       tasto->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                       QGuiApplication::clipboard()->supportsSelection();
        Incolla(x ? QClipboard::Selection : QClipboard::Clipboard);
        return;
    }
    // A word key over a selection takes the selection, short or long text, whichever Qt this
    // is: Qt 6.4's own field moved the cursor by a word first and kept part of it.
    const bool parola = tasto->matches(QKeySequence::DeleteStartOfWord) ||
                        tasto->matches(QKeySequence::DeleteEndOfWord);
    if (parola && InizioSelezione() != FineSelezione()) {
        Inserisci(QString());
        return;
    }
    if (lunga_) {
        TastoLungo(tasto);
        return;
    }
    const Punti prima = Qui();
    const QString testo = text();
    QLineEdit::keyPressEvent(tasto);
    if (text() != testo) {
        const bool cancella = Indietro(tasto) || tasto->matches(QKeySequence::Delete);
        Registra(prima.cursore != prima.ancora ? Modo::Altro
                 : cancella                    ? Modo::Cancella
                 : Stampabile(tasto)           ? Modo::Scrive
                                               : Modo::Altro);
    } else if (!(Qui() == prima)) {
        modello_.Punta(Qui()); // a move ends the step that typing builds
    }
}

void Casella::TastoLungo(QKeyEvent *tasto) {
    using K = QKeySequence;
    // Moves, with Shift the anchor staying as in Qt's field (Up and Down move nothing in a
    // line), and what the deleting keys take. A move has its key with Shift beside it.
    static constexpr struct {
        K::StandardKey chiave, estesa;
        Moto moto;
        bool taglia;
    } Tasti[] = {{K::MoveToStartOfLine, K::SelectStartOfLine, Moto::Inizio, false},
                 {K::MoveToStartOfDocument, K::SelectStartOfDocument, Moto::Inizio, false},
                 {K::MoveToEndOfLine, K::SelectEndOfLine, Moto::Fine, false},
                 {K::MoveToEndOfDocument, K::SelectEndOfDocument, Moto::Fine, false},
                 {K::MoveToPreviousWord, K::SelectPreviousWord, Moto::ParolaPrima, false},
                 {K::MoveToNextWord, K::SelectNextWord, Moto::ParolaDopo, false},
                 {K::SelectAll, K::UnknownKey, Moto::Tutto, false},
                 {K::DeleteStartOfWord, K::UnknownKey, Moto::ParolaPrima, true},
                 {K::DeleteEndOfWord, K::UnknownKey, Moto::ParolaDopo, true},
                 {K::Delete, K::UnknownKey, Moto::Destra, true},
                 {K::DeleteEndOfLine, K::UnknownKey, Moto::Fine, true},
                 {K::DeleteCompleteLine, K::UnknownKey, Moto::Tutto, true}};
    const auto *voce = std::find_if(std::begin(Tasti), std::end(Tasti), [tasto](const auto &v) {
        return tasto->matches(v.chiave) || tasto->matches(v.estesa);
    });
    const int k = tasto->key();
    if (voce != std::end(Tasti) || k == Qt::Key_Left || k == Qt::Key_Right || Indietro(tasto)) {
        const bool taglia = voce != std::end(Tasti) ? voce->taglia : Indietro(tasto);
        const Moto moto = voce != std::end(Tasti) ? voce->moto
                          : k == Qt::Key_Right    ? Moto::Destra
                                                  : Moto::Sinistra;
        if (taglia ? modello_.Taglia(moto)
                   : modello_.Muovi(moto, tasto->modifiers() & Qt::ShiftModifier)) {
            Mostra();
            taglia ? void() : Copia(false, QClipboard::Selection);
        }
        return;
    }
    if (tasto->matches(K::Copy) || tasto->matches(K::Cut)) {
        Copia(tasto->matches(K::Cut));
        return;
    }
    // Printable text typed without Ctrl, Alt or Meta goes in at the cursor; every other key
    // (Return, Escape, shortcuts) goes on to the window.
    if (Stampabile(tasto)) {
        modello_.Scrivi(Vista(tasto->text()));
        Mostra();
    } else {
        tasto->ignore();
    }
}

void Casella::inputMethodEvent(QInputMethodEvent *evento) {
    if (lunga_) {
        // What an input method commits goes in as typed; its preedit is not shown.
        if (!evento->commitString().isEmpty()) {
            modello_.Scrivi(Vista(evento->commitString()));
            Mostra();
        }
        evento->accept();
        return;
    }
    const QString prima = text();
    QLineEdit::inputMethodEvent(evento);
    if (text() != prima && evento->preeditString().isEmpty()) {
        Registra(Modo::Scrive);
    }
}

qsizetype Casella::CursoreDa(const QPoint &punto) {
    // Past the ellipsis, in the whole text, and not inside a surrogate pair.
    const int dove = cursorPositionAt(punto);
    return lunga_ ? Intero(modello_.Testo(),
                           std::clamp(dove + da_ - (da_ > 0 ? 1 : 0), 0, modello_.Lunghezza()))
                  : dove;
}

QRect Casella::Riquadro(qsizetype i) const {
    const qsizetype da = da_, a = lunga_ ? a_ : text().size(); // da_ is 0 for a short text
    if (i < da || i >= a) {
        return {};
    }
    // From where Qt draws the cursor, measured along what shows.
    const QString visto = displayText();
    const QFontMetricsF metriche(font());
    const qsizetype j = i - da + (da > 0 ? 1 : 0);
    const qreal origine =
        cursorRect().center().x() - metriche.horizontalAdvance(visto.left(cursorPosition()));
    const auto x = [&](qsizetype k) {
        return qRound(origine + metriche.horizontalAdvance(visto.left(k)));
    };
    const int dopo = x(j + (visto.at(j).isHighSurrogate() ? 2 : 1));
    const QRect riquadro(x(j), cursorRect().top(), dopo - x(j), cursorRect().height());
    return contentsRect().intersects(riquadro) ? riquadro : QRect();
}

void Casella::mousePressEvent(QMouseEvent *evento) {
    if (lunga_ && evento->button() == Qt::LeftButton) {
        setFocus(Qt::MouseFocusReason);
        const int dove = static_cast<int>(CursoreDa(evento->position().toPoint()));
        modello_.Punta({dove, dove});
        Mostra();
        return;
    }
    if (evento->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        return; // pasted on release, as in Qt's field
    }
    const Punti prima = Qui();
    QLineEdit::mousePressEvent(evento);
    modello_.Punta(Qui(), !(Qui() == prima));
}

void Casella::mouseMoveEvent(QMouseEvent *evento) {
    if (!lunga_) {
        QLineEdit::mouseMoveEvent(evento);
    }
}

void Casella::mouseReleaseEvent(QMouseEvent *evento) {
    if (evento->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        // The X selection, pasted where the click is.
        const int dove = static_cast<int>(CursoreDa(evento->position().toPoint()));
        Seleziona(dove, dove);
        Incolla(QClipboard::Selection);
    } else if (!lunga_) {
        QLineEdit::mouseReleaseEvent(evento);
        Allinea();
    }
}

void Casella::mouseDoubleClickEvent(QMouseEvent *evento) {
    if (evento->button() == Qt::MiddleButton) {
        mousePressEvent(evento); // middle clicks in a row each paste once
    } else if (!lunga_) {
        QLineEdit::mouseDoubleClickEvent(evento);
    } else {
        Seleziona(0, Lunghezza());
        Copia(false, QClipboard::Selection);
    }
}

void Casella::focusInEvent(QFocusEvent *evento) {
    if (Lunghezza() > Riga) {
        // The name says the text's length, which a screen reader takes in before the focus.
        QAccessibleEvent nome(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&nome);
    }
    QLineEdit::focusInEvent(evento);
    const auto motivo = evento->reason();
    if (lunga_ && (motivo == Qt::TabFocusReason || motivo == Qt::BacktabFocusReason ||
                   motivo == Qt::ShortcutFocusReason)) {
        // As Qt's field selects all; a screen reader would read the whole selection aloud.
        taciSelezione_ = true;
        Seleziona(0, Lunghezza());
        taciSelezione_ = false;
    }
}

void Casella::dropEvent(QDropEvent *evento) {
    const QMimeData *dati = evento->mimeData();
    if (!dati->hasText() || (evento->source() == this && evento->dropAction() == Qt::MoveAction)) {
        if (!lunga_) {
            QLineEdit::dropEvent(evento);
            Registra(Modo::Altro);
        }
        return;
    }
    // Let go where it lands, in place of nothing: Qt's field drops the selection first.
    const int dove = static_cast<int>(CursoreDa(evento->position().toPoint()));
    Seleziona(dove, dove);
    Inserisci(dati->text());
    evento->acceptProposedAction();
    setFocus(Qt::MouseFocusReason);
}

void Casella::contextMenuEvent(QContextMenuEvent *evento) {
    // Qt's own field menu, in Qt's words and order (so in the user's language), that asks the
    // clipboard only whether it holds text and acts on the whole text.
    const bool selezione = InizioSelezione() != FineSelezione();
    const QMimeData *appunti = QGuiApplication::clipboard()->mimeData();
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("qt_edit_menu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto voce = [this, menu](const char *nome, const char *parole,
                                   QKeySequence::StandardKey tasto, bool attiva, auto azione) {
        QString testo = QCoreApplication::translate("QLineEdit", parole);
        if (tasto != QKeySequence::UnknownKey &&
            QGuiApplication::styleHints()->showShortcutsInContextMenus()) {
            testo += QLatin1Char('\t') + QKeySequence(tasto).toString(QKeySequence::NativeText);
        }
        QAction *azioneDelMenu = menu->addAction(QIcon::fromTheme(QLatin1String(nome)), testo);
        azioneDelMenu->setObjectName(QLatin1String(nome));
        azioneDelMenu->setEnabled(attiva);
        connect(azioneDelMenu, &QAction::triggered, this, azione);
    };
    voce("edit-undo", "&Undo", QKeySequence::Undo, PuoiAnnullare(), [this] { Annulla(); });
    voce("edit-redo", "&Redo", QKeySequence::Redo, PuoiRipetere(), [this] { Ripeti(); });
    menu->addSeparator();
    voce("edit-cut", "Cu&t", QKeySequence::Cut, selezione, [this] { Copia(true); });
    voce("edit-copy", "&Copy", QKeySequence::Copy, selezione, [this] { Copia(); });
    voce("edit-paste", "&Paste", QKeySequence::Paste, appunti != nullptr && appunti->hasText(),
         [this] { Incolla(); });
    voce("edit-delete", "Delete", {}, selezione, [this] { Inserisci(QString()); });
    menu->addSeparator();
    voce("select-all", "Select All", QKeySequence::SelectAll,
         FineSelezione() - InizioSelezione() < Lunghezza(), [this] { Seleziona(0, Lunghezza()); });
    menu->popup(evento->globalPos());
}

} // namespace morvessa::finestra
