#include <QApplication>

#include "ruvo/app/main_window.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    ruvo::app::MainWindow window;
    window.OnMainWindowCreated();
    window.show();
    QObject::connect(&window, &ruvo::app::MainWindow::closed, &application, &QApplication::quit,
                     Qt::QueuedConnection);
    return QApplication::exec();
}
