/*
 * Tests the drop flow, EncryptDroppedDocument and DecryptDroppedDocument, which take a DropRequest
 * holding the dropped text. Each returns a DropOutcome with the name and extension boxes, the
 * status texts to show, a refusal or a FailureReason with a detail text, the copy path, and
 * whether the original was deleted. Each test works in its own TempFolder and checks the outcome
 * and the folder listing together. POSIX calls set up modes, owners, links, sparse files and
 * umasks. RunAsOrdinaryUser and RunWithFileSizeLimit run a flow in a child and pass its failure
 * back as an optional int, which is empty when the child cannot be run.
 */
#include "ruvo/documents/drop_flow.h"

#include <gtest/gtest.h>
#include <pwd.h>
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

// Used wherever a test gives no password of its own.
constexpr const char* kDefaultPassword = "QWERTYUIOPASDFGHJKLZXCVBNM5927384610#";

// dropText takes the path as raw dropped text. Tests also pass several paths in it, each ended by
// CR LF, as a multi-file drop.
DropRequest Request(const std::string& path, const std::string& password = kDefaultPassword,
                    bool deleteOriginal = false) {
    DropRequest request;
    request.dropText = path;
    request.password = password;
    request.deleteOriginal = deleteOriginal;
    return request;
}

// Turns a string_view text constant into a std::string, so Statuses vectors compare element by
// element.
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
    // Each case gets its own folder, so the final listing shows just the document, its encrypted
    // copy and its decrypted copy.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.password);
        const TempFolder folder;
        WriteTestFile(folder / "报表.xlsx", c.content);

        const DropOutcome encrypted =
            EncryptDroppedDocument(Request(folder / "报表.xlsx", c.password));
        EXPECT_EQ(encrypted.nameBox, "报表");
        EXPECT_EQ(encrypted.extensionBox, ".xlsx");
        EXPECT_FALSE(encrypted.refusal.has_value());
        // With no deletion asked, the statuses hold only the success text, with no word about the
        // original.
        EXPECT_EQ(encrypted.statuses, Statuses{Texts(texts::kEncrypted)});
        EXPECT_EQ(encrypted.failure, FailureReason::None);
        EXPECT_EQ(encrypted.copyPath, folder / "报表-加密-.xlsx");
        EXPECT_NE(ReadTestFile(encrypted.copyPath), c.content);

        const DropOutcome decrypted =
            DecryptDroppedDocument(Request(encrypted.copyPath, c.password));
        // nameBox shows the dropped file's base name, with the marker still in it.
        EXPECT_EQ(decrypted.nameBox, "报表-加密-");
        EXPECT_EQ(decrypted.statuses, Statuses{Texts(texts::kDecrypted)});
        // The marker is replaced, not kept: "报表-加密-.xlsx" gives "报表_解密_.xlsx".
        EXPECT_EQ(decrypted.copyPath, folder / "报表_解密_.xlsx");
        EXPECT_EQ(ReadTestFile(decrypted.copyPath), c.content);
        EXPECT_EQ(folder.Entries(), (Entries{"报表-加密-.xlsx", "报表.xlsx", "报表_解密_.xlsx"}));
    }
}

// A copy renamed so the password follows the marker still decrypts, and everything from the marker
// on is dropped from the new name.
TEST(DropFlowTest, CopyNamedWithThePasswordStillDecrypts) {
    const TempFolder folder;
    WriteTestFile(folder / "notes", "plain");
    const DropOutcome encrypted = EncryptDroppedDocument(Request(folder / "notes"));
    ASSERT_EQ(encrypted.copyPath, folder / "notes-加密-");
    const std::string oldName = folder / (std::string("notes-加密-") + kDefaultPassword);
    // ::rename returns 0 on success.
    ASSERT_EQ(::rename(encrypted.copyPath.c_str(), oldName.c_str()), 0);

    const DropOutcome decrypted = DecryptDroppedDocument(Request(oldName));
    EXPECT_EQ(decrypted.copyPath, folder / "notes_解密_");
    EXPECT_EQ(ReadTestFile(folder / "notes_解密_"), "plain");
}

