// The flows' cases that need POSIX: permission bits, the umask, owners, symbolic links,
// children run as another user or under a file size limit, names Windows refuses.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "flow_requests.h"
#include "ruvo/documents/document_flow.h"
#include "ruvo/testing/child_process.h"
#include "ruvo/testing/temp_folder.h"

namespace ruvo::documents {
namespace {

using ruvo::testing::Exists;
using ruvo::testing::ReadTestFile;
using ruvo::testing::RunAsOrdinaryUser;
using ruvo::testing::RunWithFileSizeLimit;
using ruvo::testing::TempFolder;
using ruvo::testing::WriteTestFile;

using Entries = std::vector<std::string>;
using platform::CopyNameHolder;
using platform::FileError;

// The copy holds the document as it was read; a document changed, moved or replaced once it was
// read holds something else or is elsewhere, and stays beside its copy, which is named and
// right, with the reason of what happened. The folder the document is in is 甲 until a case
// moves it to 乙.
TEST(DropFlowTest, DocumentChangedAfterItWasReadIsKeptWithTheReason) {
    // The plain document's 100000 bytes at the chunk size of 4096 set below make 25 chunks, since
    // 100000 / 4096 is about 24.4, so several progress reports come before the last.
    const std::string content(100000, 'd');
    struct Case {
        const char* what;
        // Called from the progress callback with the path being handled, once the last byte has
        // been read.
        void (*change)(const std::string& path);
        // The reason the outcome is expected to give for not deleting the document.
        Deletion deletion;
        // The folder under top that holds the copy afterwards.
        const char* folderAfter;
        // A decryption looks for the end of the document after its last piece, and sees it grown.
        bool decryptionSeesTheChange = false;
    };
    const Case cases[] = {
        {"rewritten in place",
         [](const std::string& path) {
             // Overwrites the first byte in place, so the size stays the same and only the content
             // and times differ.
             FILE* file = std::fopen(path.c_str(), "r+b");
             ASSERT_NE(file, nullptr);
             std::fputc('e', file);
             std::fclose(file);
         },
         Deletion::DocumentChanged, "甲"},
        {"grown",
         [](const std::string& path) {
             // Appends one byte, so the size grows by one.
             FILE* file = std::fopen(path.c_str(), "ab");
             ASSERT_NE(file, nullptr);
             std::fputc('e', file);
             std::fclose(file);
         },
         Deletion::DocumentChanged, "甲", true},
        {"touched",
         [](const std::string& path) {
             // Null times set both the access and modification times to now; the content is
             // untouched, so only the times tell against the past date set below.
             ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), nullptr, 0), 0);
         },
         Deletion::DocumentChanged, "甲"},
        {"replaced",
         [](const std::string& path) {
             // Puts a different file with the same content and size at the name, so the name now
             // leads to another file; this counts as moved, not changed.
             WriteTestFile(path + ".new", std::string(100000, 'd'));
             ASSERT_EQ(std::rename((path + ".new").c_str(), path.c_str()), 0);
         },
         Deletion::DocumentMoved, "甲"},
        {"renamed",
         [](const std::string& path) {
             // Leaves nothing at the document's name.
             ASSERT_EQ(std::rename(path.c_str(), (path + ".old").c_str()), 0);
         },
         Deletion::DocumentMoved, "甲"},
        {"its folder renamed",
         [](const std::string& path) {
             // Renames 甲 to its sibling 乙, so the document keeps its name but its folder is
             // elsewhere.
             const std::string folder = path.substr(0, path.rfind('/'));
             const std::string moved = folder.substr(0, folder.rfind('/')) + "/乙";
             ASSERT_EQ(std::rename(folder.c_str(), moved.c_str()), 0);
         },
         Deletion::FolderMoved, "乙"},
    };
    for (const bool encrypt : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.what << ", encrypt " << encrypt);
            const TempFolder top;
            ASSERT_EQ(::mkdir((top / "甲").c_str(), 0700), 0);
            const std::string plainPath = top / "甲/doc.txt";
            WriteTestFile(plainPath, content);
            // A decryption case starts from an encrypted document made by the flow itself, named
            // as below.
            if (!encrypt) {
                ASSERT_TRUE(Encrypt(MakeRequest(plainPath, kDefaultPassword, true)).ok());
            }
            const std::string name = encrypt ? "doc.txt" : "doc-加密-.txt";
            const std::string copyName = encrypt ? "doc-加密-.txt" : "doc_解密_.txt";
            const std::string path = top / "甲/" + name;
            // Dated in the past, so that a change shows in its times however coarse they are.
            const struct timespec past[2] = {{.tv_sec = 1000000000, .tv_nsec = 0},
                                             {.tv_sec = 1000000000, .tv_nsec = 0}};
            // Both times are set to one fixed second, by the same call the touched case later
            // makes with null times.
            ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), past, 0), 0);
            Request request = MakeRequest(path, kDefaultPassword, true);
            request.options.chunkSize = 4096;
            const std::int64_t size = static_cast<std::int64_t>(ReadTestFile(path).size());
            // The last report comes once the whole document has been read.
            request.options.progress = [&](std::int64_t done, std::int64_t) {
                // Only the final report has done equal to size, so each change lands after
                // reading, and the outcome must still catch it.
                if (done == size) {
                    c.change(path);
                }
            };
            const DocumentOutcome outcome = encrypt ? Encrypt(request) : Decrypt(request);
            // Even where a copy is written, the outcome is not ok and the document is kept.
            EXPECT_FALSE(outcome.ok());
            EXPECT_FALSE(outcome.originalDeleted());
            if (!encrypt && c.decryptionSeesTheChange) {
                EXPECT_EQ(outcome.failure.fault, Fault::ChangedWhileRead);
                // That case fails outright, so the copy checks below do not apply to it.
                continue;
            }
            EXPECT_EQ(outcome.end, FlowEnd::CopyWritten);
            EXPECT_EQ(outcome.deletion, c.deletion);
            const std::string folderAfter = top / c.folderAfter;
            // top holds only the folder, under its name after the change.
            EXPECT_EQ(top.Entries(), Entries{c.folderAfter});
            const std::string copy = folderAfter + "/" + copyName;
            ASSERT_TRUE(Exists(copy));
            // Only the decrypted copy has a content known here to compare.
            if (!encrypt) {
                EXPECT_EQ(ReadTestFile(copy), content);
            }
        }
    }
}

