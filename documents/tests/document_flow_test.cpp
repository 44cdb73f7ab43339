/*
 * Tests the document flow's Encrypt and Decrypt on real files, each test in a fresh TempFolder,
 * checking every DocumentOutcome against what is left on disk. Encrypting appends -加密- to the base
 * name and keeps the extension after it. Decrypting strips that marker and appends _解密_ instead.
 * The request's options carry a chunk size, a progress hook and a cancel token, which let a test
 * act between pieces of the write. EncryptedCopyToReplace and DecryptedCopyToReplace report which
 * existing file a replacing flow would overwrite.
 */
#include "ruvo/documents/document_flow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "flow_requests.h"
#include "ruvo/testing/temp_folder.h"

namespace ruvo::documents {
namespace {

using ruvo::testing::Exists;
using ruvo::testing::NativePath;
using ruvo::testing::ReadTestFile;
using ruvo::testing::TempFolder;
using ruvo::testing::WriteTestFile;

using Entries = std::vector<std::string>;
using platform::CopyNameHolder;
using platform::FileError;

// Round trip over four password and content pairs: the default password, an empty password with
// NUL, 0x01 and 0xFF bytes, a password holding path separators and CR LF, and non-UTF-8 password
// bytes with 100000 bytes of content.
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
    // Each case gets its own folder, so the listing at the end holds only that case's three files.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.password);
        const TempFolder folder;
        WriteTestFile(folder / "报表.xlsx", c.content);

        // No deletion is asked here, so the outcome reports Deletion::NotAsked and the document
        // stays beside its copy.
        const DocumentOutcome encrypted = Encrypt(MakeRequest(folder / "报表.xlsx", c.password));
        EXPECT_EQ(encrypted.baseName, "报表");
        EXPECT_EQ(encrypted.extension, ".xlsx");
        EXPECT_EQ(encrypted.operation, Operation::Encryption);
        EXPECT_EQ(encrypted.end, FlowEnd::CopyWritten);
        EXPECT_EQ(encrypted.deletion, Deletion::NotAsked);
        // The copy's name is built only from the base name, the marker and the extension: "报表" +
        // "-加密-" + ".xlsx".
        EXPECT_EQ(encrypted.copyPath, folder / "报表-加密-.xlsx");
        // Only checks that the bytes differ; the container's layout is not looked at.
        EXPECT_NE(ReadTestFile(encrypted.copyPath), c.content);

        const DocumentOutcome decrypted = Decrypt(MakeRequest(encrypted.copyPath, c.password));
        // baseName reports the dropped file's own base, which still holds the marker.
        EXPECT_EQ(decrypted.baseName, "报表-加密-");
        EXPECT_EQ(decrypted.operation, Operation::Decryption);
        EXPECT_EQ(decrypted.end, FlowEnd::CopyWritten);
        // The marker is removed before _解密_ is added, so "报表-加密-.xlsx" gives "报表_解密_.xlsx", not a
        // name with both marks.
        EXPECT_EQ(decrypted.copyPath, folder / "报表_解密_.xlsx");
        EXPECT_EQ(ReadTestFile(decrypted.copyPath), c.content);
        // The expected list is in byte order: '-' sorts before '.', which sorts before '_'.
        EXPECT_EQ(folder.Entries(), (Entries{"报表-加密-.xlsx", "报表.xlsx", "报表_解密_.xlsx"}));
    }
}

// A file without an extension gets the marker at the very end. A copy renamed with the password
// after the marker still decrypts, and the decrypted name drops everything from the marker on.
TEST(DropFlowTest, CopyNamedWithThePasswordStillDecrypts) {
    const TempFolder folder;
    WriteTestFile(folder / "notes", "plain");
    const DocumentOutcome encrypted = Encrypt(MakeRequest(folder / "notes"));
    ASSERT_EQ(encrypted.copyPath, folder / "notes-加密-");
    const std::string oldName = folder / (std::string("notes-加密-") + kDefaultPassword);
    std::filesystem::rename(NativePath(encrypted.copyPath), NativePath(oldName));

    // The one-argument request decrypts the copy, so it carries the same password the copy was
    // encrypted with.
    const DocumentOutcome decrypted = Decrypt(MakeRequest(oldName));
    EXPECT_EQ(decrypted.copyPath, folder / "notes_解密_");
    EXPECT_EQ(ReadTestFile(folder / "notes_解密_"), "plain");
}

