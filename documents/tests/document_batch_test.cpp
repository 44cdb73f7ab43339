#include "ruvo/documents/document_batch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kept_files.h"
#include "random_bytes.h"
#include "ruvo/cipher/container.h"
#include "ruvo/testing/temp_folder.h"

// A batch hands several documents to workers that keep their buffers from one document to the
// next; every copy must still be exactly its own document's, and every outcome must be the
// one that handling the documents one after the other gives, in the same order.
namespace ruvo::documents {
namespace {

using cipher::testing::RandomContent;

using ruvo::testing::Exists;
using ruvo::testing::NativePath;
using ruvo::testing::ReadTestFile;
using ruvo::testing::TempFolder;
using ruvo::testing::WriteTestFile;

constexpr std::size_t kSmallChunk = 32;  // a few blocks, so that documents span pieces
constexpr const char* kPassword = "batch password";

std::vector<DocumentOutcome> RunBatch(Operation operation, const std::vector<std::string>& paths,
                                      const FlowOptions& options,
                                      const std::vector<std::string>& keep = {}) {
    std::vector<DocumentOutcome> outcomes;
    std::vector<std::size_t> order;
    HandleDocuments(operation, paths, kPassword, options,
                    {.finished =
                         [&](std::size_t index, const DocumentOutcome& outcome) {
                             order.push_back(index);
                             outcomes.push_back(outcome);
                         }},
                    keep);
    std::vector<std::size_t> expected(paths.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        expected[i] = i;
    }
    EXPECT_EQ(order, expected);
    return outcomes;
}

// Sizes from empty to several pieces, large and small in turn, so that a worker's buffers
// hold a larger document's bytes when a smaller one comes; each document's name is given
// twice, the second time through another spelling of its folder.
TEST(DocumentBatchTest, CopiesAndOutcomesAreThoseOfOneDocumentAfterTheOther) {
    const std::size_t sizes[] = {1000, 1, 0, 200, 28, 29, 7, 500, 60, 61, 3, 999};
    for (const bool deleteOriginal : {false, true}) {
        SCOPED_TRACE(::testing::Message() << "delete " << deleteOriginal);
        const TempFolder folder;
        std::vector<std::string> paths;
        std::vector<std::string> contents;
        for (std::size_t i = 0; i < std::size(sizes); ++i) {
            const std::string name = "doc" + std::to_string(i) + ".bin";
            contents.push_back(RandomContent(sizes[i], static_cast<std::uint32_t>(i)));
            WriteTestFile(folder / name, contents.back());
            paths.push_back(folder / name);
            paths.push_back(folder.path() + "/./" + name);
        }
        paths.push_back(folder / "missing.bin");
        const FlowOptions options{.deleteOriginal = deleteOriginal, .chunkSize = kSmallChunk};

        const std::vector<DocumentOutcome> encrypted =
            RunBatch(Operation::Encryption, paths, options);
        std::vector<std::string> copies;
        for (std::size_t i = 0; i < std::size(sizes); ++i) {
            SCOPED_TRACE(::testing::Message() << sizes[i] << " bytes");
            const DocumentOutcome& first = encrypted[2 * i];
            const DocumentOutcome& again = encrypted[2 * i + 1];
            EXPECT_TRUE(first.ok());
            EXPECT_EQ(first.originalDeleted(), deleteOriginal);
            EXPECT_EQ(ReadTestFile(first.copyPath),
                      std::string(AsText(cipher::EncryptData(AsBytes(contents[i]), kPassword))));
            // The copy just made holds the second one's name.
            EXPECT_EQ(again.end, FlowEnd::Failed);
            EXPECT_EQ(again.failure.fault, Fault::CopyNameHeld);
            copies.push_back(first.copyPath);
        }
        EXPECT_EQ(encrypted.back().failure.fault, Fault::ReadFailed);

        // Decryption with other pieces, one batch over all the copies.
        const std::vector<DocumentOutcome> decrypted = RunBatch(
            Operation::Decryption, copies, {.deleteOriginal = deleteOriginal, .chunkSize = 8});
        for (std::size_t i = 0; i < copies.size(); ++i) {
            EXPECT_TRUE(decrypted[i].ok()) << i;
            EXPECT_EQ(ReadTestFile(decrypted[i].copyPath), contents[i]) << i;
            EXPECT_EQ(Exists(copies[i]), !deleteOriginal) << i;
        }
    }
}

// Two encrypted documents of different names whose decrypted copies take one name: the
// first given makes the copy and the second meets it, as one after the other, every time. A
// copy the batch wrote is never replaced, not even where replacing is allowed and the first
// document is gone, nor is a file the caller keeps, while another file that was there before
// the batch is replaced when allowed.
TEST(DocumentBatchTest, DocumentsWhoseCopiesShareANameKeepTheirOrder) {
    constexpr int kRounds = 20;
    for (const bool replace : {false, true}) {
        for (int round = 0; round < kRounds; ++round) {
            SCOPED_TRACE(::testing::Message() << "replace " << replace << " round " << round);
            const TempFolder folder;
            const std::string first = RandomContent(5000, 1);
            const std::string second = RandomContent(5000, 2);
            const std::vector<std::string> paths = {folder / "合同-加密-(1).docx",
                                                    folder / "合同-加密-.docx", folder / "b-加密-",
                                                    folder / "c-加密-"};
            WriteTestFile(paths[0],
                          std::string(AsText(cipher::EncryptData(AsBytes(first), kPassword))));
            WriteTestFile(paths[1],
                          std::string(AsText(cipher::EncryptData(AsBytes(second), kPassword))));
            WriteTestFile(paths[2],
                          std::string(AsText(cipher::EncryptData(AsBytes(second), kPassword))));
            WriteTestFile(paths[3],
                          std::string(AsText(cipher::EncryptData(AsBytes(second), kPassword))));
            WriteTestFile(folder / "b_解密_", "there before");
            WriteTestFile(folder / "c_解密_", "kept");

            const std::vector<DocumentOutcome> outcomes = RunBatch(
                Operation::Decryption, paths,
                {.deleteOriginal = replace, .replaceExisting = replace, .chunkSize = kSmallChunk},
                {folder / "c_解密_"});
            ASSERT_TRUE(outcomes[0].ok());
            EXPECT_EQ(outcomes[1].failure.fault, Fault::CopyNameHeld);
            EXPECT_EQ(outcomes[1].failure.holder, platform::CopyNameHolder::OwnFile);
            EXPECT_EQ(ReadTestFile(folder / "合同_解密_.docx"), first);
            EXPECT_TRUE(Exists(paths[1]));
            EXPECT_EQ(outcomes[2].ok(), replace);
            EXPECT_EQ(ReadTestFile(folder / "b_解密_"), replace ? second : "there before");
            EXPECT_EQ(outcomes[3].failure.fault, Fault::CopyNameHeld);
            EXPECT_EQ(ReadTestFile(folder / "c_解密_"), "kept");
        }
    }
}

// A kept file is known under every name that leads to it, and under its name in any ASCII
// case, as a volume that ignores case takes it; another file is not.
TEST(DocumentBatchTest, KeptFilesAreKnownUnderEveryNameOfTheirFile) {
    const TempFolder folder;
    WriteTestFile(folder / "合同_解密_.docx", "copy");
    WriteTestFile(folder / "other.docx", "other");
    std::filesystem::create_hard_link(NativePath(folder / "合同_解密_.docx"),
                                      NativePath(folder / "hard link"));
    const KeptFiles kept({folder / "合同_解密_.docx"});

    const struct {
        std::string path;
        bool held;
    } cases[] = {
        {folder / "合同_解密_.docx", true}, {folder.path() + "/./合同_解密_.docx", true},
        {folder / "hard link", true},       {folder / "合同_解密_.DOCX", true},
        {folder / "other.docx", false},     {folder / "合同_解密_(1).docx", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kept.Holds(c.path), c.held) << c.path;
    }
}

}  // namespace
}  // namespace ruvo::documents