TEST(DropFlowTest, DocumentTooLargeForTheFormatIsTurnedAway) {
    const TempFolder folder;
    const std::string path = folder / "huge.bin";
    WriteTestFile(path, "");
    // Sparse, so the test costs no disk space; the flow must not try to read it all.
    ASSERT_EQ(::truncate(path.c_str(), 0x80000000LL), 0);
    for (const bool encrypt : {true, false}) {
        // Decryption gets the same file under an encrypted-looking name, so it is turned away for
        // its size and not for its name.
        const Request request = MakeRequest(encrypt ? path : folder / "huge-加密-.bin", "", true);
        if (!encrypt) {
            ASSERT_EQ(::rename(path.c_str(), request.path.c_str()), 0);
        }
        const DocumentOutcome outcome = encrypt ? Encrypt(request) : Decrypt(request);
        EXPECT_EQ(outcome.end, FlowEnd::Failed);
        EXPECT_EQ(outcome.failure.fault, Fault::TooLarge);
        EXPECT_FALSE(outcome.originalDeleted());
        // Nothing is left beside the document, not even a partial copy.
        EXPECT_EQ(folder.Entries().size(), 1u);
    }
}

TEST(DropFlowTest, DocumentWithoutReadRightsFails) {
    const TempFolder folder;
    WriteTestFile(folder / "private.txt", "x");
    // Mode 0 takes away every right; root could still read the file, hence the child run as an
    // ordinary user.
    ASSERT_EQ(::chmod((folder / "private.txt").c_str(), 0), 0);
    const auto failure = RunAsOrdinaryUser([&] {
        return static_cast<int>(
            Encrypt(MakeRequest(folder / "private.txt", kDefaultPassword, true)).failure.fault);
    });
    // An empty result means no such child could be run.
    if (!failure) {
        GTEST_SKIP() << "cannot run a child as an ordinary user here";
    }
    EXPECT_EQ(static_cast<Fault>(*failure), Fault::ReadFailed);
    // No copy is made.
    EXPECT_EQ(folder.Entries(), Entries{"private.txt"});
}

TEST(DropFlowTest, ReadOnlyDocumentIsCopiedButKept) {
    const TempFolder folder;
    WriteTestFile(folder / "ro.txt", "keep me");
    // With read bits only, reading works and the copy is written, but deleting the document
    // reports NoAccess.
    ASSERT_EQ(::chmod((folder / "ro.txt").c_str(), 0444), 0);
    const DocumentOutcome outcome = Encrypt(MakeRequest(folder / "ro.txt", kDefaultPassword, true));
    EXPECT_EQ(outcome.end, FlowEnd::CopyWritten);
    EXPECT_EQ(outcome.deletion, Deletion::DeleteFailed);
    EXPECT_EQ(outcome.deleteError, FileError::NoAccess);
    EXPECT_FALSE(outcome.originalDeleted());
    EXPECT_EQ(folder.Entries(), (Entries{"ro-加密-.txt", "ro.txt"}));
}

