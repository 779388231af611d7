// The field's faces and its one undo history.
#include "casella.hpp"

#include "blocco.hpp"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <limits>
#include <memory>

namespace morvessa::finestra {

Casella::Casella(const QString &testo, QWidget *genitore) : QWidget(genitore) {
    // Tab order is set on the field; its focus goes on to whatever shows.
    setFocusPolicy(Qt::StrongFocus);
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
    // A long text that was the primary selection would stay in memory as long as it is.
    QClipboard *appunti = QGuiApplication::clipboard();
    if (lungo && appunti->supportsSelection() && appunti->ownsSelection()) {
        appunti->clear(QClipboard::Selection);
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
    if (passo.riga == nullptr && blocco_ == nullptr) {
        // Made the first time a text is too long for Qt's field, not at start-up.
        blocco_ = new Blocco(this);
        blocco_->hide();
        blocco_->setAccessibleName(nome_);
        blocco_->setAccessibleDescription(descrizione_);
        blocco_->installEventFilter(this);
        connect(blocco_, &Blocco::Scritto, this,
                [this](const QString &nuovo) { Sostituisci(nuovo); });
    }
    QWidget *nuova = passo.riga != nullptr ? static_cast<QWidget *>(passo.riga) : blocco_;
    if (blocco_ != nullptr) {
        blocco_->Mostra(passo.riga != nullptr ? QString() : passo.lungo);
    }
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
                if (etichetta->buddy() == vecchia) {
                    etichetta->setBuddy(nuova);
                }
            }
        }
        faccia_ = nuova;
    }
    if (passo.riga == nullptr && QGuiApplication::clipboard()->supportsSelection()) {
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

} // namespace morvessa::finestra
