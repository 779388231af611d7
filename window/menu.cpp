/*
 * Builds a text field's context menu from callbacks and flags, without touching the field itself.
 * Testo makes a label and Voce adds the entry that runs the matching callback. Labels are
 * translated while the menu is built, so a translator has to be installed before then.
 */
#include "menu.hpp"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QKeySequence>
#include <QStyleHints>

#include <optional>

namespace morvessa::finestra {

namespace {

// The words have to match Qt's own QLineEdit source strings, or translate returns them as they
// are. The tab puts the key's name in the menu's shortcut column; it binds no key.
QString Testo(const char *parole, std::optional<QKeySequence::StandardKey> tasto = {}) {
    QString testo = QCoreApplication::translate("QLineEdit", parole);
    if (tasto && QGuiApplication::styleHints()->showShortcutsInContextMenus()) {
        testo += QLatin1Char('\t') + QKeySequence(*tasto).toString(QKeySequence::NativeText);
    }
    return testo;
}

void Voce(QMenu *menu, const char *nome, const QString &testo, bool attiva,
          const std::function<void()> &azione) {
    QAction *voce = menu->addAction(QIcon::fromTheme(QLatin1String(nome)), testo);
    voce->setObjectName(QLatin1String(nome));
    voce->setEnabled(attiva);
    // The menu is the connection's context, so azione cannot run once the menu is destroyed.
    QObject::connect(voce, &QAction::triggered, menu, azione);
}

} // namespace

QMenu *MenuDelCampo(const AzioniDelMenu &a, QWidget *genitore) {
    auto *menu = new QMenu(genitore);
    menu->setObjectName(QStringLiteral("qt_edit_menu"));
    Voce(menu, "edit-undo", Testo("&Undo", QKeySequence::Undo), a.puoiAnnullare, a.annulla);
    Voce(menu, "edit-redo", Testo("&Redo", QKeySequence::Redo), a.puoiRipetere, a.ripeti);
    menu->addSeparator();
    Voce(menu, "edit-cut", Testo("Cu&t", QKeySequence::Cut), a.selezione, a.taglia);
    Voce(menu, "edit-copy", Testo("&Copy", QKeySequence::Copy), a.selezione, a.copia);
    Voce(menu, "edit-paste", Testo("&Paste", QKeySequence::Paste), a.puoiIncollare, a.incolla);
    Voce(menu, "edit-delete", Testo("Delete"), a.selezione, a.elimina);
    menu->addSeparator();
    Voce(menu, "select-all", Testo("Select All", QKeySequence::SelectAll), a.puoiSelezionare,
         a.selezionaTutto);
    return menu;
}

} // namespace morvessa::finestra
