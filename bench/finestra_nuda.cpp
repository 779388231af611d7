// The yardstick for start-up: an empty Qt window of the same size, title and place.
#include "controlli.hpp"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[]) {
    namespace f = morvessa::finestra;
    QApplication applicazione(argc, argv);
    QWidget finestra;
    finestra.setWindowTitle(QStringLiteral("Morvessa"));
    finestra.setFixedSize(f::Pixel(f::LarghezzaFinestra), f::Pixel(f::AltezzaFinestra));
    finestra.move(f::Pixel(f::SinistraFinestra), f::Pixel(f::AltoFinestra));
    finestra.show();
    return QApplication::exec();
}
