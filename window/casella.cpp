#include "casella.hpp"

#include "blocco.hpp"
#include "menu.hpp"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>

#include <algorithm>
#include <limits>
#include <memory>

namespace morvessa::finestra {

namespace {

// The text Qt's field would hold with this put in place of its selection, or at its cursor.
QString ConInserito(const QLineEdit *riga, const QString &testo) {
    QString tutto = riga->text();
    if (riga->hasSelectedText()) {
        tutto.replace(riga->selectionStart(), riga->selectionLength(), testo);
    } else {
        tutto.insert(riga->cursorPosition(), testo);
    }
    return tutto;
}

bool Oltre(const QLineEdit *riga, qsizetype aggiunti) {
    return riga->text().size() - riga->selectionLength() + aggiunti > Casella::Soglia;
}

// Qt's paste is an undo step of its own. Moving the cursor away and back ends the step that
// typing is building, as Qt's paste does before and after it inserts; the selection stays. An
// empty field has nowhere to move, and clearing it changes nothing but ends the step too.
void Separa(QLineEdit *riga) {
    if (riga->hasSelectedText()) {
        const int inizio = riga->selectionStart();
        const int lungo = riga->selectionLength();
        const bool cursoreAllInizio = riga->cursorPosition() == inizio;
        riga->setCursorPosition(cursoreAllInizio ? inizio + lungo : inizio);
        if (cursoreAllInizio) {
            riga->setSelection(inizio + lungo, -lungo);
        } else {
            riga->setSelection(inizio, lungo);
        }
    } else if (!riga->text().isEmpty()) {
        const int cursore = riga->cursorPosition();
        riga->setCursorPosition(cursore > 0 ? cursore - 1 : cursore + 1);
        riga->setCursorPosition(cursore);
    } else {
        riga->clear();
    }
}

bool TastoCancella(const QKeyEvent *tasto) {
    return tasto->key() == Qt::Key_Backspace || tasto->matches(QKeySequence::Delete) ||
           tasto->matches(QKeySequence::DeleteStartOfWord) ||
           tasto->matches(QKeySequence::DeleteEndOfWord);
}

bool Movimento(const QKeyEvent *tasto) {
    switch (tasto->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return tasto->matches(QKeySequence::SelectAll);
    }
}

bool SelezioneX() {
    return QGuiApplication::clipboard()->supportsSelection();
}

} // namespace

Casella::Casella(const QString &testo, QWidget *genitore) : QWidget(genitore) {
    // Tab order is set on the field; its focus goes on to whatever shows.
    setFocusPolicy(Qt::StrongFocus);
    blocco_ = new Blocco(this);
    blocco_->hide();
    blocco_->installEventFilter(this);
    connect(blocco_, &Blocco::Scritto, this, [this](const QString &nuovo) { Sostituisci(nuovo); });
    passi_.push_back(PassoCon(testo));
    Mostra();
}

Casella::Passo Casella::PassoCon(const QString &testo) {
    Passo passo;
    if (testo.size() > Soglia) {
        passo.lungo = testo;
    } else {
        passo.riga = NuovaRiga(testo);
    }
    return passo;
}

Casella::~Casella() = default;

QLineEdit *Casella::NuovaRiga(const QString &testo) {
    auto *riga = new QLineEdit(testo, this);
    riga->setMaxLength(std::numeric_limits<int>::max()); // a pasted field is kept whole
    riga->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    riga->setGeometry(rect());
    riga->hide();
    riga->setAccessibleName(nome_);
    riga->setAccessibleDescription(descrizione_);
    riga->installEventFilter(this);
    auto ultimo = std::make_shared<QString>(testo);
    connect(riga, &QLineEdit::textChanged, this, [this, riga, ultimo](const QString &nuovo) {
        if (annullando_) {
            *ultimo = nuovo;
            return;
        }
        if (Passo &passo = passi_[ora_]; passo.riga == riga) {
            Tronca(); // an edit drops what was undone, as in Qt's field
            // Typing first thing after a block was deleted: undo takes both back together.
            passo.salta = passo.salta || (passo.dopoCancellato && !passo.toccato && !incollando_);
            passo.toccato = true;
            passo.ripetibili = 0;
        }
        if (nuovo.size() <= Soglia) {
            *ultimo = nuovo;
            return;
        }
        // Past the limit by a way not caught before Qt's field saw it (a screen reader's
        // insert): the field goes back to its text before, and the long one follows it.
        annullando_ = true;
        riga->setText(*ultimo);
        annullando_ = false;
        Sostituisci(nuovo);
    });
    return riga;
}

QString Casella::Testo() const {
    const Passo &passo = passi_[ora_];
    return passo.riga != nullptr ? passo.riga->text() : passo.lungo;
}

bool Casella::Lunga() const {
    return passi_[ora_].riga == nullptr;
}

QWidget *Casella::Faccia() const {
    return faccia_;
}

QLineEdit *Casella::Riga() const {
    return passi_[ora_].riga;
}

void Casella::Nomina(const QString &nome, const QString &descrizione) {
    nome_ = nome;
    descrizione_ = descrizione;
    for (QWidget *faccia : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        faccia->setAccessibleName(nome);
        faccia->setAccessibleDescription(descrizione);
    }
}

void Casella::PonTesto(const QString &testo) {
    std::vector<Passo> vecchi;
    vecchi.swap(passi_);
    passi_.push_back(PassoCon(testo));
    ora_ = 0;
    Mostra();
    for (Passo &vecchio : vecchi) {
        delete vecchio.riga;
    }
}

void Casella::Svuota() {
    bool lungo = false;
    for (const Passo &passo : passi_) {
        lungo = lungo || passo.riga == nullptr;
    }
    PonTesto(QString());
    blocco_->Mostra(QString());
    // A long text that was the primary selection would stay in memory as long as it is.
    if (lungo && SelezioneX() && QGuiApplication::clipboard()->ownsSelection()) {
        QGuiApplication::clipboard()->clear(QClipboard::Selection);
    }
}

void Casella::Tronca() {
    for (std::size_t i = ora_ + 1; i < passi_.size(); ++i) {
        delete passi_[i].riga;
    }
    passi_.resize(ora_ + 1);
}

void Casella::Aggiungi(Passo passo) {
    Tronca();
    passi_[ora_].ripetibili = 0; // what Qt could redo there is gone, as after any edit
    passi_.push_back(std::move(passo));
    ora_ = passi_.size() - 1;
    // The oldest long text goes, with what came before it.
    const auto lungo = [](const Passo &p) { return p.riga == nullptr; };
    while (static_cast<std::size_t>(std::count_if(passi_.begin(), passi_.end(), lungo)) >
           LunghiRicordati) {
        const auto primo = std::find_if(passi_.begin(), passi_.end(), lungo) + 1;
        for (auto passo = passi_.begin(); passo != primo; ++passo) {
            delete passo->riga;
        }
        ora_ -= static_cast<std::size_t>(primo - passi_.begin());
        passi_.erase(passi_.begin(), primo);
    }
    Mostra();
}

void Casella::Sostituisci(const QString &testo) {
    Aggiungi(PassoCon(testo));
}

void Casella::Cancella() {
    Passo passo;
    passo.riga = NuovaRiga(QString());
    passo.dopoCancellato = true;
    Aggiungi(std::move(passo));
}

void Casella::Mostra() {
    const Passo &passo = passi_[ora_];
    QWidget *nuova = passo.riga != nullptr ? static_cast<QWidget *>(passo.riga) : blocco_;
    blocco_->Mostra(passo.riga != nullptr ? QString() : passo.lungo);
    QWidget *vecchia = faccia_;
    if (nuova != vecchia) {
        const bool fuoco = vecchia != nullptr && vecchia->hasFocus();
        nuova->setGeometry(rect());
        if (vecchia != nullptr) {
            setTabOrder(vecchia, nuova);
        }
        nuova->show();
        setFocusProxy(nuova);
        if (fuoco) {
            nuova->setFocus(Qt::OtherFocusReason);
        }
        if (vecchia != nullptr) {
            vecchia->hide();
        }
        // The labels name whatever shows, for assistive technology.
        if (parentWidget() != nullptr) {
            for (QLabel *etichetta :
                 parentWidget()->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
                if (etichetta->buddy() == vecchia || etichetta->buddy() == this) {
                    etichetta->setBuddy(nuova);
                }
            }
        }
        faccia_ = nuova;
    }
    if (passo.riga == nullptr && SelezioneX()) {
        // Standing selected, the block is what a middle click elsewhere pastes.
        QGuiApplication::clipboard()->setText(passo.lungo, QClipboard::Selection);
    }
}

void Casella::resizeEvent(QResizeEvent *evento) {
    QWidget::resizeEvent(evento);
    for (QWidget *faccia : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        faccia->setGeometry(rect());
    }
}

bool Casella::PuoiAnnullare() const {
    const QLineEdit *riga = passi_[ora_].riga;
    return ora_ > 0 || (riga != nullptr && riga->isUndoAvailable());
}

bool Casella::PuoiRipetere() const {
    return ora_ + 1 < passi_.size() || passi_[ora_].ripetibili > 0;
}

void Casella::Annulla() {
    QLineEdit *riga = passi_[ora_].riga;
    if (riga != nullptr && riga->isUndoAvailable()) {
        annullando_ = true;
        riga->undo();
        annullando_ = false;
        ++passi_[ora_].ripetibili;
        if (!passi_[ora_].salta || riga->isUndoAvailable()) {
            return;
        }
    }
    if (ora_ > 0) {
        --ora_;
        Rientra();
        Mostra();
    }
}

void Casella::Ripeti() {
    QLineEdit *riga = passi_[ora_].riga;
    if (riga != nullptr && passi_[ora_].ripetibili > 0) {
        annullando_ = true;
        riga->redo();
        annullando_ = false;
        --passi_[ora_].ripetibili;
        return;
    }
    if (ora_ + 1 >= passi_.size()) {
        return;
    }
    ++ora_;
    Rientra();
    Mostra();
    Passo &passo = passi_[ora_];
    if (passo.riga != nullptr && passo.salta && !passo.riga->isUndoAvailable() &&
        passo.ripetibili > 0) {
        // Back over the empty start that undo passed over.
        annullando_ = true;
        passo.riga->redo();
        annullando_ = false;
        --passo.ripetibili;
    }
}

void Casella::Rientra() {
    // Typing after an undo or a redo is a step of its own, in Qt's field as here.
    Passo &passo = passi_[ora_];
    passo.toccato = true;
    if (passo.riga != nullptr) {
        annullando_ = true;
        Separa(passo.riga);
        annullando_ = false;
    }
}

void Casella::Incolla(bool selezione) {
    // Read once, however long: the decision and the paste use the same text.
    const QString testo = QGuiApplication::clipboard()->text(selezione ? QClipboard::Selection
                                                                       : QClipboard::Clipboard);
    QLineEdit *riga = passi_[ora_].riga;
    if (riga == nullptr) {
        Sostituisci(testo);
    } else if (riga->isReadOnly() || (testo.isEmpty() && !riga->hasSelectedText())) {
        return;
    } else if (Oltre(riga, testo.size())) {
        Sostituisci(ConInserito(riga, testo));
    } else {
        InserisciNellaRiga(riga, testo);
    }
}

void Casella::InserisciNellaRiga(QLineEdit *riga, const QString &testo) {
    Separa(riga);
    incollando_ = true;
    riga->insert(testo);
    incollando_ = false;
    Separa(riga);
}

void Casella::Copia() const {
    QGuiApplication::clipboard()->setText(passi_[ora_].lungo);
}

bool Casella::eventFilter(QObject *oggetto, QEvent *evento) {
    QLineEdit *riga = passi_[ora_].riga;
    const bool sulBlocco = oggetto == blocco_ && riga == nullptr;
    if (!sulBlocco && (riga == nullptr || oggetto != riga)) {
        return QWidget::eventFilter(oggetto, evento);
    }
    switch (evento->type()) {
    case QEvent::ShortcutOverride: {
        // The block takes the editing keys itself, as Qt's field does.
        auto *tasto = static_cast<QKeyEvent *>(evento);
        if (sulBlocco &&
            (TastoCancella(tasto) || Movimento(tasto) || !tasto->text().isEmpty() ||
             tasto->matches(QKeySequence::Undo) || tasto->matches(QKeySequence::Redo) ||
             tasto->matches(QKeySequence::Copy) || tasto->matches(QKeySequence::Cut) ||
             tasto->matches(QKeySequence::Paste))) {
            evento->accept();
            return true;
        }
        return false;
    }
    case QEvent::KeyPress:
        return sulBlocco ? TastoSulBlocco(static_cast<QKeyEvent *>(evento))
                         : TastoSullaRiga(riga, static_cast<QKeyEvent *>(evento));
    case QEvent::InputMethod: {
        auto *composizione = static_cast<QInputMethodEvent *>(evento);
        if (!sulBlocco) {
            return ComposizioneSullaRiga(riga, composizione);
        }
        if (!composizione->commitString().isEmpty() || !composizione->preeditString().isEmpty()) {
            ScriviSulBlocco(*composizione);
        }
        return true;
    }
    case QEvent::ContextMenu:
        ApriMenu(static_cast<QContextMenuEvent *>(evento)->globalPos());
        return true;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(evento)->button() == Qt::MiddleButton && SelezioneX() &&
            (sulBlocco || !riga->isReadOnly())) {
            if (!sulBlocco) {
                riga->deselect();
            }
            Incolla(true);
            return true;
        }
        return false;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *trascina = static_cast<QDropEvent *>(evento);
        if (sulBlocco && trascina->mimeData()->hasText()) {
            trascina->acceptProposedAction();
            return true;
        }
        return false;
    }
    case QEvent::Drop: {
        auto *lascia = static_cast<QDropEvent *>(evento);
        if (!lascia->mimeData()->hasText() ||
            (!sulBlocco && lascia->source() == riga && lascia->dropAction() == Qt::MoveAction)) {
            return false;
        }
        const QString testo = lascia->mimeData()->text();
        if (sulBlocco) {
            Sostituisci(testo);
        } else if (riga->text().size() + testo.size() > Soglia) {
            // Qt's field drops the selection and inserts where the text is let go.
            QString tutto = riga->text();
            tutto.insert(riga->cursorPositionAt(lascia->position().toPoint()), testo);
            Sostituisci(tutto);
        } else {
            return false;
        }
        lascia->acceptProposedAction();
        return true;
    }
    default:
        return false;
    }
}

