#include "form1.hpp"

#include <QApplication>

int main(int argc, char *argv[]) {
    QApplication applicazione(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Morvessa"));
    morvessa::finestra::Form1 finestra;
    finestra.show();
    return QApplication::exec();
}
