#include <QApplication>
#include <QIcon>
#include <cstdlib>
#include <optional>

#include "ruvo/app/main_window.h"
#include "ruvo/app/window_command_line.h"
#include "ruvo/app/window_handover.h"
#include "ruvo/app/window_launch.h"
#include "ruvo/language/installed_translations.h"
#include "ruvo/language/language.h"
#include "ruvo/platform/file_size_limit.h"
#include "ruvo/platform/program_arguments.h"
#include "ruvo/platform/standard_streams.h"

int main(int argc, char* argv[]) {
    if (!ruvo::platform::OpenStandardStreams()) {
        return EXIT_FAILURE;
    }
    ruvo::platform::KeepStreamBytes();
    ruvo::platform::FailWritesPastFileSizeLimit();
    // Read before the application exists, so that --help and a wrong option are answered
    // without a display.
    const ruvo::app::WindowCommandLine commandLine =
        ruvo::app::ParseWindowCommandLine(ruvo::platform::ProgramArguments(argc, argv));
    if (const std::optional<int> status = ruvo::app::AnswerWithoutWindow(commandLine)) {
        return *status;
    }
    // Qt sees only the program's name: a document called "-platform" or "-style" is a document.
    int qtArgumentCount = 1;
    QApplication application(qtArgumentCount, argv);
    // Files chosen together in a file manager start the program once each: one window takes
    // them all.
    const ruvo::app::WindowStart start = ruvo::app::HandOverOrListen(commandLine);
    if (start.handedOver) {
        return EXIT_SUCCESS;
    }
    const ruvo::language::InstalledTranslations translations(ruvo::language::UserLanguage());
    // Lets the desktop match the window to its menu entry and icon once installed; in a build
    // tree the theme has no such icon and the window keeps none.
    QGuiApplication::setDesktopFileName(QStringLiteral(RUVO_APP_ID));
    QGuiApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral(RUVO_APP_ID)));
    ruvo::app::MainWindow window;
    if (start.listener) {
        ruvo::app::TakeHandedDocuments(*start.listener, window);
    }
    return ruvo::app::RunWindow(window, commandLine);
}
