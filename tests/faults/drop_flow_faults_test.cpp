// The dropped-document flows with the delete option, every file call made to fail, to read
// nothing, or to kill the process in turn: the document is deleted only when a whole, right
// copy stands in its place, and an existing copy is only ever replaced whole.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "fault_runner.h"
#include "ruvo/cipher/container.h"
#include "ruvo/documents/document_outcome.h"
#include "ruvo/testing/temp_folder.h"

namespace ruvo::testing {
namespace {

constexpr std::string_view kPassword = "faults-密码";
constexpr std::size_t kDocumentSize = 20000;
constexpr std::string_view kChunk = "4096";  // several pieces per document
constexpr std::string_view kOlderCopy = "an older copy, which must survive whole";

std::string RandomDocument() {
    std::mt19937 generator(20261212);
    std::string document(kDocumentSize, '\0');
    for (char& c : document) {
        c = static_cast<char>(generator());
    }
    return document;
}

// How the driver begins its report of a flow that ended with the fault.
std::string FaultLine(documents::Fault fault) {
    return "fault " + std::to_string(static_cast<int>(fault)) + ",";
}

std::string Encrypted(std::string_view plain) {
    return std::string(AsText(cipher::EncryptData(AsBytes(plain), kPassword)));
}

struct Direction {
    std::string_view command;
    std::string_view documentName;
    std::string_view copyName;
    bool encrypts;
};

void PrintTo(const Direction& direction, std::ostream* out) {
    *out << direction.command;
}

constexpr Direction kEncryption{"encrypt", "doc.txt", "doc-加密-.txt", true};
constexpr Direction kDecryption{"decrypt", "doc-加密-.txt", "doc_解密_.txt", false};

class DropFlowFaults : public ::testing::TestWithParam<Direction> {
protected:
    void SetUp() override {
        if (const auto why = WhyNoFaultInjection()) {
            GTEST_SKIP() << *why;
        }
        document_ = GetParam().encrypts ? plain_ : Encrypted(plain_);
        rightCopy_ = GetParam().encrypts ? Encrypted(plain_) : plain_;
    }

    void RunEachFault(const std::vector<std::string>& calls, FaultAction action,
                      const std::vector<std::string>& environment = {}) {
        const Direction& direction = GetParam();
        const std::string documentPath = folder_ / direction.documentName;
        const std::string copyPath = folder_ / direction.copyName;
        const DriverArgs drop = {std::string(direction.command),
                                 documentPath,
                                 std::string(kPassword),
                                 std::string(kChunk),
                                 "delete",
                                 "replace"};
        Reset();
        ASSERT_TRUE(RunDriver(drop, environment).ok()) << "the drop fails without a fault";
        ASSERT_EQ(Content(copyPath), rightCopy_);
        Reset();
        const auto faults = FaultsDuringSave(TraceSave(drop, environment), calls, action);
        ASSERT_FALSE(faults.empty());

        Tally tally;
        for (const Fault& fault : faults) {
            SCOPED_TRACE(Describe(fault));
            Reset();
            const ProcessEnd end = RunDriverWith(drop, fault, environment);
            tally.Count(end);
            ASSERT_TRUE(end.ok() || end.failed() || end.killed)
                << "the drop ended with status " << end.code;
            const std::string document = Content(documentPath);
            const std::string copy = Content(copyPath);
            const bool copyIsRight = copy == rightCopy_;
            // A lost write leaves a wrong copy that only the check before deletion can see.
            if (action != FaultAction::LoseWrite) {
                EXPECT_TRUE(copy == kOlderCopy || copyIsRight) << "a copy neither old nor whole";
            } else if (!copyIsRight) {
                EXPECT_FALSE(end.ok()) << "a wrong copy reported as right";
                // Told as a copy that differs, not as a document that changed or moved.
                EXPECT_TRUE(end.err.starts_with(FaultLine(documents::Fault::CheckFailed)))
                    << end.err;
            }
            const bool documentKept = document == document_;
            const bool documentGone = document == kAbsent;
            EXPECT_TRUE(documentKept || (documentGone && copyIsRight))
                << "the document went without a right copy";
            if (end.ok()) {
                EXPECT_TRUE(documentGone) << "success reported, the document still there";
            }
            if (end.failed()) {
                EXPECT_TRUE(documentKept) << "failure reported, the document gone";
            }
            ExpectNothingLeftAfter(folder_.path(), fault, end);
        }
        tally.Print(std::string(direction.command) + " with delete, " + Describe(action));
    }

    void Reset() {
        for (const std::string& name : folder_.Entries()) {
            std::filesystem::remove_all(folder_ / name);
        }
        WriteTestFile(folder_ / GetParam().documentName, document_);
        WriteTestFile(folder_ / GetParam().copyName, kOlderCopy);
    }

    const TempFolder folder_;
    const std::string plain_ = RandomDocument();
    std::string document_;
    std::string rightCopy_;
};

TEST_P(DropFlowFaults, FailureAtAnyCallNeverLosesTheDocument) {
    RunEachFault(FileCalls(), FaultAction::FailWithEio);
}

// A read that finds nothing where the document or the copy has content, as when another
// program truncates the file meanwhile.
TEST_P(DropFlowFaults, ReadFindingNothingNeverLosesTheDocument) {
    RunEachFault({"read", "pread"}, FaultAction::ReadNothing);
}

// A write the disk reports as done but never made: the check of the copy read back from disk
// must keep the document.
TEST_P(DropFlowFaults, LostWriteNeverLosesTheDocument) {
    RunEachFault({"write", "pwrite"}, FaultAction::LoseWrite);
}

TEST_P(DropFlowFaults, KilledAtAnyCallNeverLosesTheDocument) {
    RunEachFault(FileCalls(), FaultAction::Kill);
}

// Where the file system has no unnamed files, the copy is written under a temporary name.
TEST_P(DropFlowFaults, KilledAtAnyCallWithNamedTemporariesNeverLosesTheDocument) {
    RunEachFault(FileCalls(), FaultAction::Kill, NamedTemporaries());
}

TEST_P(DropFlowFaults, FailureAtAnyCallWithNamedTemporariesNeverLosesTheDocument) {
    RunEachFault(FileCalls(), FaultAction::FailWithEio, NamedTemporaries());
}

INSTANTIATE_TEST_SUITE_P(BothDirections, DropFlowFaults,
                         ::testing::Values(kEncryption, kDecryption),
                         [](const auto& param) { return std::string(param.param.command); });

}  // namespace
}  // namespace ruvo::testing