bool Casella::TastoSullaRiga(QLineEdit *riga, QKeyEvent *tasto) {
    if (tasto->matches(QKeySequence::Undo)) {
        Annulla();
        return true;
    }
    if (tasto->matches(QKeySequence::Redo)) {
        Ripeti();
        return true;
    }
    if (tasto->matches(QKeySequence::Paste)) {
        Incolla();
        return true;
    }
    if (tasto->text().isEmpty() || riga->isReadOnly() || !Oltre(riga, tasto->text().size())) {
        return false;
    }
    // Typing past the limit: what Qt's field would insert for this key, learnt from an empty one.
    QLineEdit sonda;
    std::unique_ptr<QEvent> copia(tasto->clone());
    QCoreApplication::sendEvent(&sonda, copia.get());
    if (sonda.text().isEmpty()) {
        return false;
    }
    Sostituisci(ConInserito(riga, sonda.text()));
    return true;
}

bool Casella::ComposizioneSullaRiga(QLineEdit *riga, QInputMethodEvent *composizione) {
    if (composizione->commitString().isEmpty() && composizione->replacementLength() == 0) {
        return false;
    }
    // The text this commit makes, formed as Qt's field forms it.
    QString tutto = riga->text();
    qsizetype dove = riga->cursorPosition();
    if (riga->hasSelectedText()) {
        dove = riga->selectionStart();
        tutto.remove(dove, riga->selectionLength());
    }
    dove = std::clamp<qsizetype>(dove + composizione->replacementStart(), 0, tutto.size());
    tutto.remove(dove, composizione->replacementLength());
    tutto.insert(dove, composizione->commitString());
    if (tutto.size() <= Soglia) {
        return false;
    }
    Sostituisci(tutto);
    return true;
}

