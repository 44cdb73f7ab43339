#pragma once

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "ruvo/testing/child_process.h"

namespace ruvo::testing {

// How a child process ended.
using ProcessEnd = ChildEnd;

// Runs a program and waits for it; environment holds "NAME=value" entries added to ours.
[[nodiscard]] ProcessEnd RunProgram(const std::vector<std::string>& argv,
                                    const std::vector<std::string>& environment = {});

// Why faults cannot be injected on this machine, or nothing when they can.
[[nodiscard]] std::optional<std::string> WhyNoFaultInjection();

// The fault driver's command line for a save, without the program's path.
using DriverArgs = std::vector<std::string>;

// Additions to the driver's environment (for the functions below) that make its file system
// refuse unnamed files, so that it writes through named temporary files.
[[nodiscard]] std::vector<std::string> NamedTemporaries();

[[nodiscard]] ProcessEnd RunDriver(const DriverArgs& args,
                                   const std::vector<std::string>& environment = {});

// How many times each file call is made during the driver's save, by any of its threads.
using SaveCalls = std::map<std::string, int>;
[[nodiscard]] SaveCalls TraceSave(const DriverArgs& args,
                                  const std::vector<std::string>& environment = {});

// What happens to the nth call of a file function since the save began.
enum class FaultAction {
    FailWithEio,  // returns the error EIO without doing anything
    ReadNothing,  // a read gives 0 bytes, as at the end of the file
    LoseWrite,    // a write reports success but nothing reaches the file (a lying disk)
    Kill,         // the process is killed by SIGKILL before the call
};
struct Fault {
    std::string call;
    int nth = 0;
    FaultAction action = FaultAction::FailWithEio;
};
[[nodiscard]] std::string Describe(FaultAction action);
void PrintTo(FaultAction action, std::ostream* out);
[[nodiscard]] std::string Describe(const Fault& fault);
[[nodiscard]] ProcessEnd RunDriverWith(const DriverArgs& args, const Fault& fault,
                                       const std::vector<std::string>& environment = {});

// The file functions the driver's calls are counted and faulted in.
[[nodiscard]] const std::vector<std::string>& FileCalls();

// The action at each call the save made to one of the given functions.
[[nodiscard]] std::vector<Fault> FaultsDuringSave(const SaveCalls& calls,
                                                  const std::vector<std::string>& names,
                                                  FaultAction action);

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

// Whether a folder holds a temporary file the fault should not have left: a writer killed
// between creating a named temporary file and noting it in its leftover record leaves it,
// empty, for good, as nothing proves it ours.
[[nodiscard]] bool HoldsLeftovers(const std::string& folder, const Fault& fault);

// Whether a leftover record of the tests' writers is left. Every driver these tests run keeps
// its records in a state folder of the tests' own ($XDG_STATE_HOME, set for the whole run).
[[nodiscard]] bool HoldsLeftoverRecords();

// After a save that ended with the fault: where it may have left something to the next save
// into the folder (it was killed, a removal failed, a record is left), runs that save; then
// nothing of the writer's may be left, temporary file or record.
void ExpectNothingLeftAfter(const std::string& folder, const Fault& fault, const ProcessEnd& end);

}  // namespace ruvo::testing