// A refusal shows no status at all. Its message travels in refusal->text, and the folder is left
// exactly as it was, though deletion was asked.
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
    // The boxes are still filled in for a refused drop.
    EXPECT_EQ(outcomes[1].nameBox, "plain");
    EXPECT_EQ(outcomes[1].extensionBox, ".txt");
    EXPECT_EQ(folder.Entries(), before);
}

// A wrong password shows the decrypt-failed status with a nonempty detail. The earlier copy under
// the target name survives, though replaceExisting is set.
TEST(DropFlowTest, WrongPasswordWritesAndDeletesNothing) {
    const TempFolder folder;
    WriteTestFile(folder / "doc.txt", "secret text");
    ASSERT_FALSE(EncryptDroppedDocument(Request(folder / "doc.txt", "right")).copyPath.empty());
    WriteTestFile(folder / "doc_解密_.txt", "earlier copy");

    DropRequest request = Request(folder / "doc-加密-.txt", "wrong", true);
    request.replaceExisting = true;
    const DropOutcome outcome = DecryptDroppedDocument(request);
    EXPECT_EQ(outcome.statuses, Statuses{Texts(texts::kDecryptFailed)});
    EXPECT_EQ(outcome.failure, FailureReason::WrongPassword);
    EXPECT_FALSE(outcome.failureDetail.empty());
    EXPECT_TRUE(outcome.copyPath.empty());
    EXPECT_FALSE(outcome.originalDeleted);
    EXPECT_EQ(ReadTestFile(folder / "doc_解密_.txt"), "earlier copy");
    EXPECT_EQ(folder.Entries(), (Entries{"doc-加密-.txt", "doc.txt", "doc_解密_.txt"}));
}

// An empty document gives empty copies. The deletion status differs by direction: kOriginalDeleted
// after encrypting, and kEncryptedOriginalDeleted after decrypting, whose original is the
// encrypted copy.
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