bool Casella::TastoSulBlocco(QKeyEvent *tasto) {
    if (tasto->matches(QKeySequence::Undo)) {
        Annulla();
    } else if (tasto->matches(QKeySequence::Redo)) {
        Ripeti();
    } else if (tasto->matches(QKeySequence::Copy)) {
        Copia();
    } else if (tasto->matches(QKeySequence::Cut) ||
               tasto->matches(QKeySequence::DeleteCompleteLine)) {
        Copia();
        Cancella();
    } else if (tasto->matches(QKeySequence::Paste)) {
        Incolla();
    } else if (TastoCancella(tasto)) {
        Cancella();
    } else if (Movimento(tasto)) {
        // Still all selected.
    } else if (!tasto->text().isEmpty() && tasto->key() != Qt::Key_Tab &&
               tasto->key() != Qt::Key_Backtab) {
        ScriviSulBlocco(*tasto);
    } else {
        return false;
    }
    return true;
}

void Casella::ScriviSulBlocco(const QEvent &evento) {
    QLineEdit *riga = NuovaRiga(QString());
    std::unique_ptr<QEvent> copia(evento.clone());
    QCoreApplication::sendEvent(riga, copia.get());
    const bool componendo =
        evento.type() == QEvent::InputMethod &&
        !static_cast<const QInputMethodEvent &>(evento).preeditString().isEmpty();
    if (riga->text().isEmpty() && !componendo) {
        delete riga; // a key Qt's field takes no text from
        return;
    }
    Passo passo;
    passo.riga = riga;
    passo.salta = true;
    Aggiungi(std::move(passo));
}

