#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ruvo::testing {

// What a standard stream of a child is, where it is not the pipe we read or write.
enum class StreamEnd {
    Closed,      // not open at all, as `>&-` leaves it
    Full,        // /dev/full: every write fails with ENOSPC
    ReaderGone,  // a pipe whose reading end is closed: every write fails with EPIPE
};

// How to start a child process. The child always runs in a new session, so that it has no
// controlling terminal unless typedLines gives it one.
struct ChildCall {
    std::vector<std::string> args;  // after the program's path
    // Added to our environment, each in place of a variable of the same name.
    std::vector<std::pair<std::string, std::string>> environment;
    std::string stdinText;
    std::string workingFolder;  // ours when empty
    // Lines typed on a terminal that the child has as its controlling terminal, each sent
    // after the child's next prompt ends in ": ". Without them the child has no terminal.
    std::vector<std::string> typedLines;
    // Run as `nobody` when the tests run as root, so that file permissions bind the child.
    bool asOrdinaryUser = false;
    // Standard streams (0, 1 or 2) given otherwise; what goes to such a stream is not read.
    std::vector<std::pair<int, StreamEnd>> streamEnds;
    // Limits as a shell's ulimit sets them. No write past fileSizeLimit bytes of any file: a
    // program run is sent SIGXFSZ there, as from a shell, and a function's write fails instead.
    std::optional<long> fileSizeLimit;
    std::optional<long> openFileLimit;      // descriptors, the standard streams among them
    std::optional<long> addressSpaceLimit;  // bytes of address space
    // A child still running then is killed, with everything it started, and counts as hung.
    std::chrono::seconds timeout{120};
};

// How a child process ended, and what it wrote.
struct ChildEnd {
    bool started = false;  // false: it could not be set up, or its program not run
    bool hung = false;     // killed at the call's timeout
    bool killed = false;   // by a signal not of ours
    int signal = 0;        // the signal that killed it
    int code = -1;         // its exit status when it exited
    std::string out;
    std::string err;
    std::string terminal;  // what it wrote to its terminal, when it had one

    [[nodiscard]] bool exited() const { return started && !hung && !killed; }
    [[nodiscard]] bool ok() const { return exited() && code == 0; }
    [[nodiscard]] bool failed() const { return exited() && code == 1; }
    // The status as a shell gives it: 128 plus the signal for a killed child; -1 for a child
    // that never ran or hung.
    [[nodiscard]] int ShellStatus() const;
};

// Runs the program with the call's arguments and waits for it to end. A child run as `nobody`
// runs a copy of the program that user can reach (ProgramForOrdinaryUser), and reads a copy
// of LeakSanitizer's suppressions file likewise; it never starts when the program cannot be
// copied.
[[nodiscard]] ChildEnd RunProgram(const std::string& program, const ChildCall& call);

// Runs work in a forked copy of this process; its result (0 to 255) is the exit status.
[[nodiscard]] ChildEnd RunFunction(const ChildCall& call, const std::function<int()>& work);

// The result of work run as `nobody` when we are root, or nothing when the child could not be
// set up or did not exit.
[[nodiscard]] std::optional<int> RunAsOrdinaryUser(const std::function<int()>& work);
// The result of work that cannot write past limit bytes into any file.
[[nodiscard]] std::optional<int> RunWithFileSizeLimit(long limit, const std::function<int()>& work);

// The path from which a child run asOrdinaryUser can run program: the program itself unless
// we are root, else a copy in a folder that every user may enter, made once per process and
// removed when it ends; nothing when no such copy can be made.
[[nodiscard]] std::optional<std::string> ProgramForOrdinaryUser(const std::string& program);

// Whether a child run asOrdinaryUser is another user than the one who prepared its files.
[[nodiscard]] bool CanRunAsAnotherUser();

// Whether this machine can give a child a pseudo-terminal (containers may have none).
[[nodiscard]] bool CanOpenTerminal();

}  // namespace ruvo::testing
