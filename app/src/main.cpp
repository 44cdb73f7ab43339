#include <QApplication>
#include <QIcon>
#include <cstdlib>

#include "ruvo/app/main_window.h"
#include "ruvo/language/installed_translations.h"
#include "ruvo/language/language.h"
#include "ruvo/platform/standard_streams.h"

int main(int argc, char* argv[]) {
    if (!ruvo::platform::OpenStandardStreams()) {
        return EXIT_FAILURE;
    }
    QApplication application(argc, argv);
    const ruvo::language::InstalledTranslations translations(ruvo::language::UserLanguage());
    // Lets the desktop match the window to its menu entry and icon once installed; in a build
    // tree the theme has no such icon and the window keeps none, as before.
    QGuiApplication::setDesktopFileName(QStringLiteral(RUVO_APP_ID));
    QGuiApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral(RUVO_APP_ID)));
    ruvo::app::MainWindow window;
    window.OnMainWindowCreated();
    window.show();
    QObject::connect(&window, &ruvo::app::MainWindow::closed, &application, &QApplication::quit,
                     Qt::QueuedConnection);
    return QApplication::exec();
}
