#include "controlli.hpp"
#include "disegno.hpp"
#include "form1.hpp"
#include "traduzione.hpp"

#include <QAccessible>
#include <QApplication>
#include <QFontDatabase>
#include <QScreen>

#include <algorithm>
#include <future>
#include <thread>

#if defined(MORVESSA_FONTCONFIG)
#include <fontconfig/fontconfig.h>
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
    // The list of the system's fonts is what the first text waits for longest, and it needs the
    // application to exist. It is read on a second thread while this one loads the translation
    // and brings up the bridge to assistive technology over D-Bus (which a screen reader needs
    // to find the window); the first control that needs a font waits for the list if need be.
    // The same thread then renders the drawing for the first frame.
    namespace f = morvessa::finestra;
    const auto *immagine = std::find_if(f::Controlli.begin(), f::Controlli.end(),
                                        [](const auto &def) { return def.tipo == f::Immagine; });
    const QSize dimensioni(f::Pixel(immagine->larghezza), f::Pixel(immagine->altezza));
    const qreal rapportoPixel = QGuiApplication::primaryScreen()->devicePixelRatio();
    std::packaged_task<QImage()> disegno([&] {
        QFontDatabase::families();
        return f::Disegno::Quadro(dimensioni, rapportoPixel);
    });
    std::shared_future<QImage> quadro = disegno.get_future().share();
    std::thread secondo(std::move(disegno));
    morvessa::finestra::InstallaTraduzioneQt(applicazione);
    QApplication::setApplicationName(QStringLiteral("Morvessa"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.morvessa.Morvessa"));
    QAccessible::isActive();
    morvessa::finestra::Form1 finestra(nullptr, quadro);
    finestra.show();
    secondo.join();
    return QApplication::exec();
}
