#include "controlli.hpp"
#include "disegno.hpp"
#include "form1.hpp"
#include "traduzione.hpp"

#include <QAccessible>
#include <QApplication>
#include <QFontDatabase>
#include <QScreen>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <future>
#include <thread>

#if defined(MORVESSA_FONTCONFIG)
#include <fontconfig/fontconfig.h>
#endif

namespace {

// --help and --version answer on standard output without a display, as a command should.
// Anything else is Qt's to take (-platform, -style, ...).
int Opzione(const char *opzione) {
    const char *testo = std::strcmp(opzione, "--version") == 0 ? "morvessa " MORVESSA_VERSIONE "\n"
                        : std::strcmp(opzione, "--help") == 0 || std::strcmp(opzione, "-h") == 0
                            ? "Uso: morvessa [--help] [--version]\n"
                              "Apre la finestra che calcola l'impedenza caratteristica Zc e il\n"
                              "fattore di velocità kv di una stripline su vetronite.\n"
                              "Per gli script: morvessa-linea --help.\n"
                            : nullptr;
    return testo == nullptr ? -1 : std::fputs(testo, stdout) < 0 || std::fflush(stdout) != 0;
}

} // namespace

int main(int argc, char *argv[]) {
    for (int i = 1; i < argc; ++i) {
        if (const int esito = Opzione(argv[i]); esito >= 0) {
            return esito;
        }
    }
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
