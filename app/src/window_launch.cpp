#include "ruvo/app/window_launch.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ruvo/app/end_requests.h"
#include "ruvo/app/main_window.h"
#include "ruvo/language/catalogue.h"
#include "ruvo/platform/encoding.h"
#include "ruvo/platform/locale_code_set.h"
#include "ruvo/wording/printable_name.h"

namespace ruvo::app {
namespace {

using wording::Text;

constexpr std::string_view kProgramName = "ruvo";

// The texts are UTF-8; a terminal in another locale reads them in its own encoding. False when
// the text could not be written whole.
bool Print(std::FILE* stream, std::string_view utf8) {
    std::optional<std::string> converted;
    if (const std::optional<std::string> codeSet = platform::LocaleCodeSet()) {
        converted = platform::Utf8ToCodeSet(utf8, *codeSet);
    }
    const std::string_view bytes = converted ? std::string_view(*converted) : utf8;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
    return std::fflush(stream) == 0 && written;
}

// The argument at fault is printed so that it can neither drive the terminal nor break the
// line, whatever bytes it holds.
std::string UsageErrorText(const language::Catalogue& catalogue,
                           const WindowCommandLine& commandLine) {
    const std::string argument = wording::PrintableName(commandLine.faultyArgument);
    return std::string(kProgramName) + ": " +
           wording::Fill(catalogue.Translate(commandLine.error), {argument}) + "\n" +
           catalogue.Translate(Text::WindowHelpHint) + "\n";
}

}  // namespace

std::optional<int> AnswerWithoutWindow(const WindowCommandLine& commandLine) {
    using Action = WindowCommandLine::Action;
    if (commandLine.action != Action::Help && commandLine.action != Action::UsageError) {
        return std::nullopt;
    }
    const language::Catalogue catalogue(language::UserLanguage());
    if (commandLine.action == Action::Help) {
        // Help that did not reach its reader (a full disk, a closed pipe) is no success.
        return Print(stdout, catalogue.Translate(Text::WindowHelp) + "\n") ? EXIT_SUCCESS
                                                                           : EXIT_FAILURE;
    }
    static_cast<void>(Print(stderr, UsageErrorText(catalogue, commandLine)));
    return kExitUsage;
}

void OpenWindow(MainWindow& window, const WindowCommandLine& commandLine) {
    window.OnMainWindowCreated();
    if (window.Ending()) {
        return;
    }
    window.show();
    if (commandLine.action == WindowCommandLine::Action::RunDocuments) {
        window.RunDocuments(commandLine.operation, commandLine.paths,
                            MainWindow::Turn::BeforeOthers);
    }
}

int RunWindow(MainWindow& window, const WindowCommandLine& commandLine) {
    QObject::connect(&window, &MainWindow::closed, qApp, &QApplication::quit, Qt::QueuedConnection);
    // A session that is ending gets the password saved, whatever then becomes of the process.
    const EndRequests endRequests;
    QObject::connect(&endRequests, &EndRequests::requested, &window, &MainWindow::EndRun);
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, &window,
                     &MainWindow::SavePasswordNow);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &window, &MainWindow::SavePasswordNow);
    OpenWindow(window, commandLine);
    // Asked to end before the window was first shown: it never is.
    if (window.Ending()) {
        return EXIT_SUCCESS;
    }
    return QApplication::exec();
}

}  // namespace ruvo::app