TEST(DropFlowTest, SymbolicLinkIsReadButNeitherLinkNorTargetDeleted) {
    const TempFolder folder;
    ASSERT_EQ(::mkdir((folder / "real").c_str(), 0755), 0);
    WriteTestFile(folder / "real/doc.txt", "linked content");
    // The relative target resolves from the link's own folder.
    ASSERT_EQ(::symlink("real/doc.txt", (folder / "link.txt").c_str()), 0);

    const DocumentOutcome outcome =
        Encrypt(MakeRequest(folder / "link.txt", kDefaultPassword, true));
    // The copy is named after the link, not after its target.
    EXPECT_EQ(outcome.copyPath, folder / "link-加密-.txt");
    EXPECT_EQ(outcome.deletion, Deletion::DeleteFailed);
    // A link is not a regular file, so neither it nor its target is deleted.
    EXPECT_EQ(outcome.deleteError, FileError::NotRegular);
    EXPECT_FALSE(outcome.originalDeleted());
    EXPECT_TRUE(Exists(folder / "link.txt"));
    EXPECT_EQ(ReadTestFile(folder / "real/doc.txt"), "linked content");

    // The copy decrypts back to the target's content.
    const DocumentOutcome decrypted = Decrypt(MakeRequest(outcome.copyPath));
    EXPECT_EQ(ReadTestFile(decrypted.copyPath), "linked content");
}

// A document with another name keeps its content under that name whatever becomes of this one:
// its copy is written, and the document is not deleted, with the reason.
TEST(DropFlowTest, DocumentWithAnotherNameIsNotDeleted) {
    const TempFolder folder;
    WriteTestFile(folder / "doc.txt", "two names");
    // A second hard link gives the document another name.
    ASSERT_EQ(::link((folder / "doc.txt").c_str(), (folder / "twin.txt").c_str()), 0);

    const DocumentOutcome outcome =
        Encrypt(MakeRequest(folder / "doc.txt", kDefaultPassword, true));
    EXPECT_EQ(outcome.end, FlowEnd::CopyWritten);
    EXPECT_EQ(outcome.deletion, Deletion::DeleteFailed);
    // OtherNames is the reason reported when the file has another name.
    EXPECT_EQ(outcome.deleteError, FileError::OtherNames);
    EXPECT_EQ(ReadTestFile(folder / "doc.txt"), "two names");
    EXPECT_EQ(ReadTestFile(folder / "twin.txt"), "two names");
    EXPECT_EQ(ReadTestFile(Decrypt(MakeRequest(outcome.copyPath)).copyPath), "two names");
}

TEST(DropFlowTest, UnwritableFolderKeepsTheDocument) {
    const TempFolder folder;
    ASSERT_EQ(::mkdir((folder / "shared").c_str(), 0755), 0);
    WriteTestFile(folder / "shared/doc.txt", "readable by all");
    ASSERT_EQ(::chmod((folder / "shared/doc.txt").c_str(), 0666), 0);
    // The folder loses its write bits while the document stays readable and writable by all, so
    // only creating the copy can fail.
    ASSERT_EQ(::chmod((folder / "shared").c_str(), 0555), 0);
    const auto failure = RunAsOrdinaryUser([&] {
        return static_cast<int>(
            Encrypt(MakeRequest(folder / "shared/doc.txt", kDefaultPassword, true)).failure.fault);
    });
    if (!failure) {
        GTEST_SKIP() << "cannot run a child as an ordinary user here";
    }
    EXPECT_EQ(static_cast<Fault>(*failure), Fault::WriteFailed);
    EXPECT_EQ(ReadTestFile(folder / "shared/doc.txt"), "readable by all");
    // No copy and no partial file are left in the folder.
    EXPECT_EQ(ruvo::testing::ListEntries(folder / "shared"), Entries{"doc.txt"});
}

