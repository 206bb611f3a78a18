#include <QApplication>

#include "app/form1.h"
#include "runtime/application.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    forms::setUpApplication();

    Form1 mainWindow;
    mainWindow.show();
    return QApplication::exec();
}
