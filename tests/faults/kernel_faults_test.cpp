// The same promises with the faults made by the kernel's system calls themselves (strace's
// fault injection), as a check that the preloaded library's faults stand for real ones.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "driver_report.h"
#include "fault_content.h"
#include "fault_runner.h"
#include "ruvo/testing/temp_folder.h"

namespace ruvo::testing {
namespace {

constexpr std::string_view kStrace = RUVO_STRACE;
constexpr std::string_view kDriver = RUVO_FAULT_DRIVER;
constexpr std::string_view kOld = "the old content";
constexpr std::size_t kNewSize = 3000;

// Runs the driver under strace with the given fault options, following every thread.
ProcessEnd RunUnderStrace(const std::vector<std::string>& faults, const DriverArgs& args) {
    // LeakSanitizer cannot work under ptrace.
    std::vector<std::string> argv = {
        std::string(kStrace), "-f", "-qq", "-o", "/dev/null", "-E", "ASAN_OPTIONS=detect_leaks=0"};
    argv.insert(argv.end(), faults.begin(), faults.end());
    argv.emplace_back("--");
    argv.emplace_back(kDriver);
    argv.insert(argv.end(), args.begin(), args.end());
    ProcessEnd end = RunProgram(argv);
    // strace ends with 128 plus the signal that killed the traced program.
    if (end.exited() && end.code > 128) {
        end.killed = true;
        end.signal = end.code - 128;
        end.code = -1;
    }
    return end;
}

class KernelFaults : public ::testing::Test {
protected:
    void SetUp() override {
        if (kStrace.empty()) {
            GTEST_SKIP() << "strace was not found when the build was configured "
                            "(scripts/install-deps.sh installs it)";
        }
        if (RunUnderStrace({}, {}).code != 2) {
            GTEST_SKIP() << "strace cannot trace a child here (ptrace refused by a container's "
                            "seccomp profile or kernel.yama.ptrace_scope)";
        }
        WriteTestFile(target_, kOld);
    }

    const TempFolder folder_;
    const std::string target_ = folder_ / "copy.bin";
    const DriverArgs write_ = {"write", target_, std::to_string(kNewSize)};
};

TEST_F(KernelFaults, FailedSystemCallsKeepTheOldFile) {
    struct Case {
        std::string option;
        bool saved;                                     // whether the save may still succeed
        std::optional<platform::FileError> error = {};  // of a failed save, where it matters
    };
    // The first fsync is the file's, the second the folder's, after the rename.
    const Case cases[] = {
        {"inject=fsync:error=EIO:when=1", false},
        {"inject=fsync:error=EIO:when=2", false},
        {"inject=write:error=ENOSPC", false},
        {"inject=renameat,rename,renameat2:error=EXDEV", false},
        // A file system without second names (FUSE exFAT) says EPERM: no missing right.
        {"inject=linkat:error=EPERM", false, platform::FileError::WriteFailed},
        {"inject=flock:error=ENOLCK", true},
    };
    const std::string newContent(AsText(NewContent(kNewSize)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        WriteTestFile(target_, kOld);
        const ProcessEnd end = RunUnderStrace({"-e", c.option}, write_);
        EXPECT_TRUE(c.saved ? end.ok() : end.failed()) << "status " << end.code;
        if (c.error) {
            EXPECT_EQ(end.err, FileErrorLine(*c.error));
        }
        EXPECT_EQ(Content(target_), end.ok() ? newContent : std::string(kOld));
        EXPECT_FALSE(HoldsTemporaries(folder_.path()));
    }
}

TEST_F(KernelFaults, KilledAtTheRenameOrTheFolderSync) {
    const std::vector<std::string> faults[] = {
        {"-e", "inject=renameat,rename,renameat2:signal=KILL"},
        {"-e", "inject=fsync:signal=KILL:when=2"},
    };
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.back());
        WriteTestFile(target_, kOld);
        EXPECT_TRUE(RunUnderStrace(fault, write_).killed);
        const std::string now = Content(target_);
        EXPECT_TRUE(now == kOld || now == AsText(NewContent(kNewSize)));
        ASSERT_TRUE(RunDriver({"write", folder_ / "another", "1"}).ok());
        EXPECT_FALSE(HoldsTemporaries(folder_.path()));
    }
}

}  // namespace
}  // namespace ruvo::testing