// Deletion comes only after the copy is written and checked. Deleting in both directions leaves
// only the decrypted copy, whose bytes match the document's.
TEST(DropFlowTest, DeletesOnlyAfterTheCopyIsRight) {
    const TempFolder folder;
    WriteTestFile(folder / "doc.bin", "payload");
    std::vector<std::int64_t> totals;
    DropRequest request = Request(folder / "doc.bin", kDefaultPassword, true);
    // Collects each reported total. The last one shows how many bytes the two passes went through
    // together.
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

// A missing file, a folder and a drop of two paths all fail as CannotRead with one encrypt-failed
// status and a detail text.
TEST(DropFlowTest, UnreadableDropsFailWithoutWritingOrDeleting) {
    const TempFolder folder;
    ASSERT_EQ(::mkdir((folder / "folder").c_str(), 0755), 0);
    WriteTestFile(folder / "a.txt", "a");
    WriteTestFile(folder / "b.txt", "b");
    // '/' binds tighter than '+', so this is (folder / "a.txt\r\n") + (folder / "b.txt\r\n"): two
    // paths, each ended by CR LF.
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

// A sparse file of 0x80000000 bytes, which is 2^31, is turned away as TooLarge in both directions,
// with one status and nothing deleted.
TEST(DropFlowTest, DocumentTooLargeForTheFormatIsTurnedAway) {
    const TempFolder folder;
    const std::string path = folder / "huge.bin";
    WriteTestFile(path, "");
    // Sparse, so the test costs no disk space; the flow must not try to read it all.
    ASSERT_EQ(::truncate(path.c_str(), 0x80000000LL), 0);
    for (const bool encrypt : {true, false}) {
        // An empty password is enough, since the size is checked before any key is needed.
        const DropRequest request = Request(encrypt ? path : folder / "huge-加密-.bin", "", true);
        if (!encrypt) {
            // Renaming gives the same sparse file the marker name, so the decrypt pass sees the
            // huge input and only one file ever exists.
            ASSERT_EQ(::rename(path.c_str(), request.dropText.c_str()), 0);
        }
        const DropOutcome outcome =
            encrypt ? EncryptDroppedDocument(request) : DecryptDroppedDocument(request);
        EXPECT_EQ(outcome.failure, FailureReason::TooLarge);
        EXPECT_EQ(outcome.statuses.size(), 1u);
        EXPECT_FALSE(outcome.originalDeleted);
        // One entry means no copy or temporary file was written.
        EXPECT_EQ(folder.Entries().size(), 1u);
    }
}

// Root reads a mode-0 file anyway, so the flow runs in a child as an ordinary user to meet the
// missing read right.
TEST(DropFlowTest, DocumentWithoutReadRightsFails) {
    const TempFolder folder;
    WriteTestFile(folder / "private.txt", "x");
    ASSERT_EQ(::chmod((folder / "private.txt").c_str(), 0), 0);
    const auto failure = RunAsOrdinaryUser([&] {
        return static_cast<int>(
            EncryptDroppedDocument(Request(folder / "private.txt", kDefaultPassword, true))
                .failure);
    });
    // An empty result means no child could be run, so the test is skipped rather than failed.
    if (!failure) {
        GTEST_SKIP() << "cannot run a child as an ordinary user here";
    }
    // The FailureReason crosses the child boundary as an int and is turned back here.
    EXPECT_EQ(static_cast<FailureReason>(*failure), FailureReason::CannotRead);
    EXPECT_EQ(folder.Entries(), Entries{"private.txt"});
}

// A 0444 document is encrypted, but it is kept although deletion was asked. The statuses pair
// success with kOriginalNotDeleted, and failure stays None.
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

// A symbolic link is read through to its target, and the copy is named after the link. Neither the
// link nor the target is deleted.
TEST(DropFlowTest, SymbolicLinkIsReadButNeitherLinkNorTargetDeleted) {
    const TempFolder folder;
    ASSERT_EQ(::mkdir((folder / "real").c_str(), 0755), 0);
    WriteTestFile(folder / "real/doc.txt", "linked content");
    // The relative target resolves from the link's own folder, to folder/real/doc.txt.
    ASSERT_EQ(::symlink("real/doc.txt", (folder / "link.txt").c_str()), 0);

    const DropOutcome outcome =
        EncryptDroppedDocument(Request(folder / "link.txt", kDefaultPassword, true));
    EXPECT_EQ(outcome.copyPath, folder / "link-加密-.txt");
    EXPECT_EQ(outcome.statuses,
              (Statuses{Texts(texts::kEncrypted), Texts(texts::kOriginalNotDeleted)}));
    EXPECT_FALSE(outcome.originalDeleted);
    EXPECT_TRUE(Exists(folder / "link.txt"));
    EXPECT_EQ(ReadTestFile(folder / "real/doc.txt"), "linked content");

    // Decrypting the copy gives back the target's content.
    const DropOutcome decrypted = DecryptDroppedDocument(Request(outcome.copyPath));
    EXPECT_EQ(ReadTestFile(decrypted.copyPath), "linked content");
}

// The document is world-writable, but its folder is 0555, so an ordinary user cannot create the
// copy beside it. The result is CannotWrite, and the folder still holds only the document.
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

// With the child's file size capped at 64 KiB (65536 bytes), the 256 KiB (262144-byte) copy cannot
// be written. The earlier copy and the document both stay intact, and no temporary file remains.
TEST(DropFlowTest, FailedWriteLeavesAnExistingCopyIntact) {
    const TempFolder folder;
    const std::string document(256 * 1024, 'd');
    WriteTestFile(folder / "big.bin", document);
    WriteTestFile(folder / "big-加密-.bin", "earlier copy");
    DropRequest request = Request(folder / "big.bin", kDefaultPassword, true);
    request.replaceExisting = true;
    const auto failure = RunWithFileSizeLimit(
        64 * 1024, [&] { return static_cast<int>(EncryptDroppedDocument(request).failure); });
    // A limit that cannot be set counts as a failure here, not a skip.
    ASSERT_TRUE(failure.has_value()) << "cannot limit the file size in a child";
    EXPECT_EQ(static_cast<FailureReason>(*failure), FailureReason::CannotWrite);
    EXPECT_EQ(ReadTestFile(folder / "big-加密-.bin"), "earlier copy");
    EXPECT_EQ(ReadTestFile(folder / "big.bin"), document);
    EXPECT_EQ(folder.Entries(), (Entries{"big-加密-.bin", "big.bin"}));
}

// lstat reports a link's own mode rather than its target's. The 07777 mask keeps the permission
// bits plus setuid, setgid and sticky, and drops the file-type bits.
mode_t ModeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0);
    return info.st_mode & 07777;
}

