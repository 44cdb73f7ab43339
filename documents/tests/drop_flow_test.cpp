#include "ruvo/documents/drop_flow.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "ruvo/documents/texts.h"
#include "support/temp_folder.h"

namespace ruvo::documents {
namespace {

using ruvo::testing::Exists;
using ruvo::testing::ReadTestFile;
using ruvo::testing::RunAsOrdinaryUser;
using ruvo::testing::RunWithFileSizeLimit;
using ruvo::testing::TempFolder;
using ruvo::testing::WriteTestFile;

using Entries = std::vector<std::string>;
using Statuses = std::vector<std::string>;

constexpr const char* kDefaultPassword = "QWERTYUIOPASDFGHJKLZXCVBNM5927384610#";

DropRequest Request(const std::string& path, const std::string& password = kDefaultPassword,
                    bool deleteOriginal = false) {
    DropRequest request;
    request.dropText = path;
    request.password = password;
    request.deleteOriginal = deleteOriginal;
    return request;
}

std::string Texts(std::string_view text) {
    return std::string(text);
}

TEST(DropFlowTest, EncryptThenDecryptGivesTheDocumentBack) {
    struct Case {
        std::string password;
        std::string content;
    };
    const Case cases[] = {
        {kDefaultPassword, "quarterly figures"},
        {"", std::string("\0\x01\xFF", 3)},
        {"a/b\\c\r\n", std::string(13, 'x')},            // never part of the copy's name
        {"\xC3\xDC\xC2\xEB", std::string(100000, 'z')},  // 密码 in GB18030
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.password);
        const TempFolder folder;
        WriteTestFile(folder / "报表.xlsx", c.content);

        const DropOutcome encrypted =
            EncryptDroppedDocument(Request(folder / "报表.xlsx", c.password));
        EXPECT_EQ(encrypted.nameBox, "报表");
        EXPECT_EQ(encrypted.extensionBox, ".xlsx");
        EXPECT_FALSE(encrypted.refusal.has_value());
        EXPECT_EQ(encrypted.statuses, Statuses{Texts(texts::kEncrypted)});
        EXPECT_EQ(encrypted.failure, FailureReason::None);
        EXPECT_EQ(encrypted.copyPath, folder / "报表-加密-.xlsx");
        EXPECT_NE(ReadTestFile(encrypted.copyPath), c.content);

        const DropOutcome decrypted =
            DecryptDroppedDocument(Request(encrypted.copyPath, c.password));
        EXPECT_EQ(decrypted.nameBox, "报表-加密-");
        EXPECT_EQ(decrypted.statuses, Statuses{Texts(texts::kDecrypted)});
        EXPECT_EQ(decrypted.copyPath, folder / "报表_解密_.xlsx");
        EXPECT_EQ(ReadTestFile(decrypted.copyPath), c.content);
        EXPECT_EQ(folder.Entries(), (Entries{"报表-加密-.xlsx", "报表.xlsx", "报表_解密_.xlsx"}));
    }
}

TEST(DropFlowTest, CopyNamedWithThePasswordStillDecrypts) {
    const TempFolder folder;
    WriteTestFile(folder / "notes", "plain");
    const DropOutcome encrypted = EncryptDroppedDocument(Request(folder / "notes"));
    ASSERT_EQ(encrypted.copyPath, folder / "notes-加密-");
    const std::string oldName = folder / (std::string("notes-加密-") + kDefaultPassword);
    ASSERT_EQ(::rename(encrypted.copyPath.c_str(), oldName.c_str()), 0);

    const DropOutcome decrypted = DecryptDroppedDocument(Request(oldName));
    EXPECT_EQ(decrypted.copyPath, folder / "notes_解密_");
    EXPECT_EQ(ReadTestFile(folder / "notes_解密_"), "plain");
}

TEST(DropFlowTest, RefusalsTouchNoFileAndNoStatus) {
    const TempFolder folder;
    WriteTestFile(folder / "a-加密-.txt", "x");
    WriteTestFile(folder / "plain.txt", "y");
    WriteTestFile(folder / "-加密-lead.txt", "z");
    const Entries before = folder.Entries();

    const DropOutcome outcomes[] = {
        EncryptDroppedDocument(Request(folder / "a-加密-.txt", kDefaultPassword, true)),
        DecryptDroppedDocument(Request(folder / "plain.txt", kDefaultPassword, true)),
        DecryptDroppedDocument(Request(folder / "-加密-lead.txt", kDefaultPassword, true)),
    };
    for (const DropOutcome& outcome : outcomes) {
        EXPECT_TRUE(outcome.refusal.has_value());
        EXPECT_TRUE(outcome.statuses.empty());
        EXPECT_TRUE(outcome.copyPath.empty());
        EXPECT_FALSE(outcome.originalDeleted);
    }
    EXPECT_EQ(outcomes[0].refusal->text, texts::kAlreadyEncrypted);
    EXPECT_EQ(outcomes[1].refusal->text, texts::kNotEncrypted);
    EXPECT_EQ(outcomes[1].nameBox, "plain");
    EXPECT_EQ(outcomes[1].extensionBox, ".txt");
    EXPECT_EQ(folder.Entries(), before);
}

TEST(DropFlowTest, WrongPasswordWritesAndDeletesNothing) {
    const TempFolder folder;
    WriteTestFile(folder / "doc.txt", "secret text");
    ASSERT_FALSE(EncryptDroppedDocument(Request(folder / "doc.txt", "right")).copyPath.empty());
    WriteTestFile(folder / "doc_解密_.txt", "earlier copy");

    const DropOutcome outcome =
        DecryptDroppedDocument(Request(folder / "doc-加密-.txt", "wrong", true));
    EXPECT_EQ(outcome.statuses, Statuses{Texts(texts::kDecryptFailed)});
    EXPECT_EQ(outcome.failure, FailureReason::WrongPassword);
    EXPECT_FALSE(outcome.failureDetail.empty());
    EXPECT_TRUE(outcome.copyPath.empty());
    EXPECT_FALSE(outcome.originalDeleted);
    EXPECT_EQ(ReadTestFile(folder / "doc_解密_.txt"), "earlier copy");
    EXPECT_EQ(folder.Entries(), (Entries{"doc-加密-.txt", "doc.txt", "doc_解密_.txt"}));
}

TEST(DropFlowTest, EmptyDocumentGivesEmptyCopiesAndIsDeletedWhenAsked) {
    const TempFolder folder;
    WriteTestFile(folder / "empty.txt", "");
    const DropOutcome encrypted =
        EncryptDroppedDocument(Request(folder / "empty.txt", kDefaultPassword, true));
    EXPECT_EQ(encrypted.statuses,
              (Statuses{Texts(texts::kEncrypted), Texts(texts::kOriginalDeleted)}));
    EXPECT_TRUE(encrypted.originalDeleted);

    const DropOutcome decrypted =
        DecryptDroppedDocument(Request(folder / "empty-加密-.txt", kDefaultPassword, true));
    EXPECT_EQ(decrypted.statuses,
              (Statuses{Texts(texts::kDecrypted), Texts(texts::kEncryptedOriginalDeleted)}));
    EXPECT_EQ(folder.Entries(), Entries{"empty_解密_.txt"});
    EXPECT_EQ(ReadTestFile(folder / "empty_解密_.txt"), "");
}

TEST(DropFlowTest, DeletesOnlyAfterTheCopyIsRight) {
    const TempFolder folder;
    WriteTestFile(folder / "doc.bin", "payload");
    std::vector<std::int64_t> totals;
    DropRequest request = Request(folder / "doc.bin", kDefaultPassword, true);
    request.progress = [&](std::int64_t, std::int64_t total) { totals.push_back(total); };

    const DropOutcome encrypted = EncryptDroppedDocument(request);
    EXPECT_EQ(encrypted.statuses,
              (Statuses{Texts(texts::kEncrypted), Texts(texts::kOriginalDeleted)}));
    EXPECT_TRUE(encrypted.originalDeleted);
    EXPECT_FALSE(totals.empty());
    EXPECT_EQ(totals.back(), 14);  // the transform and the check, each over the 7 bytes

    const DropOutcome decrypted =
        DecryptDroppedDocument(Request(encrypted.copyPath, kDefaultPassword, true));
    EXPECT_EQ(decrypted.statuses,
              (Statuses{Texts(texts::kDecrypted), Texts(texts::kEncryptedOriginalDeleted)}));
    EXPECT_EQ(folder.Entries(), Entries{"doc_解密_.bin"});
    EXPECT_EQ(ReadTestFile(folder / "doc_解密_.bin"), "payload");
}

TEST(DropFlowTest, UnreadableDropsFailWithoutWritingOrDeleting) {
    const TempFolder folder;
    ASSERT_EQ(::mkdir((folder / "folder").c_str(), 0755), 0);
    WriteTestFile(folder / "a.txt", "a");
    WriteTestFile(folder / "b.txt", "b");
    const std::string several = folder / "a.txt\r\n" + folder / "b.txt\r\n";
    const Entries before = folder.Entries();

    for (const std::string& dropped : {folder / "missing.txt", folder / "folder", several}) {
        SCOPED_TRACE(dropped);
        const DropOutcome outcome =
            EncryptDroppedDocument(Request(dropped, kDefaultPassword, true));
        EXPECT_EQ(outcome.statuses, Statuses{Texts(texts::kEncryptFailed)});
        EXPECT_EQ(outcome.failure, FailureReason::CannotRead);
        EXPECT_FALSE(outcome.failureDetail.empty());
        EXPECT_FALSE(outcome.originalDeleted);
    }
    EXPECT_EQ(folder.Entries(), before);
}

TEST(DropFlowTest, DocumentTooLargeForTheFormatIsTurnedAway) {
    const TempFolder folder;
    const std::string path = folder / "huge.bin";
    WriteTestFile(path, "");
    // Sparse, so the test costs no disk space; the flow must not try to read it all.
    ASSERT_EQ(::truncate(path.c_str(), 0x80000000LL), 0);
    for (const bool encrypt : {true, false}) {
        const DropRequest request = Request(encrypt ? path : folder / "huge-加密-.bin", "", true);
        if (!encrypt) {
            ASSERT_EQ(::rename(path.c_str(), request.dropText.c_str()), 0);
        }
        const DropOutcome outcome =
            encrypt ? EncryptDroppedDocument(request) : DecryptDroppedDocument(request);
        EXPECT_EQ(outcome.failure, FailureReason::TooLarge);
        EXPECT_EQ(outcome.statuses.size(), 1u);
        EXPECT_FALSE(outcome.originalDeleted);
        EXPECT_EQ(folder.Entries().size(), 1u);
    }
}

TEST(DropFlowTest, DocumentWithoutReadRightsFails) {
    const TempFolder folder;
    WriteTestFile(folder / "private.txt", "x");
    ASSERT_EQ(::chmod((folder / "private.txt").c_str(), 0), 0);
    const auto failure = RunAsOrdinaryUser([&] {
        return static_cast<int>(
            EncryptDroppedDocument(Request(folder / "private.txt", kDefaultPassword, true))
                .failure);
    });
    if (!failure) {
        GTEST_SKIP() << "cannot run a child as an ordinary user here";
    }
    EXPECT_EQ(static_cast<FailureReason>(*failure), FailureReason::CannotRead);
    EXPECT_EQ(folder.Entries(), Entries{"private.txt"});
}

TEST(DropFlowTest, ReadOnlyDocumentIsCopiedButKept) {
    const TempFolder folder;
    WriteTestFile(folder / "ro.txt", "keep me");
    ASSERT_EQ(::chmod((folder / "ro.txt").c_str(), 0444), 0);
    const DropOutcome outcome =
        EncryptDroppedDocument(Request(folder / "ro.txt", kDefaultPassword, true));
    EXPECT_EQ(outcome.statuses,
              (Statuses{Texts(texts::kEncrypted), Texts(texts::kOriginalNotDeleted)}));
    EXPECT_EQ(outcome.failure, FailureReason::None);
    EXPECT_FALSE(outcome.originalDeleted);
    EXPECT_EQ(folder.Entries(), (Entries{"ro-加密-.txt", "ro.txt"}));
}

TEST(DropFlowTest, SymbolicLinkIsReadButNeitherLinkNorTargetDeleted) {
    const TempFolder folder;
    ASSERT_EQ(::mkdir((folder / "real").c_str(), 0755), 0);
    WriteTestFile(folder / "real/doc.txt", "linked content");
    ASSERT_EQ(::symlink("real/doc.txt", (folder / "link.txt").c_str()), 0);

    const DropOutcome outcome =
        EncryptDroppedDocument(Request(folder / "link.txt", kDefaultPassword, true));
    EXPECT_EQ(outcome.copyPath, folder / "link-加密-.txt");
    EXPECT_EQ(outcome.statuses,
              (Statuses{Texts(texts::kEncrypted), Texts(texts::kOriginalNotDeleted)}));
    EXPECT_FALSE(outcome.originalDeleted);
    EXPECT_TRUE(Exists(folder / "link.txt"));
    EXPECT_EQ(ReadTestFile(folder / "real/doc.txt"), "linked content");

    const DropOutcome decrypted = DecryptDroppedDocument(Request(outcome.copyPath));
    EXPECT_EQ(ReadTestFile(decrypted.copyPath), "linked content");
}

TEST(DropFlowTest, UnwritableFolderKeepsTheDocument) {
    const TempFolder folder;
    ASSERT_EQ(::mkdir((folder / "shared").c_str(), 0755), 0);
    WriteTestFile(folder / "shared/doc.txt", "readable by all");
    ASSERT_EQ(::chmod((folder / "shared/doc.txt").c_str(), 0666), 0);
    ASSERT_EQ(::chmod((folder / "shared").c_str(), 0555), 0);
    const auto failure = RunAsOrdinaryUser([&] {
        return static_cast<int>(
            EncryptDroppedDocument(Request(folder / "shared/doc.txt", kDefaultPassword, true))
                .failure);
    });
    if (!failure) {
        GTEST_SKIP() << "cannot run a child as an ordinary user here";
    }
    EXPECT_EQ(static_cast<FailureReason>(*failure), FailureReason::CannotWrite);
    EXPECT_EQ(ReadTestFile(folder / "shared/doc.txt"), "readable by all");
    EXPECT_EQ(ruvo::testing::ListEntries(folder / "shared"), Entries{"doc.txt"});
}

TEST(DropFlowTest, FailedWriteLeavesAnExistingCopyIntact) {
    const TempFolder folder;
    const std::string document(256 * 1024, 'd');
    WriteTestFile(folder / "big.bin", document);
    WriteTestFile(folder / "big-加密-.bin", "earlier copy");
    const auto failure = RunWithFileSizeLimit(64 * 1024, [&] {
        return static_cast<int>(
            EncryptDroppedDocument(Request(folder / "big.bin", kDefaultPassword, true)).failure);
    });
    ASSERT_TRUE(failure.has_value()) << "cannot limit the file size in a child";
    EXPECT_EQ(static_cast<FailureReason>(*failure), FailureReason::CannotWrite);
    EXPECT_EQ(ReadTestFile(folder / "big-加密-.bin"), "earlier copy");
    EXPECT_EQ(ReadTestFile(folder / "big.bin"), document);
    EXPECT_EQ(folder.Entries(), (Entries{"big-加密-.bin", "big.bin"}));
}

}  // namespace
}  // namespace ruvo::documents
