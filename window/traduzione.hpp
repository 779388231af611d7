#pragma once

class QCoreApplication;

namespace morvessa::finestra {

// The window speaks Italian whatever the locale, so Qt's own texts (a field's menu) are
// Italian too: installs Qt's Italian translation. False when it is not on this system.
bool InstallaTraduzioneQt(QCoreApplication &applicazione);

} // namespace morvessa::finestra
