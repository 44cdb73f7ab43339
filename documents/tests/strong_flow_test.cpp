#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "random_bytes.h"
#include "ruvo/cipher/strong_codec.h"
#include "ruvo/cipher/strong_format.h"
#include "ruvo/documents/copy_plan.h"
#include "ruvo/documents/document_batch.h"
#include "ruvo/documents/document_flow.h"
#include "ruvo/platform/encoding.h"
#include "ruvo/testing/temp_folder.h"

// The strong format through the flows: what they write, what they refuse, and what a run's keys
// cost. Every key derivation takes 256 MiB and most of a second, so the cases share one run's
// keys and derive as few as the behaviour allows.
namespace ruvo::documents {
namespace {

using cipher::testing::RandomContent;

namespace strong = cipher::strong;
using ruvo::testing::Exists;
using ruvo::testing::ListEntries;
using ruvo::testing::ReadTestFile;
using ruvo::testing::TempFolder;
using ruvo::testing::WriteTestFile;

// What the flows are given: the GB18030 bytes of what was typed.
std::string Typed(const char* utf8) {
    return platform::Utf8ToGb18030(utf8).value();
}

const std::string kPassword = Typed("strong-密码-２０２６");
constexpr std::size_t kChunk = strong::kChunkSize;

StrongKeys& RunKeys() {
    static StrongKeys keys;
    return keys;
}

FlowOptions Strong(bool deleteOriginal = false) {
    return {.deleteOriginal = deleteOriginal, .format = Format::Strong, .strongKeys = &RunKeys()};
}

std::string EncryptedName(const std::string& path) {
    return PlanEncryptedCopy(path, platform::NativePathStyle()).copyPath;
}

std::string NameOf(const std::string& path) {
    return path.substr(platform::FindFileName(path, platform::NativePathStyle()));
}

std::string DecryptedName(const std::string& path) {
    return PlanDecryptedCopy(path, platform::NativePathStyle()).copyPath;
}

// Writes a strong copy of content and gives its bytes.
std::string StrongCopyOf(const TempFolder& folder, const std::string& content) {
    const std::string document = folder / "doc.bin";
    WriteTestFile(document, content);
    const DocumentOutcome outcome = EncryptDocument(document, kPassword, Strong());
    EXPECT_TRUE(outcome.ok());
    EXPECT_EQ(outcome.format, Format::Strong);
    return ReadTestFile(EncryptedName(document));
}

// Sizes on either side of the chunk and the two-chunk piece, both ways, with and without the
// deletion that reads each copy back; the copy is the format's size and opens with the codec's
// whole-buffer decryption, which shares none of the stream's piece handling.
TEST(StrongFlowTest, CopiesGoBothWaysAroundChunkAndPieceBoundaries) {
    const std::size_t sizes[] = {0,          1,          kChunk - 1,     kChunk,
                                 kChunk + 1, 2 * kChunk, 2 * kChunk + 7, 5 * kChunk + 3};
    for (const std::size_t size : sizes) {
        for (const bool deleteOriginal : {false, true}) {
            SCOPED_TRACE(::testing::Message() << size << " bytes, delete " << deleteOriginal);
            const TempFolder folder;
            const std::string document = folder / "报告.bin";
            const std::string content = RandomContent(size, static_cast<unsigned>(size));
            WriteTestFile(document, content);

            const DocumentOutcome encrypted =
                EncryptDocument(document, kPassword, Strong(deleteOriginal));
            ASSERT_TRUE(encrypted.ok());
            EXPECT_EQ(Exists(document), !deleteOriginal);
            EXPECT_EQ(ReadTestFile(encrypted.copyPath).size(), strong::FileSize(size));

            const DocumentOutcome decrypted =
                DecryptDocument(encrypted.copyPath, kPassword,
                                {.deleteOriginal = deleteOriginal, .strongKeys = &RunKeys()});
            ASSERT_TRUE(decrypted.ok());
            EXPECT_EQ(decrypted.format, Format::Strong);
            EXPECT_EQ(ReadTestFile(decrypted.copyPath), content);
            EXPECT_EQ(Exists(encrypted.copyPath), !deleteOriginal);
        }
    }
}

// Full-width digits key as ASCII ones, and the copy opens with the codec's own whole-buffer
// decryption under the password's stable form.
TEST(StrongFlowTest, CopyOpensWithTheCodecUnderTheStableForm) {
    const TempFolder folder;
    const std::string content = RandomContent(kChunk + 100, 7);
    const std::string copy = StrongCopyOf(folder, content);
    strong::KeyCache cache;
    const strong::Decryption whole = strong::Decrypt(AsBytes(copy), "strong-密码-2026", cache);
    ASSERT_EQ(whole.fault, strong::Fault::None);
    EXPECT_EQ(std::string(AsText(whole.document)), content);
}

// A run derives its writing key once, and its decryptions of what it wrote find that key: a
// batch of many small documents costs one derivation both ways. Every file still has its own
// file key and wrap nonce.
TEST(StrongFlowTest, OneDerivationForARunsBatchBothWays) {
    const TempFolder folder;
    std::vector<std::string> documents;
    for (int i = 0; i < 6; ++i) {
        documents.push_back(folder / ("文档" + std::to_string(i) + ".txt"));
        WriteTestFile(documents.back(), "same words");
    }
    StrongKeys keys;
    FlowOptions options{.format = Format::Strong, .strongKeys = &keys};
    std::vector<DocumentOutcome> outcomes(documents.size());
    const auto keep = [&outcomes](std::size_t i, const DocumentOutcome& outcome) {
        outcomes[i] = outcome;
    };
    HandleDocuments(Operation::Encryption, documents, kPassword, options, {.finished = keep});
    std::vector<std::string> copies;
    for (const DocumentOutcome& outcome : outcomes) {
        ASSERT_TRUE(outcome.ok());
        copies.push_back(outcome.copyPath);
    }
    const std::string first = ReadTestFile(copies[0]);
    const std::string second = ReadTestFile(copies[1]);
    constexpr std::size_t kWrapNonceAt = 36;
    constexpr std::size_t kSealedKeyAt = 60;
    EXPECT_EQ(first.substr(0, kWrapNonceAt), second.substr(0, kWrapNonceAt));  // one salt
    EXPECT_NE(first.substr(kWrapNonceAt, 24), second.substr(kWrapNonceAt, 24));
    EXPECT_NE(first.substr(kSealedKeyAt), second.substr(kSealedKeyAt));

    HandleDocuments(Operation::Decryption, copies, kPassword, options, {.finished = keep});
    for (const DocumentOutcome& outcome : outcomes) {
        ASSERT_TRUE(outcome.ok());
        EXPECT_EQ(ReadTestFile(outcome.copyPath), "same words");
    }
    EXPECT_EQ(keys.derivations(), 1U);
}

// Damage of every kind gives its own outcome and leaves the encrypted document alone and no
// copy behind, whether or not it was to be deleted; a verification says the same and writes
// nothing.
TEST(StrongFlowTest, DamageIsNamedAndWritesNothing) {
    const TempFolder source;
    const std::string good = StrongCopyOf(source, RandomContent(2 * kChunk + 10, 3));
    const std::size_t preamble = strong::kPreambleSize;
    const std::size_t secondChunk = preamble + strong::kStoredChunkSize;
    const auto flipped = [&good](std::size_t at) {
        std::string damaged = good;
        damaged[at] = static_cast<char>(damaged[at] ^ 0x01);
        return damaged;
    };
    const auto swapped = [&good, preamble] {
        const std::size_t stored = strong::kStoredChunkSize;
        return good.substr(0, preamble) + good.substr(preamble + stored, stored) +
               good.substr(preamble, stored) + good.substr(preamble + 2 * stored);
    };
    const struct {
        const char* what;
        std::string file;
        Fault fault;
        std::uint64_t at;
    } cases[] = {
        {"cut inside the preamble", good.substr(0, 100), Fault::Incomplete, 0},
        {"cut after a chunk", good.substr(0, secondChunk), Fault::Incomplete, 0},
        {"cut inside the last chunk", good.substr(0, good.size() - 1), Fault::DamagedAt,
         secondChunk + strong::kStoredChunkSize},
        {"a byte appended", good + "x", Fault::DamagedAt, secondChunk + strong::kStoredChunkSize},
        {"a chunk dropped", good.substr(0, preamble) + good.substr(secondChunk), Fault::DamagedAt,
         preamble},
        {"chunks swapped", swapped(), Fault::DamagedAt, preamble},
        {"the second chunk changed", flipped(secondChunk + 5), Fault::DamagedAt, secondChunk},
        {"the commitment changed", flipped(preamble - 1), Fault::Damaged, 0},
        {"the flags changed", flipped(9), Fault::Damaged, 0},
        {"a newer version", flipped(8).replace(8, 1, "\x02"), Fault::NewerVersion, 0},
        {"the sealed file key changed", flipped(70), Fault::WrongPassword, 0},
    };
    for (const auto& c : cases) {
        for (const bool deleteOriginal : {false, true}) {
            SCOPED_TRACE(::testing::Message() << c.what << ", delete " << deleteOriginal);
            const TempFolder folder;
            const std::string encrypted = EncryptedName(folder / "doc.bin");
            WriteTestFile(encrypted, c.file);

            const DocumentOutcome outcome = DecryptDocument(
                encrypted, kPassword, {.deleteOriginal = deleteOriginal, .strongKeys = &RunKeys()});
            EXPECT_EQ(outcome.end, FlowEnd::Failed);
            EXPECT_EQ(outcome.failure.fault, c.fault);
            EXPECT_EQ(outcome.failure.at, c.at);
            EXPECT_EQ(ListEntries(folder.path()), std::vector<std::string>{NameOf(encrypted)});
            EXPECT_EQ(ReadTestFile(encrypted), c.file);

            const DocumentOutcome verified =
                VerifyDocument(encrypted, kPassword, {.strongKeys = &RunKeys()});
            EXPECT_EQ(verified.failure.fault, c.fault);
            EXPECT_EQ(ListEntries(folder.path()), std::vector<std::string>{NameOf(encrypted)});
        }
    }
}

// Refusals that come before any file is written: a wrong password, and a password with no
// stable form for writing.
TEST(StrongFlowTest, PasswordsThatCannotKeyWriteNothing) {
    const TempFolder folder;
    StrongCopyOf(folder, "words");
    const std::string encrypted = EncryptedName(folder / "doc.bin");
    const DocumentOutcome wrong =
        DecryptDocument(encrypted, "another password", {.strongKeys = &RunKeys()});
    EXPECT_EQ(wrong.failure.fault, Fault::WrongPassword);
    EXPECT_EQ(wrong.format, Format::Strong);
    EXPECT_FALSE(Exists(DecryptedName(encrypted)));

    const TempFolder other;
    WriteTestFile(other / "doc.bin", "words");
    const DocumentOutcome unfit = EncryptDocument(other / "doc.bin", "tab\there", Strong());
    EXPECT_EQ(unfit.failure.fault, Fault::UnfitPassword);
    EXPECT_EQ(ListEntries(other.path()), std::vector<std::string>{"doc.bin"});
}

// A verification reads either format through and writes nothing.
TEST(StrongFlowTest, VerificationHoldsForGoodFilesOfEitherFormat) {
    const TempFolder folder;
    WriteTestFile(folder / "a.txt", "exchange words");
    ASSERT_TRUE(EncryptDocument(folder / "a.txt", kPassword, {}).ok());
    StrongCopyOf(folder, RandomContent(kChunk + 1, 9));
    for (const std::string& file :
         {EncryptedName(folder / "a.txt"), EncryptedName(folder / "doc.bin")}) {
        SCOPED_TRACE(file);
        const std::vector<std::string> before = ListEntries(folder.path());
        const DocumentOutcome verified =
            VerifyDocument(file, kPassword, {.strongKeys = &RunKeys()});
        EXPECT_EQ(verified.end, FlowEnd::Verified);
        EXPECT_TRUE(verified.ok());
        EXPECT_EQ(ListEntries(folder.path()), before);
    }
    const DocumentOutcome wrong = VerifyDocument(EncryptedName(folder / "a.txt"), "wrong", {});
    EXPECT_EQ(wrong.failure.fault, Fault::WrongPassword);
    EXPECT_EQ(wrong.format, Format::Exchange);
}

}  // namespace
}  // namespace ruvo::documents
