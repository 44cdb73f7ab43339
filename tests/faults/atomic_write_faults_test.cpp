// Every file system call of an atomic save made to fail, or to kill the saving process, in
// turn: the target is always the whole old file or the whole new one, a failure is reported
// as one, and no temporary file outlives the next save into the folder.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "fault_content.h"
#include "fault_runner.h"
#include "ruvo/password/password_store.h"
#include "ruvo/testing/temp_folder.h"

namespace ruvo::testing {
namespace {

constexpr std::string_view kOld = "the old content, which must survive whole";
constexpr std::size_t kNewSize = 3000;
class AtomicWriteFaults : public ::testing::Test {
protected:
    void SetUp() override {
        if (const auto why = WhyNoFaultInjection()) {
            GTEST_SKIP() << *why;
        }
    }

    // Runs the save once per fault, from the same starting state each time, and checks that
    // the target is whole and that leftovers go at the next save.
    void RunEachFault(const DriverArgs& save, FaultAction action, bool targetExists,
                      std::string_view what, const std::vector<std::string>& environment = {}) {
        const std::string newContent(AsText(NewContent(kNewSize)));
        const std::string before = targetExists ? std::string(kOld) : std::string(kAbsent);
        Reset(targetExists);
        ASSERT_TRUE(RunDriver(save, environment).ok()) << "the save fails without a fault";
        Reset(targetExists);
        const SaveCalls calls = TraceSave(save, environment);
        const auto faults = FaultsDuringSave(calls, FileCalls(), action);
        ASSERT_FALSE(faults.empty()) << "no file calls seen during the save";

        Tally tally;
        for (const Fault& fault : faults) {
            SCOPED_TRACE(Describe(fault));
            Reset(targetExists);
            const ProcessEnd end = RunDriverWith(save, fault, environment);
            tally.Count(end);
            const std::string now = Content(target_);
            if (end.ok()) {
                EXPECT_EQ(now, newContent);
            } else if (end.failed()) {
                EXPECT_EQ(now, before);
            } else if (end.killed) {
                // A new file's name may be held by an empty file of the writer's own.
                EXPECT_TRUE(now == before || now == newContent || (!targetExists && now.empty()))
                    << now;
            } else {
                ADD_FAILURE() << "the save ended with status " << end.code;
            }
            ExpectNothingLeftAfter(folder_.path(), fault, end);
        }
        tally.Print(what);
    }

    void Reset(bool targetExists) {
        for (const std::string& name : folder_.Entries()) {
            std::filesystem::remove_all(folder_ / name);
        }
        if (targetExists) {
            WriteTestFile(target_, kOld);
        }
    }

    const TempFolder folder_;
    const std::string target_ = folder_ / "copy.bin";
};

TEST_F(AtomicWriteFaults, FailureAtAnyCallKeepsTheOldFile) {
    RunEachFault({"write", target_, std::to_string(kNewSize)}, FaultAction::FailWithEio, true,
                 "whole-file write over a file, each call failing");
}

TEST_F(AtomicWriteFaults, FailureAtAnyCallLeavesNoNewFile) {
    RunEachFault({"write", target_, std::to_string(kNewSize)}, FaultAction::FailWithEio, false,
                 "whole-file write of a new file, each call failing");
}

TEST_F(AtomicWriteFaults, FailureAtAnyCallOfAPieceByPieceWrite) {
    RunEachFault({"stream", target_, std::to_string(kNewSize), "1000"}, FaultAction::FailWithEio,
                 true, "piece-by-piece write, each call failing");
}

TEST_F(AtomicWriteFaults, KilledAtAnyCallLeavesOldOrNew) {
    RunEachFault({"write", target_, std::to_string(kNewSize)}, FaultAction::Kill, true,
                 "whole-file write over a file, killed at each call");
}

TEST_F(AtomicWriteFaults, NamedTemporariesFailingOrKilledAtAnyCall) {
    const DriverArgs save = {"write", target_, std::to_string(kNewSize)};
    RunEachFault(save, FaultAction::FailWithEio, true, "named temporary, each call failing",
                 NamedTemporaries());
    RunEachFault(save, FaultAction::Kill, true, "named temporary, killed at each call",
                 NamedTemporaries());
}

// A write that must not replace anything names its file in one step that fails when the
// name is taken, with either kind of temporary file.
TEST_F(AtomicWriteFaults, CreateFailingOrKilledAtAnyCall) {
    const DriverArgs save = {"create", target_, std::to_string(kNewSize)};
    for (const auto& environment : {std::vector<std::string>{}, NamedTemporaries()}) {
        SCOPED_TRACE(environment.empty() ? "unnamed" : "named");
        RunEachFault(save, FaultAction::FailWithEio, false, "create, each call failing",
                     environment);
        RunEachFault(save, FaultAction::Kill, false, "create, killed at each call", environment);
    }
}

TEST_F(AtomicWriteFaults, KilledAtAnyCallOfAPieceByPieceWrite) {
    RunEachFault({"stream", target_, std::to_string(kNewSize), "1000"}, FaultAction::Kill, true,
                 "piece-by-piece write, killed at each call");
}

}  // namespace
}  // namespace ruvo::testing
