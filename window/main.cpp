#include "form1.hpp"
#include "traduzione.hpp"

#include <QApplication>

#if defined(MORVESSA_FONTCONFIG)
#include <fontconfig/fontconfig.h>

#include <thread>
#endif

int main(int argc, char *argv[]) {
#if defined(MORVESSA_FONTCONFIG)
    // The first frame needs the font configuration, and reading it is a third of the start-up
    // time. It is read here on a second thread while Qt connects to the display; Qt then
    // finds it ready.
    std::thread caratteri([] { FcInit(); });
#endif
    QApplication applicazione(argc, argv);
#if defined(MORVESSA_FONTCONFIG)
    caratteri.join();
#endif
    morvessa::finestra::InstallaTraduzioneQt(applicazione);
    QApplication::setApplicationName(QStringLiteral("Morvessa"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.morvessa.Morvessa"));
    morvessa::finestra::Form1 finestra;
    finestra.show();
    return QApplication::exec();
}