// Three refusals, each with deletion asked: encrypting a name that already ends in the marker,
// decrypting one without it, and decrypting one whose marker leads the base name instead of ending
// it.
TEST(DropFlowTest, RefusalsTouchNoFileAndNoStatus) {
    const TempFolder folder;
    WriteTestFile(folder / "a-加密-.txt", "x");
    WriteTestFile(folder / "plain.txt", "y");
    WriteTestFile(folder / "-加密-lead.txt", "z");
    // Snapshot taken before any flow runs, so the final comparison catches any file written or
    // removed.
    const Entries before = folder.Entries();

    const DocumentOutcome outcomes[] = {
        Encrypt(MakeRequest(folder / "a-加密-.txt", kDefaultPassword, true)),
        Decrypt(MakeRequest(folder / "plain.txt", kDefaultPassword, true)),
        Decrypt(MakeRequest(folder / "-加密-lead.txt", kDefaultPassword, true)),
    };
    for (const DocumentOutcome& outcome : outcomes) {
        EXPECT_EQ(outcome.end, FlowEnd::Refused);
        EXPECT_TRUE(outcome.copyPath.empty());
        EXPECT_FALSE(outcome.originalDeleted());
    }
    EXPECT_EQ(outcomes[0].refusal, NameRefusal::AlreadyEncrypted);
    EXPECT_EQ(outcomes[1].refusal, NameRefusal::NotEncrypted);
    EXPECT_EQ(outcomes[2].refusal, NameRefusal::NotEncrypted);
    // A refused drop still reports the split name, "plain" and ".txt".
    EXPECT_EQ(outcomes[1].baseName, "plain");
    EXPECT_EQ(outcomes[1].extension, ".txt");
    EXPECT_EQ(folder.Entries(), before);
}

// A wrong password fails with WrongPassword, even with deletion and replacement both asked.
TEST(DropFlowTest, WrongPasswordWritesAndDeletesNothing) {
    const TempFolder folder;
    WriteTestFile(folder / "doc.txt", "secret text");
    ASSERT_FALSE(Encrypt(MakeRequest(folder / "doc.txt", "right")).copyPath.empty());
    // Plants an earlier decrypted copy at the target name, so replaceExisting has something it
    // could overwrite.
    WriteTestFile(folder / "doc_解密_.txt", "earlier copy");

    Request request = MakeRequest(folder / "doc-加密-.txt", "wrong", true);
    request.options.replaceExisting = true;
    const DocumentOutcome outcome = Decrypt(request);
    EXPECT_EQ(outcome.end, FlowEnd::Failed);
    EXPECT_EQ(outcome.failure.fault, Fault::WrongPassword);
    EXPECT_TRUE(outcome.copyPath.empty());
    EXPECT_FALSE(outcome.originalDeleted());
    // The earlier copy keeps its content, so the flow did not replace it before the password was
    // proved wrong.
    EXPECT_EQ(ReadTestFile(folder / "doc_解密_.txt"), "earlier copy");
    EXPECT_EQ(folder.Entries(), (Entries{"doc-加密-.txt", "doc.txt", "doc_解密_.txt"}));
}

// A zero-byte document still gives a copy. Deleting at each step leaves one empty decrypted file.
TEST(DropFlowTest, EmptyDocumentGivesEmptyCopiesAndIsDeletedWhenAsked) {
    const TempFolder folder;
    WriteTestFile(folder / "empty.txt", "");
    const DocumentOutcome encrypted =
        Encrypt(MakeRequest(folder / "empty.txt", kDefaultPassword, true));
    EXPECT_EQ(encrypted.end, FlowEnd::CopyWritten);
    EXPECT_EQ(encrypted.deletion, Deletion::Deleted);
    // originalDeleted() agrees with Deletion::Deleted.
    EXPECT_TRUE(encrypted.originalDeleted());

    const DocumentOutcome decrypted =
        Decrypt(MakeRequest(folder / "empty-加密-.txt", kDefaultPassword, true));
    EXPECT_EQ(decrypted.end, FlowEnd::CopyWritten);
    EXPECT_EQ(decrypted.deletion, Deletion::Deleted);
    EXPECT_EQ(folder.Entries(), Entries{"empty_解密_.txt"});
    EXPECT_EQ(ReadTestFile(folder / "empty_解密_.txt"), "");
}

