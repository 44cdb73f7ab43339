#include "fault_runner.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>

#include "fault_content.h"
#include "ruvo/platform/file_io.h"
#include "ruvo/testing/temp_folder.h"

namespace ruvo::testing {
namespace {

// Set by the build: the driver and the library preloaded into it.
constexpr std::string_view kDriver = RUVO_FAULT_DRIVER;
constexpr std::string_view kShim = RUVO_FAULT_SHIM;

std::vector<std::string> ShimEnvironment(std::string setting,
                                         const std::vector<std::string>& more) {
    std::vector<std::string> environment = {
        "LD_PRELOAD=" + std::string(kShim),
        // AddressSanitizer wants to come first; the shim only passes calls on.
        "ASAN_OPTIONS=verify_asan_link_order=0", std::move(setting)};
    environment.insert(environment.end(), more.begin(), more.end());
    return environment;
}

std::vector<std::string> DriverCommand(const DriverArgs& args) {
    std::vector<std::string> argv = {std::string(kDriver)};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

constexpr const char* kStateHomeVariable = "XDG_STATE_HOME";
constexpr const char* kRecordFolder = "ruvo";

// A state folder of the tests' own for the whole run, so that no test reads or leaves a
// record among the user's.
class StateHome : public ::testing::Environment {
public:
    void SetUp() override {
        folder_ = std::make_unique<TempFolder>();
        ::setenv(kStateHomeVariable, folder_->path().c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv(kStateHomeVariable);
        folder_.reset();
    }

private:
    std::unique_ptr<TempFolder> folder_;
};

[[maybe_unused]] ::testing::Environment* const kStateHome =
    ::testing::AddGlobalTestEnvironment(new StateHome);

}  // namespace

ProcessEnd RunProgram(const std::vector<std::string>& argv,
                      const std::vector<std::string>& environment) {
    ChildCall call;
    call.args.assign(argv.begin() + 1, argv.end());
    for (const std::string& variable : environment) {
        const std::size_t equals = variable.find('=');
        call.environment.emplace_back(variable.substr(0, equals), variable.substr(equals + 1));
    }
    return ruvo::testing::RunProgram(argv.front(), call);
}

std::optional<std::string> WhyNoFaultInjection() {
    if (::access(kShim.data(), R_OK) != 0) {
        return "the fault library " + std::string(kShim) + " is missing";
    }
    return std::nullopt;
}

std::vector<std::string> NamedTemporaries() {
    return ShimEnvironment("RUVO_FAULT_NO_TMPFILE=1", {});
}

ProcessEnd RunDriver(const DriverArgs& args, const std::vector<std::string>& environment) {
    return RunProgram(DriverCommand(args), environment);
}

SaveCalls TraceSave(const DriverArgs& args, const std::vector<std::string>& environment) {
    const std::string counts = (std::filesystem::temp_directory_path() /
                                ("ruvo-fault-counts-" + std::to_string(::getpid())))
                                   .string();
    SaveCalls calls;
    if (!RunProgram(DriverCommand(args),
                    ShimEnvironment("RUVO_FAULT_COUNTS=" + counts, environment))
             .ok()) {
        return calls;
    }
    std::ifstream in(counts);
    std::string name;
    int count = 0;
    while (in >> name >> count) {
        if (count > 0) {
            calls[name] = count;
        }
    }
    std::filesystem::remove(counts);
    return calls;
}

std::string Describe(FaultAction action) {
    switch (action) {
        case FaultAction::FailWithEio:
            return "failing with EIO";
        case FaultAction::ReadNothing:
            return "reading nothing";
        case FaultAction::LoseWrite:
            return "losing the write";
        case FaultAction::Kill:
            return "killed";
    }
    return "?";
}

void PrintTo(FaultAction action, std::ostream* out) {
    *out << Describe(action);
}

std::string Describe(const Fault& fault) {
    return fault.call + " #" + std::to_string(fault.nth) + " " + Describe(fault.action);
}

ProcessEnd RunDriverWith(const DriverArgs& args, const Fault& fault,
                         const std::vector<std::string>& environment) {
    const std::string action = fault.action == FaultAction::Kill          ? "kill"
                               : fault.action == FaultAction::ReadNothing ? "zero"
                               : fault.action == FaultAction::LoseWrite   ? "lose"
                                                                          : std::to_string(EIO);
    return RunProgram(
        DriverCommand(args),
        ShimEnvironment("RUVO_FAULT=" + fault.call + " " + std::to_string(fault.nth) + " " + action,
                        environment));
}

const std::vector<std::string>& FileCalls() {
    static const std::vector<std::string> calls = {
        "open",          "openat",          "read",         "pread",    "write",     "pwrite",
        "fsync",         "fdatasync",       "close",        "rename",   "renameat",  "renameat2",
        "link",          "linkat",          "unlink",       "unlinkat", "flock",     "fcntl",
        "fstat",         "fstatat",         "stat",         "lstat",    "fchmod",    "lseek",
        "posix_fadvise", "sync_file_range", "fdopendir",    "readdir",  "ftruncate", "fchown",
        "fsetxattr",     "fgetxattr",       "fremovexattr",
    };
    return calls;
}

std::vector<Fault> FaultsDuringSave(const SaveCalls& calls, const std::vector<std::string>& names,
                                    FaultAction action) {
    std::vector<Fault> faults;
    for (const auto& [name, count] : calls) {
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            continue;
        }
        for (int nth = 1; nth <= count; ++nth) {
            faults.push_back({name, nth, action});
        }
    }
    return faults;
}

bool IsRemoval(const Fault& fault) {
    return fault.call == "unlink" || fault.call == "unlinkat";
}

void Tally::Count(const ProcessEnd& end) {
    ++injected;
    (end.ok() ? succeeded : end.failed() ? failed : killed) += 1;
}

void Tally::Print(std::string_view what) const {
    std::cout << "[faults] " << what << ": " << injected << " injected, " << failed << " failed, "
              << succeeded << " succeeded, " << killed << " killed\n";
}

std::string Content(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::string(kAbsent);
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool HoldsTemporaries(const std::string& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (platform::IsTemporaryName(entry.path().filename().string())) {
            return true;
        }
    }
    return false;
}

bool HoldsLeftovers(const std::string& folder, const Fault& fault) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (platform::IsTemporaryName(entry.path().filename().string()) &&
            !(fault.action == FaultAction::Kill && entry.is_regular_file() &&
              entry.file_size() == 0)) {
            return true;
        }
    }
    return false;
}

bool HoldsLeftoverRecords() {
    const char* state = std::getenv(kStateHomeVariable);
    if (state == nullptr) {
        return false;
    }
    const std::filesystem::path records = std::filesystem::path(state) / kRecordFolder;
    std::error_code error;
    return std::filesystem::exists(records, error) && !std::filesystem::is_empty(records, error);
}

void ExpectNothingLeftAfter(const std::string& folder, const Fault& fault, const ProcessEnd& end) {
    // A temporary file whose removal failed (ENOSPC on a full NTFS volume) was emptied first,
    // unless it is a second name of a finished copy.
    if (IsRemoval(fault) && !end.killed) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (platform::IsTemporaryName(entry.path().filename().string())) {
                EXPECT_TRUE(entry.file_size() == 0 || entry.hard_link_count() > 1)
                    << "a given-up temporary file kept its content";
            }
        }
    }
    if (end.killed || IsRemoval(fault) || HoldsLeftoverRecords()) {
        ASSERT_TRUE(RunDriver({"write", folder + "/another", "1"}).ok());
    }
    EXPECT_FALSE(HoldsLeftovers(folder, fault));
    EXPECT_FALSE(HoldsLeftoverRecords()) << "a leftover record outlived the next save";
}

}  // namespace ruvo::testing
