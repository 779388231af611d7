#pragma once

#include <QMenu>

#include <functional>

namespace morvessa::finestra {

// What a field's menu can do, and which of its entries apply now.
struct AzioniDelMenu {
    std::function<void()> annulla, ripeti, taglia, copia, incolla, elimina, selezionaTutto;
    bool puoiAnnullare = false, puoiRipetere = false, selezione = false, puoiIncollare = false,
         puoiSelezionare = false;
};

// Qt's own field menu, in Qt's words and order (so in the user's language), built without
// reading the clipboard's text: only whether it holds any.
QMenu *MenuDelCampo(const AzioniDelMenu &azioni, QWidget *genitore);

} // namespace morvessa::finestra
