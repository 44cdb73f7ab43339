/*
 * Runs ruvo-cli in a child process and gathers what it writes. RunTool makes three close-on-exec
 * pipes, plus a pseudo-terminal when lines are to be typed, and then forks. In the child, ExecTool
 * starts a new session, takes the terminal, may become nobody, wires the pipes to the standard
 * streams and execs the tool. The parent writes and closes standard input, then Collect reads
 * until out and err end or the tool hangs.
 */
#include "tool_process.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace ruvo::cli::testing {

namespace {

// Twenty seconds without any output from the tool count as a hang.
constexpr int kHangTimeoutMs = 20000;

// Both ends close on exec, so only the copies dup2 puts on descriptors 0 to 2 reach the tool.
struct Pipe {
    int read = -1;
    int write = -1;
    Pipe() {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) == 0) {
            read = fds[0];
            write = fds[1];
        }
    }
};

// The groups and the group id are set while the process is still root; after setuid they could no
// longer be changed.
bool BecomeNobody() {
    const passwd* nobody = ::getpwnam("nobody");
    return nobody != nullptr && ::setgroups(0, nullptr) == 0 && ::setgid(nobody->pw_gid) == 0 &&
           ::setuid(nobody->pw_uid) == 0;
}

[[noreturn]] void ExecTool(const ToolCall& call, const Pipe& in, const Pipe& out, const Pipe& err,
                           const char* terminalName) {
    ::setsid();  // no controlling terminal unless the test gives one
    if (terminalName != nullptr) {
        // The first terminal a session leader opens becomes its controlling terminal.
        if (::open(terminalName, O_RDWR) < 0) {
            ::_exit(126);
        }
    }
    // Only root can change user. The exit statuses tell the child's steps apart: 125 is the user
    // switch, 126 the terminal or folder, 127 the exec.
    if (call.asOrdinaryUser && ::geteuid() == 0 && !BecomeNobody()) {
        ::_exit(125);
    }
    ::dup2(in.read, STDIN_FILENO);
    ::dup2(out.write, STDOUT_FILENO);
    ::dup2(err.write, STDERR_FILENO);
    if (!call.workingFolder.empty() && ::chdir(call.workingFolder.c_str()) != 0) {
        ::_exit(126);
    }
    // The tool speaks the language the locale asks for; unless a test asks for another, it is
    // the C locale's, whatever the shell running the tests has chosen.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) {
        ::unsetenv(name);
    }
    ::setenv("LANG", "C.UTF-8", 1);
    // These come after the locale defaults, so a test's own LANG or LC_ALL wins.
    for (const auto& [name, value] : call.environment) {
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    std::vector<char*> argv;
    std::string program = RUVO_CLI_PATH;
    argv.push_back(program.data());
    std::vector<std::string> args = call.args;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
}

// Retries writes cut short by a signal. Any other error, such as EPIPE from a tool that has closed
// its input, ends the loop silently.
void WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

// Reads the tool's output until both its streams end, typing the terminal lines as their
// prompts appear.
bool Collect(int outFd, int errFd, int terminalFd, const ToolCall& call, ToolRun& run) {
    struct Source {
        int fd;
        std::string* sink;
    };
    std::vector<Source> sources = {{outFd, &run.out}, {errFd, &run.err}};
    if (terminalFd >= 0) {
        sources.push_back({terminalFd, &run.terminal});
    }
    std::size_t typed = 0;
    std::size_t promptsSeen = 0;
    // The terminal never ends on its own while the parent holds its other side, so only out and
    // err keep the loop going.
    auto streamsOpen = [&] {
        return std::any_of(sources.begin(), sources.end(),
                           [&](const Source& s) { return s.fd != terminalFd; });
    };
    while (streamsOpen()) {
        std::vector<pollfd> fds;
        for (const Source& source : sources) {
            fds.push_back({source.fd, POLLIN, 0});
        }
        // A timeout (0) and an error (negative) both count as a hang.
        if (::poll(fds.data(), fds.size(), kHangTimeoutMs) <= 0) {
            return false;  // the tool hangs
        }
        // The loop runs backwards, so erasing entry i moves no entry still to be visited.
        for (std::size_t i = fds.size(); i-- > 0;) {
            if (fds[i].revents == 0) {
                continue;
            }
            char buffer[4096];
            ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n <= 0) {
                sources.erase(sources.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            sources[i].sink->append(buffer, static_cast<std::size_t>(n));
        }
        if (terminalFd >= 0 && typed < call.typedLines.size()) {
            std::size_t prompts = 0;
            for (std::size_t at = run.terminal.find(": "); at != std::string::npos;
                 at = run.terminal.find(": ", at + 2)) {
                ++prompts;
            }
            if (prompts > promptsSeen) {
                promptsSeen = prompts;
                WriteAll(terminalFd, call.typedLines[typed++] + "\n");
            }
        }
    }
    return true;
}

}  // namespace

bool CanRunAsAnotherUser() {
    return ::geteuid() == 0 && ::getpwnam("nobody") != nullptr;
}

bool CanOpenTerminal() {
    const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal < 0) {
        return false;
    }
    const bool usable = ::grantpt(terminal) == 0 && ::unlockpt(terminal) == 0;
    ::close(terminal);
    return usable;
}

// SIGPIPE is ignored so that writing input to a tool that has already gone fails with an error
// rather than killing the tests.
ToolRun RunTool(const ToolCall& call) {
    ::signal(SIGPIPE, SIG_IGN);
    Pipe in, out, err;
    int terminal = -1;
    int terminalSide = -1;
    const char* terminalName = nullptr;
    if (!call.typedLines.empty()) {
        terminal = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (terminal < 0 || ::grantpt(terminal) != 0 || ::unlockpt(terminal) != 0) {
            return {};
        }
        terminalName = ::ptsname(terminal);
        // Held open here too, so that the terminal lives until the tool has been read.
        terminalSide = ::open(terminalName, O_RDWR | O_NOCTTY | O_CLOEXEC);
    }
    ToolRun run;
    pid_t pid = ::fork();
    if (pid == 0) {
        ExecTool(call, in, out, err, terminalName);
    }
    ::close(in.read);
    ::close(out.write);
    ::close(err.write);
    WriteAll(in.write, call.stdinText);  // small texts: they fit in the pipe
    ::close(in.write);
    if (!Collect(out.read, err.read, terminal, call, run)) {
        ::kill(pid, SIGKILL);
    }
    ::close(out.read);
    ::close(err.read);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (terminal >= 0) {
        ::close(terminalSide);
        ::close(terminal);
    }
    // A tool ended by a signal gives 128 plus the signal's number, so SIGKILL (9) after a hang
    // gives 137.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

}  // namespace ruvo::cli::testing
