/*
 * Loads Qt's Italian base translation and installs it on the application, which owns the
 * translator because installing it does not transfer ownership.
 */
#include "traduzione.hpp"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace morvessa::finestra {

bool InstallaTraduzioneQt(QCoreApplication &applicazione) {
    auto *traduttore = new QTranslator(&applicazione);
    if (!traduttore->load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qtbase"),
                          QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // Otherwise the unused translator would stay until the application ends.
        delete traduttore;
        return false;
    }
    return QCoreApplication::installTranslator(traduttore);
}

} // namespace morvessa::finestra