TEST(DropFlowTest, FailedWriteLeavesAnExistingCopyIntact) {
    const TempFolder folder;
    // 256 KiB against the child's 64 KiB file size limit, so writing the copy fails partway.
    const std::string document(256 * 1024, 'd');
    WriteTestFile(folder / "big.bin", document);
    WriteTestFile(folder / "big-加密-.bin", "earlier copy");
    Request request = MakeRequest(folder / "big.bin", kDefaultPassword, true);
    // Replacing is allowed, so a successful write would take the earlier copy's place.
    request.options.replaceExisting = true;
    const auto failure = RunWithFileSizeLimit(
        64 * 1024, [&] { return static_cast<int>(Encrypt(request).failure.fault); });
    // Here the test fails rather than skips if no limit can be set.
    ASSERT_TRUE(failure.has_value()) << "cannot limit the file size in a child";
    EXPECT_EQ(static_cast<Fault>(*failure), Fault::WriteFailed);
    // The earlier copy's bytes are unchanged, so the failed write did not go to that name.
    EXPECT_EQ(ReadTestFile(folder / "big-加密-.bin"), "earlier copy");
    EXPECT_EQ(ReadTestFile(folder / "big.bin"), document);
    EXPECT_EQ(folder.Entries(), (Entries{"big-加密-.bin", "big.bin"}));
}

// lstat reports a link itself, not its target; the mask keeps the permission bits with setuid,
// setgid and sticky, and drops the file type.
mode_t ModeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0);
    return info.st_mode & 07777;
}

// Whatever has the copy's name is left alone unless it is the user's own writable file and
// the user said to replace it; the check comes before the document is read.
TEST(DropFlowTest, ExistingCopyIsReplacedOnlyWithTheUsersWord) {
    // May be null; only the another-user case needs it.
    const passwd* nobody = ::getpwnam("nobody");
    // What the test puts at the copy's name before encrypting.
    enum class Holder { Own, Edited, ReadOnly, OtherUsers, Folder, Link };
    struct Case {
        const char* what;
        Holder made;
        CopyNameHolder holder;  // as the flow reports it
        // Whether EncryptedCopyToReplace proposes the path, and whether replacing goes ahead when
        // asked.
        bool replaceable;
    };
    const Case cases[] = {
        {"own file", Holder::Own, CopyNameHolder::OwnFile, true},
        {"edited copy", Holder::Edited, CopyNameHolder::OwnFile, true},
        {"read-only file", Holder::ReadOnly, CopyNameHolder::ReadOnlyFile, false},
        {"another user's file", Holder::OtherUsers, CopyNameHolder::OtherUsersFile, false},
        {"folder", Holder::Folder, CopyNameHolder::Folder, false},
        {"link", Holder::Link, CopyNameHolder::OtherEntry, false},
    };
    for (const Case& c : cases) {
        for (const bool replace : {false, true}) {
            SCOPED_TRACE(::testing::Message() << c.what << ", replace " << replace);
            if (c.made == Holder::OtherUsers && (::geteuid() != 0 || nobody == nullptr)) {
                continue;  // only root can give a file to another user
            }
            const TempFolder folder;
            WriteTestFile(folder / "k.txt", "v2");
            const std::string copy = folder / "k-加密-.txt";
            if (c.made == Holder::Folder) {
                ASSERT_EQ(::mkdir(copy.c_str(), 0755), 0);
            } else if (c.made == Holder::Link) {
                ASSERT_EQ(::symlink("k.txt", copy.c_str()), 0);
            } else {
                WriteTestFile(copy, "v1's only copy");
            }
            if (c.made == Holder::Edited) {
                // 0640 differs from the mode the file was written with, yet it still leaves the
                // file the user's own writable one.
                ASSERT_EQ(::chmod(copy.c_str(), 0640), 0);
            } else if (c.made == Holder::ReadOnly) {
                // Without write bits it is reported as a read-only file.
                ASSERT_EQ(::chmod(copy.c_str(), 0444), 0);
            } else if (c.made == Holder::OtherUsers) {
                ASSERT_EQ(::chown(copy.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
            }
            // Asked before any encryption, EncryptedCopyToReplace names the copy only where its
            // holder may be replaced.
            EXPECT_EQ(EncryptedCopyToReplace(folder / "k.txt"),
                      c.replaceable ? std::optional<std::string>(copy) : std::nullopt);

            Request request = MakeRequest(folder / "k.txt", kDefaultPassword, true);
            request.options.replaceExisting = replace;
            const DocumentOutcome outcome = Encrypt(request);
            // Where replacing went ahead, the document was deleted, which this expects to read as
            // empty.
            EXPECT_EQ(ReadTestFile(folder / "k.txt"), replace && c.replaceable ? "" : "v2");
            if (replace && c.replaceable) {
                EXPECT_TRUE(outcome.ok());
                EXPECT_TRUE(outcome.originalDeleted());
                EXPECT_EQ(folder.Entries(), Entries{"k-加密-.txt"});
                continue;
            }
            EXPECT_EQ(outcome.end, FlowEnd::Failed);
            EXPECT_EQ(outcome.failure.fault, Fault::CopyNameHeld);
            EXPECT_EQ(outcome.failure.holder, c.holder);
            EXPECT_FALSE(outcome.originalDeleted());
            EXPECT_EQ(folder.Entries(), (Entries{"k-加密-.txt", "k.txt"}));
            // A folder cannot be read as text and the link would read k.txt, so only file holders
            // are checked.
            if (c.made != Holder::Folder && c.made != Holder::Link) {
                EXPECT_EQ(ReadTestFile(copy), "v1's only copy");
            }
        }
    }
}

// The copy is never more open than its document: the document's bits under the umask.
TEST(DropFlowTest, CopyTakesTheDocumentsModeUnderTheUmask) {
    // The document's mode, the umask in force, and the mode both copies must get.
    struct Case {
        mode_t document;
        mode_t umask;
        mode_t copy;
    };
    // The copy's mode is the document's permission bits with the umask's bits cleared: 0644 under
    // 077 gives 0600, 0666 under 022 gives 0644, and 04755 loses its setuid bit to give 0755.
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
                // An older copy opened to 0666, so a replacing copy must not keep its mode.
                WriteTestFile(folder / "doc-加密-.txt", "older");
                ASSERT_EQ(::chmod((folder / "doc-加密-.txt").c_str(), 0666), 0);
            }
            ASSERT_EQ(::chmod((folder / "doc.txt").c_str(), c.document), 0);
            // The umask is process-wide, so it is set for both flows and restored before the
            // checks.
            const mode_t before = ::umask(c.umask);
            Request request = MakeRequest(folder / "doc.txt");
            request.options.replaceExisting = replace;
            const DocumentOutcome encrypted = Encrypt(request);
            const DocumentOutcome decrypted = Decrypt(MakeRequest(encrypted.copyPath));
            ::umask(before);
            EXPECT_EQ(ModeOf(encrypted.copyPath), c.copy);
            // Decrypting a copy that already has the expected mode gives that same mode again.
            EXPECT_EQ(ModeOf(decrypted.copyPath), c.copy);
        }
    }
}

