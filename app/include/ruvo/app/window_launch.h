#pragma once

#include <optional>

#include "ruvo/app/window_command_line.h"

namespace ruvo::app {

class MainWindow;

// The window program's exit status for a command line it cannot follow.
inline constexpr int kExitUsage = 2;

// Answers a command line that asks for the help or cannot be followed, before any window or
// display is needed: the help on standard output (status 0), or what is wrong and where the
// help is on standard error (kExitUsage). Nothing when the command line opens the window.
[[nodiscard]] std::optional<int> AnswerWithoutWindow(const WindowCommandLine& commandLine);

// Opens the window as the program does: its start-up, then shown, then the command line's
// documents, if any, run as drops on their page. A window asked to end during its start-up is
// not shown.
void OpenWindow(MainWindow& window, const WindowCommandLine& commandLine);

// Opens the window and runs the application's event loop until the window has closed, or until
// a logout, a shutdown, a hang-up or Ctrl+C has ended the run as a close does; the exit status.
[[nodiscard]] int RunWindow(MainWindow& window, const WindowCommandLine& commandLine);

}  // namespace ruvo::app
