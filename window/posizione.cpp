/*
 * Places a window inside a screen area by applying one rule to each axis separately.
 */
#include "posizione.hpp"

#include <algorithm>

namespace morvessa::finestra {

namespace {

int SuUnAsse(int richiesta, int lato, int inizio, int estensione) {
    // This also keeps the clamp below valid, which needs ultima no smaller than inizio.
    if (lato >= estensione) {
        return inizio;
    }
    // From 0, 1920 wide, with a window of 800: a request for 1500 becomes 1120.
    const int ultima = inizio + estensione - lato; // last place where the window still fits
    return std::clamp(richiesta, inizio, ultima);
}

} // namespace

QPoint PosizioneSulloSchermo(QPoint richiesta, QSize dimensioni, QRect area) {
    return {SuUnAsse(richiesta.x(), dimensioni.width(), area.left(), area.width()),
            SuUnAsse(richiesta.y(), dimensioni.height(), area.top(), area.height())};
}

} // namespace morvessa::finestra
