#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ruvo::testing {

// How a child process ended.
struct ProcessEnd {
    bool killed = false;  // by a signal
    int code = -1;        // its exit status when it was not killed
    [[nodiscard]] bool succeeded() const { return !killed && code == 0; }
    [[nodiscard]] bool failed() const { return !killed && code == 1; }
};

// Runs a program with its output thrown away and waits for it.
[[nodiscard]] ProcessEnd RunProgram(const std::vector<std::string>& argv);

// Why strace cannot inject faults on this machine, or nothing when it can.
[[nodiscard]] std::optional<std::string> WhyNoFaultInjection();

// The fault driver's command line for a save, without the program's path.
using DriverArgs = std::vector<std::string>;

[[nodiscard]] ProcessEnd RunDriver(const DriverArgs& args);

// How many times each system call is made before the driver's save and during it.
struct SaveCalls {
    std::map<std::string, int> before;
    std::map<std::string, int> within;
};
[[nodiscard]] SaveCalls TraceSave(const DriverArgs& args);

// The nth call of a system call since the process started gets strace's action:
// "error=EIO", "retval=0" or "signal=KILL".
struct Fault {
    std::string call;
    int nth = 0;
    std::string action;
};
[[nodiscard]] std::string Describe(const Fault& fault);
[[nodiscard]] ProcessEnd RunDriverWith(const DriverArgs& args, const Fault& fault);

// The system calls that touch files (opening, reading, writing, syncing, renaming, linking,
// locking, listing, removing), whichever names the C library uses for them.
[[nodiscard]] const std::vector<std::string>& FileCalls();

// The action at each call of the save made to one of the given system calls.
[[nodiscard]] std::vector<Fault> FaultsDuringSave(const SaveCalls& calls,
                                                  const std::vector<std::string>& names,
                                                  std::string_view action);

// Whether the fault is a failed removal of a file, after which a temporary file may stay
// until the next save into its folder.
[[nodiscard]] bool IsRemoval(const Fault& fault);

// Tallies how the faulted runs ended, for the log of the tests.
struct Tally {
    int injected = 0;
    int failed = 0;
    int succeeded = 0;
    int killed = 0;
    void Count(const ProcessEnd& end);
    void Print(std::string_view what) const;
};

// A file's content, or kAbsent when there is no file.
inline constexpr std::string_view kAbsent = "<no file>";
[[nodiscard]] std::string Content(const std::string& path);

// Whether a folder holds a file of the atomic writer's temporary form.
[[nodiscard]] bool HoldsTemporaries(const std::string& folder);

}  // namespace ruvo::testing
