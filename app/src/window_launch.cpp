#include "ruvo/app/window_launch.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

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
    window.show();
    if (commandLine.action == WindowCommandLine::Action::RunDocuments) {
        window.RunDocuments(commandLine.operation, commandLine.paths);
    }
}

}  // namespace ruvo::app
