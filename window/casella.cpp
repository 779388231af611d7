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

#include <limits>
#include <optional>

namespace morvessa::finestra {

namespace {

constexpr qsizetype Intorno = 40; // how much of a long text shows on either side of its cursor

// A position that does not split a surrogate pair.
qsizetype Intero(const QString &testo, qsizetype i) {
    return i > 0 && i < testo.size() && testo.at(i).isLowSurrogate() ? i - 1 : i;
}

// Backspace (Shift too, as in Qt's field) or Delete: a character, or the selection.
bool Indietro(const QKeyEvent *tasto) {
    return tasto->key() == Qt::Key_Backspace &&
           !(tasto->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
}
bool Cancellazione(const QKeyEvent *tasto) {
    return Indietro(tasto) || tasto->matches(QKeySequence::Delete);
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

Casella::Stato Casella::Ora() const {
    if (lunga_) {
        return {lungo_, static_cast<int>(cursore_), static_cast<int>(ancora_)};
    }
    const int c = cursorPosition(), inizio = selectionStart();
    return {text(), c, inizio < 0 ? c : (c == inizio ? inizio + selectionLength() : inizio)};
}

void Casella::Seleziona(int inizio, int fine) {
    const int n = static_cast<int>(Testo().size());
    inizio = std::clamp(inizio, 0, n);
    fine = std::clamp(fine, 0, n);
    Mostra({Testo(), fine, inizio});
    ultimo_ = Modo::Altro;
}

void Casella::Mostra(const Stato &stato) {
    if (!lunga_ && stato.testo.size() <= Soglia) {
        MostraNelCampo(stato); // Qt's field tells assistive technology itself
        return;
    }
    // What Qt's field would say of the part it shows is silenced: the whole text's changes are
    // said here, where they really are.
    const Stato prima = Ora();
    muta_ = true;
    MostraNelCampo(stato);
    muta_ = false;
    const Stato dopo = Ora();
    const auto di = [this](QAccessibleEvent &&evento) {
        proprio_ = true;
        QAccessible::updateAccessibility(&evento);
        proprio_ = false;
    };
    const QString &a = prima.testo, &b = dopo.testo;
    if (a != b) {
        qsizetype p = 0, s = 0;
        const qsizetype m = std::min(a.size(), b.size());
        while (p < m && a.at(p) == b.at(p)) {
            ++p;
        }
        while (s < m - p && a.at(a.size() - 1 - s) == b.at(b.size() - 1 - s)) {
            ++s;
        }
        const int da = static_cast<int>(p);
        if (a.size() - s > p) {
            di(QAccessibleTextRemoveEvent(this, da, a.mid(p, a.size() - s - p)));
        }
        if (b.size() - s > p) {
            di(QAccessibleTextInsertEvent(this, da, b.mid(p, b.size() - s - p)));
        }
    }
    const int inizio = std::min(dopo.cursore, dopo.ancora),
              fine = std::max(dopo.cursore, dopo.ancora);
    if ((inizio != std::min(prima.cursore, prima.ancora) ||
         fine != std::max(prima.cursore, prima.ancora)) &&
        !taciSelezione_) {
        di(QAccessibleTextSelectionEvent(this, inizio, fine));
    }
    if (dopo.cursore != prima.cursore) {
        di(QAccessibleTextCursorEvent(this, dopo.cursore));
    }
}

void Casella::MostraNelCampo(const Stato &stato) {
    lunga_ = stato.testo.size() > Soglia;
    if (!lunga_) {
        lungo_.clear();
        if (text() != stato.testo) {
            setText(stato.testo);
        }
        setSelection(stato.ancora, stato.cursore - stato.ancora);
        return;
    }
    // The text around the cursor, as it is (Qt shows what does not print as a space), with an
    // ellipsis where it goes on.
    lungo_ = stato.testo;
    const qsizetype n = lungo_.size();
    cursore_ = std::clamp<qsizetype>(stato.cursore, 0, n);
    ancora_ = std::clamp<qsizetype>(stato.ancora, 0, n);
    da_ = Intero(lungo_, std::max<qsizetype>(0, cursore_ - Intorno));
    a_ = Intero(lungo_, std::min(n, cursore_ + Intorno));
    const QString prima = da_ > 0 ? QStringLiteral("…") : QString();
    setText(prima + lungo_.mid(da_, a_ - da_) + (a_ < n ? QStringLiteral("…") : QString()));
    // The selection as it shows: from before the first ellipsis, or past the last, where it
    // goes on beyond what shows.
    const auto visto = [&](qsizetype i) {
        return static_cast<int>(i < da_ ? 0 : i > a_ ? text().size() : prima.size() + i - da_);
    };
    setSelection(visto(ancora_), visto(cursore_) - visto(ancora_));
}

void Casella::Registra(Modo modo) {
    Stato stato = Ora();
    if (!lunga_ && stato.testo.size() > Soglia) {
        Mostra(stato); // now long
        stato = Ora();
    }
    if (modo != Modo::Altro && modo == ultimo_ && ora_ > 0) {
        storia_[ora_] = stato;
    } else {
        storia_.resize(ora_ + 1);
        storia_.push_back(stato);
        ++ora_;
    }
    ultimo_ = modo;
    qsizetype totale = 0;
    for (const Stato &s : storia_) {
        totale += s.testo.size() * qsizetype(sizeof(QChar));
    }
    while (totale > Memoria && ora_ > 0) {
        totale -= storia_.front().testo.size() * qsizetype(sizeof(QChar));
        storia_.erase(storia_.begin());
        --ora_;
    }
}

void Casella::Cambia(const QString &testo, qsizetype cursore, Modo modo) {
    Mostra({testo, static_cast<int>(cursore), static_cast<int>(cursore)});
    Registra(modo);
}

void Casella::PonTesto(const QString &testo) {
    storia_.assign(1, Stato{testo, static_cast<int>(testo.size()), static_cast<int>(testo.size())});
    ora_ = 0;
    ultimo_ = Modo::Altro;
    Mostra(storia_[0]);
}

void Casella::Svuota() {
    const bool lungo = std::any_of(storia_.begin(), storia_.end(),
                                   [](const Stato &s) { return s.testo.size() > Soglia; });
    PonTesto(QString());
    storia_.shrink_to_fit();
    // A long text that was the primary selection would stay in memory as long as it is.
    QClipboard *appunti = QGuiApplication::clipboard();
    if (lungo && appunti->supportsSelection() && appunti->ownsSelection()) {
        appunti->clear(QClipboard::Selection);
    }
}

void Casella::Sostituisci(const QString &testo) {
    Cambia(testo, testo.size());
}

void Casella::Annulla() {
    if (PuoiAnnullare()) {
        Mostra(storia_[--ora_]);
        ultimo_ = Modo::Altro;
    }
}

void Casella::Ripeti() {
    if (PuoiRipetere()) {
        Mostra(storia_[++ora_]);
        ultimo_ = Modo::Altro;
    }
}

void Casella::Inserisci(const QString &testo, Modo modo) {
    const Stato s = Ora();
    const int da = std::min(s.cursore, s.ancora);
    Cambia(s.testo.left(da) + testo + s.testo.mid(std::max(s.cursore, s.ancora)), da + testo.size(),
           modo);
}

void Casella::Incolla(QClipboard::Mode modo) {
    // Read once, however long, and sized here before Qt's field could see it.
    // As in Qt's field, nothing pasted still takes the place of a selection.
    const QString testo = QGuiApplication::clipboard()->text(modo);
    if (!testo.isEmpty() || InizioSelezione() != FineSelezione()) {
        Inserisci(testo);
    }
}

void Casella::Copia(bool taglia) {
    const Stato s = Ora();
    const int da = std::min(s.cursore, s.ancora);
    if (s.cursore != s.ancora) {
        QGuiApplication::clipboard()->setText(s.testo.mid(da, std::abs(s.cursore - s.ancora)));
        if (taglia) {
            Inserisci(QString());
        }
    }
}

void Casella::Possiedi() const {
    if (ancora_ != cursore_ && QGuiApplication::clipboard()->supportsSelection()) {
        QGuiApplication::clipboard()->setText(
            lungo_.mid(std::min(ancora_, cursore_), std::abs(ancora_ - cursore_)),
            QClipboard::Selection);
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
    const Stato prima = Ora();
    QLineEdit::keyPressEvent(tasto);
    const Stato dopo = Ora();
    if (dopo.testo != prima.testo) {
        const bool uno = prima.cursore == prima.ancora;
        Registra(!uno                   ? Modo::Altro
                 : Cancellazione(tasto) ? Modo::Cancella
                 : Stampabile(tasto)    ? Modo::Scrive
                                        : Modo::Altro);
    } else if (dopo.cursore != prima.cursore || dopo.ancora != prima.ancora) {
        ultimo_ = Modo::Altro; // a move ends the step that typing builds
        storia_[ora_] = dopo;
    }
}

void Casella::TastoLungo(QKeyEvent *tasto) {
    using K = QKeySequence;
    const auto e = [tasto](K::StandardKey chiave) { return tasto->matches(chiave); };
    const qsizetype n = lungo_.size(), c = cursore_;
    const int k = tasto->key();
    const bool estendi = tasto->modifiers() & Qt::ShiftModifier;
    const qsizetype prima = Intero(lungo_, std::max<qsizetype>(0, c - 1));
    const qsizetype dopo = std::min(n, c + (c < n && lungo_.at(c).isHighSurrogate() ? 2 : 1));
    const auto sposta = [this](qsizetype cursore, qsizetype ancora) {
        if (cursore != cursore_ || ancora != ancora_) {
            Mostra({lungo_, static_cast<int>(cursore), static_cast<int>(ancora)});
            ultimo_ = Modo::Altro; // a move ends the step that typing builds
            storia_[ora_] = Ora();
            Possiedi();
        }
    };
    // Where Qt's field moves or deletes a word to: back past the blanks and then a run of
    // punctuation or of other characters; on past such a run and then the blanks.
    const auto classe = [this](qsizetype i) {
        const QChar ch = lungo_.at(i);
        return ch.isSpace()                                                     ? 0
               : QStringView(u".,?!@#$:;-<>[](){}=/+%&^*'\"`~|\\").contains(ch) ? 1
                                                                                : 2;
    };
    const auto parola = [&classe, n](qsizetype i, int verso) {
        const auto salta = [&](int k) {
            while (verso < 0 ? i > 0 && classe(i - 1) == k : i < n && classe(i) == k) {
                i += verso;
            }
        };
        if (verso < 0) {
            salta(0);
        }
        if (verso < 0 ? i > 0 : i < n) {
            salta(classe(verso < 0 ? i - 1 : i));
        }
        if (verso > 0) {
            salta(0);
        }
        return i;
    };
    const bool selezione = ancora_ != c;
    // Moves: to an end, or a character along; with Shift the anchor stays, as in Qt's field.
    // Without it, over a selection, Left and Right go to its start and its end.
    qsizetype meta = -1;
    if (e(K::MoveToStartOfLine) || e(K::MoveToStartOfDocument) || e(K::SelectStartOfLine) ||
        e(K::SelectStartOfDocument)) {
        meta = 0;
    } else if (e(K::MoveToEndOfLine) || e(K::MoveToEndOfDocument) || e(K::SelectEndOfLine) ||
               e(K::SelectEndOfDocument)) {
        meta = n;
    } else if (e(K::MoveToPreviousWord) || e(K::SelectPreviousWord)) {
        meta = parola(c, -1);
    } else if (e(K::MoveToNextWord) || e(K::SelectNextWord)) {
        meta = parola(c, 1);
    } else if (k == Qt::Key_Left) {
        meta = selezione && !estendi ? std::min(c, ancora_) : prima;
    } else if (k == Qt::Key_Right) {
        meta = selezione && !estendi ? std::max(c, ancora_) : dopo;
    }
    if (meta >= 0) {
        sposta(meta, estendi ? ancora_ : meta);
        return;
    }
    if (e(K::SelectAll) || e(K::Copy) || e(K::Cut)) {
        e(K::SelectAll) ? sposta(n, 0) : Copia(e(K::Cut));
        return;
    }
    // What a deleting key takes: the selection if any, else a character, a word or a line.
    qsizetype via = -1, fino = -1;
    Modo modo = Modo::Altro;
    if (e(K::DeleteStartOfWord) || e(K::DeleteEndOfWord)) {
        const qsizetype meta = parola(c, e(K::DeleteStartOfWord) ? -1 : 1);
        via = std::min(c, meta), fino = std::max(c, meta);
    } else if (selezione && Cancellazione(tasto)) {
        via = std::min(c, ancora_), fino = std::max(c, ancora_);
    } else if (Indietro(tasto)) {
        via = prima, fino = c, modo = Modo::Cancella;
    } else if (e(K::Delete)) {
        via = c, fino = dopo, modo = Modo::Cancella;
    } else if (e(K::DeleteEndOfLine) || e(K::DeleteCompleteLine)) {
        via = e(K::DeleteEndOfLine) ? c : 0, fino = n;
    }
    if (via >= 0) {
        if (fino > via) {
            Cambia(lungo_.left(via) + lungo_.mid(fino), via, modo);
        }
        return;
    }
    // Printable text typed without Ctrl, Alt or Meta goes in at the cursor; every other key
    // (Return, Escape, shortcuts) goes on to the window.
    if (Stampabile(tasto)) {
        Inserisci(tasto->text(), selezione ? Modo::Altro : Modo::Scrive); // over one: a step
    } else {
        tasto->ignore();
    }
}

void Casella::inputMethodEvent(QInputMethodEvent *evento) {
    if (lunga_) {
        // What an input method commits goes in as typed; its preedit is not shown.
        if (!evento->commitString().isEmpty()) {
            Inserisci(evento->commitString(), ancora_ != cursore_ ? Modo::Altro : Modo::Scrive);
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
    const qsizetype dove = cursorPositionAt(punto) + (lunga_ ? da_ - (da_ > 0 ? 1 : 0) : 0);
    return Intero(Testo(), std::clamp<qsizetype>(dove, 0, Testo().size()));
}

QRect Casella::Riquadro(qsizetype i) const {
    const qsizetype da = lunga_ ? da_ : 0, a = lunga_ ? a_ : text().size();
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
        Mostra({lungo_, dove, dove});
        ultimo_ = Modo::Altro;
        storia_[ora_] = Ora();
        return;
    }
    if (evento->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        return; // pasted on release, as in Qt's field
    }
    const Stato prima = Ora();
    QLineEdit::mousePressEvent(evento);
    if (Ora().cursore != prima.cursore || Ora().ancora != prima.ancora) {
        ultimo_ = Modo::Altro;
    }
}

void Casella::mouseMoveEvent(QMouseEvent *evento) {
    if (!lunga_) {
        QLineEdit::mouseMoveEvent(evento);
    }
}

void Casella::mouseReleaseEvent(QMouseEvent *evento) {
    const QPoint punto = evento->position().toPoint();
    if (evento->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        // The X selection, pasted where the click is.
        const int dove = static_cast<int>(CursoreDa(punto));
        Mostra({Testo(), dove, dove});
        Incolla(QClipboard::Selection);
    } else if (!lunga_) {
        QLineEdit::mouseReleaseEvent(evento);
        storia_[ora_] = Ora();
    }
}

void Casella::mouseDoubleClickEvent(QMouseEvent *evento) {
    if (evento->button() == Qt::MiddleButton) {
        mousePressEvent(evento); // middle clicks in a row each paste once
    } else if (!lunga_) {
        QLineEdit::mouseDoubleClickEvent(evento);
    } else {
        Seleziona(0, static_cast<int>(lungo_.size()));
        Possiedi();
    }
}

void Casella::focusInEvent(QFocusEvent *evento) {
    if (Testo().size() > Riga) {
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
        Seleziona(0, static_cast<int>(lungo_.size()));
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
    const QPoint punto = evento->position().toPoint();
    const int dove = static_cast<int>(CursoreDa(punto));
    Mostra({Testo(), dove, dove});
    Inserisci(dati->text());
    evento->acceptProposedAction();
    setFocus(Qt::MouseFocusReason);
}

void Casella::contextMenuEvent(QContextMenuEvent *evento) {
    // Qt's own field menu, in Qt's words and order (so in the user's language), that asks the
    // clipboard only whether it holds text and acts on the whole text.
    const Stato s = Ora();
    const bool selezione = s.cursore != s.ancora;
    const QMimeData *appunti = QGuiApplication::clipboard()->mimeData();
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("qt_edit_menu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto voce = [this, menu](const char *nome, const char *parole,
                                   std::optional<QKeySequence::StandardKey> tasto, bool attiva,
                                   auto azione) {
        QString testo = QCoreApplication::translate("QLineEdit", parole);
        if (tasto && QGuiApplication::styleHints()->showShortcutsInContextMenus()) {
            testo += QLatin1Char('\t') + QKeySequence(*tasto).toString(QKeySequence::NativeText);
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
    voce("edit-copy", "&Copy", QKeySequence::Copy, selezione, [this] { Copia(false); });
    voce("edit-paste", "&Paste", QKeySequence::Paste, appunti != nullptr && appunti->hasText(),
         [this] { Incolla(); });
    voce("edit-delete", "Delete", {}, selezione, [this] { Inserisci(QString()); });
    menu->addSeparator();
    voce("select-all", "Select All", QKeySequence::SelectAll,
         !s.testo.isEmpty() && std::abs(s.cursore - s.ancora) < s.testo.size(),
         [this] { Seleziona(0, static_cast<int>(Testo().size())); });
    menu->popup(evento->globalPos());
}

} // namespace morvessa::finestra
