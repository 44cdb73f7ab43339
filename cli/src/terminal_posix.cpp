/*
 * Provides the POSIX side of the terminal helpers: a terminal test, a console write that always
 * answers NotConsole, and hidden prompts. AskHidden opens the controlling terminal and asks each
 * prompt in turn through AskLine, which holds an EchoOff for the length of one line. While echo is
 * off, EchoOff shares the terminal and its saved settings with a signal handler through two
 * globals, so a signal that ends the process restores echo first.
 */
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <iterator>
#include <optional>

#include "ruvo/cli/terminal.h"

namespace ruvo::cli {

namespace {

constexpr int kSignalsThatEndReading[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A zero-byte write or any error other than EINTR stops silently, leaving the rest of the
        // text unwritten.
        if (n <= 0) {
            return;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

// While echo is off, a signal that ends the process must give the terminal its echo back.
int gTerminalFd = -1;
struct termios gSavedTerminal;

void RestoreTerminalAndReraise(int signal) {
    ::tcsetattr(gTerminalFd, TCSANOW, &gSavedTerminal);
    std::signal(signal, SIG_DFL);
    // With the default action back in place, raising the signal again ends the process as it would
    // have without this handler.
    std::raise(signal);
}

class EchoOff {
public:
    explicit EchoOff(int fd) : fd_(fd) {
        if (::tcgetattr(fd, &gSavedTerminal) != 0) {
            return;
        }
        gTerminalFd = fd;
        for (int signal : kSignalsThatEndReading) {
            previous_[Index(signal)] = std::signal(signal, RestoreTerminalAndReraise);
        }
        struct termios quiet = gSavedTerminal;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // ECHONL still echoes the Enter key, so the cursor moves to a new line after the hidden
        // answer.
        quiet.c_lflag |= ECHONL;
        active_ = ::tcsetattr(fd, TCSANOW, &quiet) == 0;
    }
    ~EchoOff() {
        // A constructor that failed in tcgetattr installed no handlers and changed no mode, so
        // there is nothing to undo.
        if (gTerminalFd < 0) {
            return;
        }
        if (active_) {
            ::tcsetattr(fd_, TCSANOW, &gSavedTerminal);
        }
        for (int signal : kSignalsThatEndReading) {
            std::signal(signal, previous_[Index(signal)]);
        }
        gTerminalFd = -1;
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    static std::size_t Index(int signal) {
        std::size_t i = 0;
        // Only called with a signal taken from the list, so the search always stops inside it.
        while (kSignalsThatEndReading[i] != signal) {
            ++i;
        }
        return i;
    }

    int fd_;
    bool active_ = false;
    void (*previous_[std::size(kSignalsThatEndReading)])(int) = {};
};

// One line typed on the terminal, without its line end; nothing at end of input.
std::optional<std::string> AskLine(int fd, std::string_view prompt) {
    EchoOff echoOff(fd);
    WriteAll(fd, prompt);
    std::string line;
    for (;;) {
        char c = 0;
        ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // End of input or a read error before Enter discards the partial line.
        if (n <= 0) {
            return std::nullopt;
        }
        if (c == '\n') {
            return line;
        }
        line.push_back(c);
    }
}

}  // namespace

bool IsTerminal(std::FILE* stream) {
    return ::isatty(::fileno(stream)) == 1;
}

ConsoleWrite WriteToConsole(std::FILE*, std::string_view) {
    return ConsoleWrite::NotConsole;
}

// The controlling terminal, which stays the user's when the standard streams are redirected.
HiddenAnswers AskHidden(const std::vector<std::string>& prompts) {
    HiddenAnswers answers;
    const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return answers;
    }
    answers.terminal = true;
    for (const std::string& prompt : prompts) {
        std::optional<std::string> line = AskLine(fd, prompt);
        if (!line) {
            break;
        }
        answers.lines.push_back(std::move(*line));
    }
    ::close(fd);
    return answers;
}

}  // namespace ruvo::cli
