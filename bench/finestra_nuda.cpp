// The yardstick for start-up: an empty Qt window of the same size and title.
#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[]) {
    QApplication applicazione(argc, argv);
    QWidget finestra;
    finestra.setWindowTitle(QStringLiteral("Morvessa"));
    finestra.setFixedSize(737, 532);
    finestra.move(109, 177);
    finestra.show();
    return QApplication::exec();
}