void Casella::ApriMenu(const QPoint &dove) {
    QLineEdit *riga = passi_[ora_].riga;
    AzioniDelMenu azioni;
    azioni.annulla = [this] { Annulla(); };
    azioni.ripeti = [this] { Ripeti(); };
    azioni.incolla = [this] { Incolla(); };
    azioni.puoiAnnullare = PuoiAnnullare();
    azioni.puoiRipetere = PuoiRipetere();
    // Whether the clipboard holds a text, without reading what may be a huge one.
    const QMimeData *appunti = QGuiApplication::clipboard()->mimeData();
    azioni.puoiIncollare =
        appunti != nullptr && appunti->hasText() && (riga == nullptr || !riga->isReadOnly());
    if (riga != nullptr) {
        const QPointer<QLineEdit> campo(riga);
        const auto su = [campo](auto azione) {
            return [campo, azione] {
                if (campo != nullptr) {
                    (campo.data()->*azione)();
                }
            };
        };
        azioni.taglia = su(&QLineEdit::cut);
        azioni.copia = su(&QLineEdit::copy);
        azioni.elimina = su(&QLineEdit::del);
        azioni.selezionaTutto = su(&QLineEdit::selectAll);
        azioni.selezione =
            riga->hasSelectedText() && riga->echoMode() == QLineEdit::Normal && !riga->isReadOnly();
        azioni.puoiSelezionare =
            !riga->text().isEmpty() && riga->selectionLength() != riga->text().size();
    } else {
        azioni.taglia = [this] {
            Copia();
            Cancella();
        };
        azioni.copia = [this] { Copia(); };
        azioni.elimina = [this] { Cancella(); };
        azioni.selezionaTutto = [] {};
        azioni.selezione = true;
        azioni.puoiSelezionare = false; // it is all selected already
    }
    QMenu *menu = MenuDelCampo(azioni, faccia_);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(dove);
}

} // namespace morvessa::finestra
