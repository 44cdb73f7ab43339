#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace ruvo::cli {

// Whether stream goes to a terminal (a console on Windows), where a progress bar may be drawn.
[[nodiscard]] bool IsTerminal(std::FILE* stream);

// How writing to a console went.
enum class ConsoleWrite {
    NotConsole,  // stream is no console: the caller writes the bytes itself
    Written,
    Failed,
};

// Writes UTF-8 text to stream as its console shows it, where the console takes UTF-16
// (Windows: the C runtime's byte output garbles anything outside the console's code page).
// A POSIX terminal takes the bytes, so there the answer is always NotConsole.
[[nodiscard]] ConsoleWrite WriteToConsole(std::FILE* stream, std::string_view text);

// What was typed at the user's terminal, apart from the standard streams, which may be
// redirected: each prompt is shown in turn and one line read without echo.
struct HiddenAnswers {
    bool terminal = false;           // whether there was a terminal to ask at
    std::vector<std::string> lines;  // UTF-8 without the line end; fewer when input ended
};

// Asks each prompt in turn, and stops at the first one whose input ends without a line. The
// echo comes back before the function returns, and when the process is ended meanwhile.
[[nodiscard]] HiddenAnswers AskHidden(const std::vector<std::string>& prompts);

}  // namespace ruvo::cli