TEST(DropFlowTest, RootsCopyOfAUsersDocumentBelongsToThatUser) {
    const passwd* nobody = ::getpwnam("nobody");
    // Giving a file to another user needs root.
    if (::geteuid() != 0 || nobody == nullptr) {
        GTEST_SKIP() << "needs root and a user nobody";
    }
    const TempFolder folder;
    WriteTestFile(folder / "doc.txt", "theirs");
    ASSERT_EQ(::chown((folder / "doc.txt").c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    ASSERT_EQ(::chmod((folder / "doc.txt").c_str(), 0600), 0);
    // Their earlier copy counts as root's own to replace, as root works for them here.
    WriteTestFile(folder / "doc-加密-.txt", "older");
    ASSERT_EQ(::chown((folder / "doc-加密-.txt").c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    Request request = MakeRequest(folder / "doc.txt");
    request.options.replaceExisting = true;
    // Root replaces the user's older copy with a new one.
    const DocumentOutcome outcome = Encrypt(request);
    ASSERT_EQ(outcome.end, FlowEnd::CopyWritten);
    struct stat info {};
    ASSERT_EQ(::stat(outcome.copyPath.c_str(), &info), 0);
    // The new copy takes the document's owner, group and 0600 mode, not root's.
    EXPECT_EQ(info.st_uid, nobody->pw_uid);
    EXPECT_EQ(info.st_gid, nobody->pw_gid);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

// A name that holds CR LF is a name with control characters like any other.
TEST(DropFlowTest, SingleNameHoldingCrLfIsNotSeveralDocuments) {
    const TempFolder folder;
    // CR LF inside one real file name, unlike the CRLF-separated text the copy plan splits into
    // several paths.
    const std::string odd = folder / "a\r\nb.txt";
    WriteTestFile(odd, "odd");
    WriteTestFile(folder / "tab\tname.txt", "odd too");
    const DocumentOutcome crLf = Encrypt(MakeRequest(odd));
    const DocumentOutcome tab = Encrypt(MakeRequest(folder / "tab\tname.txt"));
    EXPECT_EQ(crLf.end, FlowEnd::Failed);
    // The CR LF name fails with the same fault and error as the tab name, and neither gets a copy.
    EXPECT_EQ(crLf.failure.fault, tab.failure.fault);
    EXPECT_EQ(crLf.failure.error, tab.failure.error);
    EXPECT_EQ(folder.Entries(), (Entries{"a\r\nb.txt", "tab\tname.txt"}));
}

}  // namespace
}  // namespace ruvo::documents