TEST(DropFlowTest, DeletesOnlyAfterTheCopyIsRight) {
    const TempFolder folder;
    WriteTestFile(folder / "doc.bin", "payload");
    std::vector<std::int64_t> totals;
    Request request = MakeRequest(folder / "doc.bin", kDefaultPassword, true);
    // Records every reported total and ignores the done count. For the 7-byte "payload" the last
    // total must equal 7.
    request.options.progress = [&](std::int64_t, std::int64_t total) { totals.push_back(total); };

    const DocumentOutcome encrypted = Encrypt(request);
    EXPECT_EQ(encrypted.end, FlowEnd::CopyWritten);
    EXPECT_EQ(encrypted.deletion, Deletion::Deleted);
    EXPECT_TRUE(encrypted.originalDeleted());
    EXPECT_FALSE(totals.empty());
    EXPECT_EQ(totals.back(), 7);  // the check goes along with the transform

    const DocumentOutcome decrypted =
        Decrypt(MakeRequest(encrypted.copyPath, kDefaultPassword, true));
    EXPECT_EQ(decrypted.end, FlowEnd::CopyWritten);
    EXPECT_EQ(decrypted.deletion, Deletion::Deleted);
    // Both the document and the encrypted copy were deleted in turn, so only the decrypted copy
    // remains.
    EXPECT_EQ(folder.Entries(), Entries{"doc_解密_.bin"});
    EXPECT_EQ(ReadTestFile(folder / "doc_解密_.bin"), "payload");
}

// A missing path and a folder both end as ReadFailed, and the FileError beneath tells NotFound
// from IsFolder. Nothing is written or deleted, though deletion was asked.
TEST(DropFlowTest, UnreadableDropsFailWithoutWritingOrDeleting) {
    const TempFolder folder;
    ASSERT_TRUE(std::filesystem::create_directory(NativePath(folder / "folder")));
    WriteTestFile(folder / "a.txt", "a");
    const Entries before = folder.Entries();

    const struct {
        std::string path;
        FileError error;
    } cases[] = {{folder / "missing.txt", FileError::NotFound},
                 {folder / "folder", FileError::IsFolder}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const DocumentOutcome outcome = Encrypt(MakeRequest(c.path, kDefaultPassword, true));
        EXPECT_EQ(outcome.end, FlowEnd::Failed);
        EXPECT_EQ(outcome.failure.fault, Fault::ReadFailed);
        // The platform-level cause travels in failure.error beside the flow's own fault.
        EXPECT_EQ(outcome.failure.error, c.error);
        EXPECT_FALSE(outcome.originalDeleted());
    }
    EXPECT_EQ(folder.Entries(), before);
}

// A name taken while the copy is written, after the check, is not replaced either.
TEST(DropFlowTest, NameTakenDuringTheWriteIsLeftAlone) {
    const TempFolder folder;
    // 100000 bytes cut into 4096-byte pieces take 25 pieces (24 full, and one of 1696 bytes), so
    // the hook can act while the copy is half written.
    WriteTestFile(folder / "doc.txt", std::string(100000, 'd'));
    Request request = MakeRequest(folder / "doc.txt", kDefaultPassword, true);
    request.options.chunkSize = 4096;
    bool taken = false;
    // On the first call with bytes done, a file is created under the copy's name, once only.
    request.options.progress = [&](std::int64_t done, std::int64_t) {
        if (done > 0 && !taken) {
            taken = true;
            WriteTestFile(folder / "doc-加密-.txt", "newcomer");
        }
    };
    const DocumentOutcome outcome = Encrypt(request);
    EXPECT_TRUE(taken);
    EXPECT_EQ(outcome.failure.fault, Fault::WriteFailed);
    // The flow does not overwrite a file that appeared after its check. The write fails with
    // Exists and the newcomer keeps its content.
    EXPECT_EQ(outcome.failure.error, FileError::Exists);
    EXPECT_FALSE(outcome.originalDeleted());
    EXPECT_EQ(ReadTestFile(folder / "doc-加密-.txt"), "newcomer");
    // No temporary file is left behind, only the newcomer and the untouched document.
    EXPECT_EQ(folder.Entries(), (Entries{"doc-加密-.txt", "doc.txt"}));
}