// Whatever has the copy's name is left alone unless it is the user's own writable file and
// the user said to replace it; the check comes before the document is read.
TEST(DropFlowTest, ExistingCopyIsReplacedOnlyWithTheUsersWord) {
    // May be null when the system has no such user; the other-user case is then skipped.
    const passwd* nobody = ::getpwnam("nobody");
    // The kinds of thing that can already hold the copy's name.
    enum class Holder { Own, Edited, ReadOnly, OtherUsers, Folder, Link };
    struct Case {
        const char* what;
        Holder holder;
        const char* detail;  // when the name stays taken
        // Whether EncryptedCopyToReplace names this holder, and so whether replaceExisting may
        // overwrite it.
        bool replaceable;
    };
    // Edited differs from Own only in mode 0640, set after writing, so a changed mode alone does
    // not block replacement. Each holder is tried both with and without replacement.
    const Case cases[] = {
        {"own file", Holder::Own, "已有同名副本，未替换", true},
        {"edited copy", Holder::Edited, "已有同名副本，未替换", true},
        {"read-only file", Holder::ReadOnly, "已有同名只读文件，不能替换", false},
        {"another user's file", Holder::OtherUsers, "已有他人的同名文件，不能替换", false},
        {"folder", Holder::Folder, "已有同名文件夹", false},
        {"link", Holder::Link, "已有同名的链接或特殊文件，不能替换", false},
    };
    for (const Case& c : cases) {
        for (const bool replace : {false, true}) {
            SCOPED_TRACE(::testing::Message() << c.what << ", replace " << replace);
            if (c.holder == Holder::OtherUsers && (::geteuid() != 0 || nobody == nullptr)) {
                continue;  // only root can give a file to another user
            }
            const TempFolder folder;
            WriteTestFile(folder / "k.txt", "v2");
            const std::string copy = folder / "k-加密-.txt";
            if (c.holder == Holder::Folder) {
                ASSERT_EQ(::mkdir(copy.c_str(), 0755), 0);
            } else if (c.holder == Holder::Link) {
                // The link points at the document itself, by a relative name.
                ASSERT_EQ(::symlink("k.txt", copy.c_str()), 0);
            } else {
                WriteTestFile(copy, "v1's only copy");
            }
            if (c.holder == Holder::Edited) {
                ASSERT_EQ(::chmod(copy.c_str(), 0640), 0);
            } else if (c.holder == Holder::ReadOnly) {
                ASSERT_EQ(::chmod(copy.c_str(), 0444), 0);
            } else if (c.holder == Holder::OtherUsers) {
                ASSERT_EQ(::chown(copy.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
            }
            // The query and the flow must agree on what counts as replaceable.
            EXPECT_EQ(EncryptedCopyToReplace(folder / "k.txt"),
                      c.replaceable ? std::optional<std::string>(copy) : std::nullopt);

            DropRequest request = Request(folder / "k.txt", kDefaultPassword, true);
            request.replaceExisting = replace;
            const DropOutcome outcome = EncryptDroppedDocument(request);
            // When the copy is replaced, the document is deleted, as the listing below shows, and
            // the expected read of its path is empty.
            EXPECT_EQ(ReadTestFile(folder / "k.txt"), replace && c.replaceable ? "" : "v2");
            if (replace && c.replaceable) {
                EXPECT_EQ(outcome.failure, FailureReason::None);
                EXPECT_TRUE(outcome.originalDeleted);
                EXPECT_EQ(folder.Entries(), Entries{"k-加密-.txt"});
                continue;
            }
            EXPECT_EQ(outcome.failure, FailureReason::CopyExists);
            // The detail text tells which kind of holder kept the name.
            EXPECT_EQ(outcome.failureDetail, c.detail);
            EXPECT_EQ(outcome.statuses, Statuses{Texts(texts::kEncryptFailed)});
            EXPECT_FALSE(outcome.originalDeleted);
            EXPECT_EQ(folder.Entries(), (Entries{"k-加密-.txt", "k.txt"}));
            // A folder or link under the name has no file content of its own to compare.
            if (c.holder != Holder::Folder && c.holder != Holder::Link) {
                EXPECT_EQ(ReadTestFile(copy), "v1's only copy");
            }
        }
    }
}

// A name taken while the copy is written, after the check, is not replaced either.
TEST(DropFlowTest, NameTakenDuringTheWriteIsLeftAlone) {
    const TempFolder folder;
    WriteTestFile(folder / "doc.txt", std::string(100000, 'd'));
    DropRequest request = Request(folder / "doc.txt", kDefaultPassword, true);
    request.chunkSize = 4096;
    bool taken = false;
    // The first call with bytes done creates a file under the copy's name after the flow's check
    // has passed.
    request.progress = [&](std::int64_t done, std::int64_t) {
        if (done > 0 && !taken) {
            taken = true;
            WriteTestFile(folder / "doc-加密-.txt", "newcomer");
        }
    };
    const DropOutcome outcome = EncryptDroppedDocument(request);
    EXPECT_TRUE(taken);
    EXPECT_EQ(outcome.failure, FailureReason::CopyExists);
    // The name taken mid-write gets the same detail as an own copy not replaced.
    EXPECT_EQ(outcome.failureDetail, "已有同名副本，未替换");
    EXPECT_FALSE(outcome.originalDeleted);
    EXPECT_EQ(ReadTestFile(folder / "doc-加密-.txt"), "newcomer");
    EXPECT_EQ(folder.Entries(), (Entries{"doc-加密-.txt", "doc.txt"}));
}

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
    // Two paths each ended by CR LF are a multi-file drop, so no single copy is named.
    EXPECT_EQ(EncryptedCopyToReplace(folder / "a.txt\r\n" + folder / "b.txt\r\n"), std::nullopt);
}

// The copy is never more open than its document: the document's bits under the umask.
TEST(DropFlowTest, CopyTakesTheDocumentsModeUnderTheUmask) {
    // The copy keeps the document's permission bits, narrowed by the umask. For example, 0644
    // under 077 gives 0600, 0666 under 022 gives 0644, and 04755 under 000 gives 0755, losing
    // setuid. The same holds when a 0666 copy is replaced and for the decrypted copy.
    struct Case {
        mode_t document;
        mode_t umask;
        mode_t copy;
    };
    const Case cases[] = {
        {0600, 000, 0600}, {0600, 022, 0600}, {0600, 077, 0600}, {0644, 000, 0644},
        {0644, 022, 0644}, {0644, 077, 0600}, {0666, 022, 0644}, {04755, 000, 0755},
    };
    for (const Case& c : cases) {
        for (const bool replace : {false, true}) {
            SCOPED_TRACE(::testing::Message() << std::oct << "document " << c.document << ", umask "
                                              << c.umask << ", replace " << replace);
            const TempFolder folder;
            WriteTestFile(folder / "doc.txt", "private");
            if (replace) {
                WriteTestFile(folder / "doc-加密-.txt", "older");
                // The older copy is 0666, so a replacement must lower the mode rather than keep
                // the old file's.
                ASSERT_EQ(::chmod((folder / "doc-加密-.txt").c_str(), 0666), 0);
            }
            ASSERT_EQ(::chmod((folder / "doc.txt").c_str(), c.document), 0);
            // umask is process-wide and returns the previous mask, which is restored once both
            // flows have run.
            const mode_t before = ::umask(c.umask);
            DropRequest request = Request(folder / "doc.txt");
            request.replaceExisting = replace;
            const DropOutcome encrypted = EncryptDroppedDocument(request);
            // Decryption runs under the same umask, so its copy is expected to get the same mode.
            const DropOutcome decrypted = DecryptDroppedDocument(Request(encrypted.copyPath));
            ::umask(before);
            EXPECT_EQ(ModeOf(encrypted.copyPath), c.copy);
            EXPECT_EQ(ModeOf(decrypted.copyPath), c.copy);
        }
    }
}

// When root encrypts another user's 0600 document, the copy goes to that user and group with the
// same 0600 mode.
TEST(DropFlowTest, RootsCopyOfAUsersDocumentBelongsToThatUser) {
    const passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || nobody == nullptr) {
        GTEST_SKIP() << "needs root and a user nobody";
    }
    const TempFolder folder;
    WriteTestFile(folder / "doc.txt", "theirs");
    ASSERT_EQ(::chown((folder / "doc.txt").c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    ASSERT_EQ(::chmod((folder / "doc.txt").c_str(), 0600), 0);
    // Their earlier copy counts as root's own to replace, as root works for them here.
    WriteTestFile(folder / "doc-加密-.txt", "older");
    // The earlier copy is also given to that user, so replacing it crosses no owner.
    ASSERT_EQ(::chown((folder / "doc-加密-.txt").c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    DropRequest request = Request(folder / "doc.txt");
    request.replaceExisting = true;
    const DropOutcome outcome = EncryptDroppedDocument(request);
    ASSERT_EQ(outcome.failure, FailureReason::None);
    struct stat info {};
    // stat follows links, so this reads the copy itself.
    ASSERT_EQ(::stat(outcome.copyPath.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, nobody->pw_uid);
    EXPECT_EQ(info.st_gid, nobody->pw_gid);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

// Several documents come with every path ended by CR LF; one name that merely holds CR LF
// is a name with control characters like any other.
TEST(DropFlowTest, SingleNameHoldingCrLfIsNotSeveralDocuments) {
    // One file whose name holds CR LF fails the same way as one whose name holds a tab. It is not
    // taken as several documents.
    const TempFolder folder;
    const std::string odd = folder / "a\r\nb.txt";
    WriteTestFile(odd, "odd");
    WriteTestFile(folder / "tab\tname.txt", "odd too");
    const DropOutcome crLf = EncryptDroppedDocument(Request(odd));
    const DropOutcome tab = EncryptDroppedDocument(Request(folder / "tab\tname.txt"));
    EXPECT_EQ(crLf.failure, tab.failure);
    EXPECT_EQ(crLf.failureDetail, tab.failureDetail);
    // The CR LF name does not get the several-files detail.
    EXPECT_NE(crLf.failureDetail, "一次只能拖放一个文件");

    // odd + "\r\n" twice is two entries, each ended by CR LF, which is the several-files form.
    const DropOutcome several = EncryptDroppedDocument(Request(odd + "\r\n" + odd + "\r\n"));
    EXPECT_EQ(several.failureDetail, "一次只能拖放一个文件");
    // Neither run wrote a copy; only the two odd-named files remain.
    EXPECT_EQ(folder.Entries(), (Entries{"a\r\nb.txt", "tab\tname.txt"}));
}

}  // namespace
}  // namespace ruvo::documents