// A cancelled flow leaves the folder as it found it, whenever between pieces the token is
// set: no copy, no temporary or name-holding file, the document whole although it was to be
// deleted, and a file the copy was to replace as it was.
TEST(DropFlowTest, CancelledFlowLeavesTheFolderAsItWas) {
    // 100000 bytes, enough for many 4096-byte pieces.
    const std::string content(100000, 'c');
    const TempFolder source;
    WriteTestFile(source / "doc.txt", content);
    // Encrypts once in a separate folder to get a container that the decryption cases can write as
    // their input.
    const std::string encrypted = Encrypt(MakeRequest(source / "doc.txt")).copyPath;
    const std::string container = ReadTestFile(encrypted);

    // Each operation is cancelled once after the first piece and once after the last, and two of
    // the four cases have an old copy under the target name.
    const struct {
        Operation operation;
        bool atLastPiece;  // set once every piece is written, just before the copy is named
        // When set, "old copy" is planted under the target name, and replaceExisting below allows
        // it to be overwritten.
        bool copyToReplace;
    } cases[] = {
        {Operation::Encryption, false, false},
        {Operation::Encryption, true, true},
        {Operation::Decryption, false, true},
        {Operation::Decryption, true, false},
    };
    for (const auto& c : cases) {
        // The trace puts the operation's value in the tens and a 1 in the units for a cancel at
        // the last piece.
        SCOPED_TRACE(static_cast<int>(c.operation) * 10 + (c.atLastPiece ? 1 : 0));
        const TempFolder folder;
        const bool encrypting = c.operation == Operation::Encryption;
        const std::string document = folder / (encrypting ? "doc.txt" : "doc-加密-.txt");
        const std::string copy = folder / (encrypting ? "doc-加密-.txt" : "doc_解密_.txt");
        const std::string documentContent = encrypting ? content : container;
        WriteTestFile(document, documentContent);
        if (c.copyToReplace) {
            WriteTestFile(copy, "old copy");
        }
        const Entries before = folder.Entries();
        CancelToken token;
        Request request = MakeRequest(document, kDefaultPassword, true);
        request.options.replaceExisting = true;
        request.options.chunkSize = 4096;
        request.options.cancel = &token;
        request.options.progress = [&](std::int64_t done, std::int64_t total) {
            // done == total only once every byte has gone through. Otherwise the token is set at
            // the first piece with bytes done.
            if (c.atLastPiece ? done == total : done > 0) {
                token.Cancel();
            }
        };

        const DocumentOutcome outcome = encrypting ? Encrypt(request) : Decrypt(request);
        EXPECT_EQ(outcome.end, FlowEnd::Failed);
        EXPECT_EQ(outcome.failure.fault, Fault::Cancelled);
        EXPECT_FALSE(outcome.originalDeleted());
        // Same listing as before, so no temporary or name-holding file survives the cancel.
        EXPECT_EQ(folder.Entries(), before);
        EXPECT_EQ(ReadTestFile(document), documentContent);
        if (c.copyToReplace) {
            EXPECT_EQ(ReadTestFile(copy), "old copy");
        }
    }
}

// EncryptedCopyToReplace names an existing copy only when its flow would overwrite it. It gives
// nullopt both for a free name and for a document its flow refuses.
TEST(DropFlowTest, CopyToReplaceNamesOnlyAPlainFileOfTheUser) {
    const TempFolder folder;
    WriteTestFile(folder / "a.txt", "a");
    WriteTestFile(folder / "a-加密-.txt", "copy");
    WriteTestFile(folder / "a_解密_.txt", "plain copy");
    WriteTestFile(folder / "b.txt", "b");
    EXPECT_EQ(EncryptedCopyToReplace(folder / "a.txt"), folder / "a-加密-.txt");
    EXPECT_EQ(DecryptedCopyToReplace(folder / "a-加密-.txt"), folder / "a_解密_.txt");
    EXPECT_EQ(EncryptedCopyToReplace(folder / "b.txt"), std::nullopt);        // a free name
    EXPECT_EQ(EncryptedCopyToReplace(folder / "a-加密-.txt"), std::nullopt);  // refused
    EXPECT_EQ(DecryptedCopyToReplace(folder / "a.txt"), std::nullopt);        // refused
}

}  // namespace
}  // namespace ruvo::documents
