/*
 * Tests whole-file reading, writing and deleting, and finding a DocumentPlace again, against real
 * files in a fresh TempFolder per test. Where rights must bind, the call runs in a child as an
 * ordinary user, which hands back the FileError as an int. Such tests skip when no such child can
 * run, and tests needing root or a file system with ACLs skip when these are missing. Entries()
 * after each run shows that no temporary file or other stray entry is left behind.
 */
#include "ruvo/platform/file_io.h"

#include <acl/libacl.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ruvo/platform/document_place.h"
#include "ruvo/platform/file_stream.h"
#include "ruvo/platform/folder.h"
#include "ruvo/testing/child_process.h"
#include "ruvo/testing/temp_folder.h"

namespace ruvo::platform {
namespace {

using ruvo::testing::Exists;
using ruvo::testing::ReadTestFile;
using ruvo::testing::RunAsOrdinaryUser;
using ruvo::testing::RunWithFileSizeLimit;
using ruvo::testing::TempFolder;
using ruvo::testing::WriteTestFile;

using Entries = std::vector<std::string>;

// Only the permission bits are kept, with the file type masked off, so 0644 compares directly;
// EXPECT is used because gtest allows ASSERT only in functions returning void.
mode_t ModeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    return info.st_mode & 07777;
}

TEST(ReadWholeFileTest, TellsEmptyFromUnreadable) {
    const TempFolder folder;
    WriteTestFile(folder / "empty", "");
    // An embedded NUL checks that content is read as bytes, not as a C string.
    WriteTestFile(folder / "doc", std::string("a\0b", 3));
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("doc", (folder / "link").c_str()), 0);

    const ReadResult empty = ReadWholeFile(folder / "empty");
    EXPECT_TRUE(empty.ok());
    EXPECT_TRUE(empty.data.empty());
    EXPECT_EQ(ReadWholeFile(folder / "doc").data, (Bytes{'a', 0, 'b'}));
    // Reading follows a symbolic link to its target.
    EXPECT_EQ(ReadWholeFile(folder / "link").data, (Bytes{'a', 0, 'b'}));

    // The limit is inclusive: a 3-byte file reads with limit 3 and is TooLarge with limit 2.
    EXPECT_EQ(ReadWholeFile(folder / "doc", 3).data.size(), 3u);
    EXPECT_EQ(ReadWholeFile(folder / "doc", 2).error, FileError::TooLarge);
    EXPECT_EQ(ReadWholeFile(folder / "missing").error, FileError::NotFound);
    EXPECT_EQ(ReadWholeFile("").error, FileError::NotFound);
    EXPECT_EQ(ReadWholeFile(folder.path()).error, FileError::IsFolder);
    // A FIFO is refused as NotRegular rather than opened for reading.
    EXPECT_EQ(ReadWholeFile(folder / "fifo").error, FileError::NotRegular);
}

TEST(ReadWholeFileTest, ReportsMissingRights) {
    const TempFolder folder;
    WriteTestFile(folder / "secret", "x");
    // Mode 0 denies reading, but root ignores mode bits, so the read runs in a child as an
    // ordinary user; nullopt means no such child could be run.
    ASSERT_EQ(::chmod((folder / "secret").c_str(), 0), 0);
    const auto error =
        RunAsOrdinaryUser([&] { return static_cast<int>(ReadWholeFile(folder / "secret").error); });
    if (!error) {
        GTEST_SKIP() << "cannot run a child as an ordinary user here";
    }
    EXPECT_EQ(static_cast<FileError>(*error), FileError::NoAccess);
}

TEST(WriteWholeFileTest, CreatesAndReplacesLeavingNoTemporary) {
    const TempFolder folder;
    const std::string target = folder / "copy.bin";
    EXPECT_EQ(WriteWholeFile(target, AsBytes("first")), FileError::None);
    EXPECT_EQ(ReadTestFile(target), "first");
    EXPECT_EQ(WriteWholeFile(target, AsBytes("")), FileError::None);
    EXPECT_EQ(ReadTestFile(target), "");
    EXPECT_EQ(WriteWholeFile(target, AsBytes("second")), FileError::None);
    EXPECT_EQ(ReadTestFile(target), "second");
    // No temporary file from the three writes remains beside the target.
    EXPECT_EQ(folder.Entries(), Entries{"copy.bin"});
}

TEST(WriteWholeFileTest, HonoursModeAndUmask) {
    const TempFolder folder;
    // Mode 0644 under umask 022 is what the default options give; the umask is restored before the
    // checks so later tests see the previous one.
    const mode_t previous = ::umask(022);
    EXPECT_EQ(WriteWholeFile(folder / "plain", AsBytes("x")), FileError::None);
    EXPECT_EQ(WriteWholeFile(folder / "private", AsBytes("x"), {0600, false}), FileError::None);
    ::umask(077);
    // With applyUmask false, umask 077 leaves the requested 0644 whole.
    EXPECT_EQ(WriteWholeFile(folder / "exact", AsBytes("x"), {0644, false}), FileError::None);
    ::umask(previous);
    EXPECT_EQ(ModeOf(folder / "plain"), 0644u);
    EXPECT_EQ(ModeOf(folder / "private"), 0600u);
    EXPECT_EQ(ModeOf(folder / "exact"), 0644u);
}

TEST(WriteWholeFileTest, RefusesBadTargetsAndKeepsExistingFiles) {
    const TempFolder folder;
    WriteTestFile(folder / "keep", "kept");
    ASSERT_EQ(::mkdir((folder / "sub").c_str(), 0755), 0);
    struct Case {
        std::string path;
        FileError error;
    };
    // Control characters anywhere in the name, a trailing newline included, and a trailing slash
    // are InvalidName; a file used as a folder on the way, as in keep/copy, is NotFound.
    const Case cases[] = {
        {"", FileError::InvalidName},
        {folder / "a\r\nb", FileError::InvalidName},
        {folder / "tab\tname", FileError::InvalidName},
        {folder / std::string("\x1F"), FileError::InvalidName},
        {folder / "keep\n", FileError::InvalidName},
        {folder / "sub/", FileError::InvalidName},
        {folder / "sub", FileError::IsFolder},
        {folder / "missing/copy", FileError::NotFound},
        {folder / "keep/copy", FileError::NotFound},
        {folder / std::string(NAME_MAX + 1, 'n'), FileError::NameTooLong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(WriteWholeFile(c.path, AsBytes("new")), c.error);
    }
    // No failed case touched the existing file or left any entry.
    EXPECT_EQ(ReadTestFile(folder / "keep"), "kept");
    EXPECT_EQ(folder.Entries(), (Entries{"keep", "sub"}));
}

TEST(WriteWholeFileTest, LongestNameStillWrites) {
    const TempFolder folder;
    // NAME_MAX bytes is the longest name that writes; one byte more is NameTooLong in the previous
    // test.
    const std::string name(NAME_MAX, 'n');
    EXPECT_EQ(WriteWholeFile(folder / name, AsBytes("x")), FileError::None);
    EXPECT_EQ(folder.Entries(), Entries{name});
}

TEST(WriteWholeFileTest, FailedWriteLeavesExistingFileWhole) {
    const TempFolder folder;
    const std::string target = folder / "copy";
    WriteTestFile(target, "old content");
    const std::string large(256 * 1024, 'x');
    // The child's file size limit of 64 KiB stops the 256 KiB write partway; the error must be
    // TooLargeForPlace, and the old content and the single entry must survive.
    const auto error = RunWithFileSizeLimit(
        64 * 1024, [&] { return static_cast<int>(WriteWholeFile(target, AsBytes(large))); });
    ASSERT_TRUE(error.has_value()) << "cannot limit the file size in a child";
    EXPECT_EQ(static_cast<FileError>(*error), FileError::TooLargeForPlace);
    EXPECT_EQ(ReadTestFile(target), "old content");
    EXPECT_EQ(folder.Entries(), Entries{"copy"});
}

TEST(WriteWholeFileTest, UnwritableFolderFails) {
    const TempFolder folder;
    ASSERT_EQ(::mkdir((folder / "locked").c_str(), 0755), 0);
    WriteTestFile(folder / "locked/copy", "old");
    // The folder becomes read-only, so an ordinary user cannot make, rename or remove entries in
    // it; the existing copy must still hold its old text.
    ASSERT_EQ(::chmod((folder / "locked").c_str(), 0555), 0);
    const auto error = RunAsOrdinaryUser(
        [&] { return static_cast<int>(WriteWholeFile(folder / "locked/copy", AsBytes("new"))); });
    if (!error) {
        GTEST_SKIP() << "cannot run a child as an ordinary user here";
    }
    EXPECT_EQ(static_cast<FileError>(*error), FileError::NoAccess);
    EXPECT_EQ(ReadTestFile(folder / "locked/copy"), "old");
}

// A folder whose default ACL lets another user read and write everything made in it: a copy
// of a 0640 document closed to that user must stay closed to them, whichever way it is made.
TEST(WriteWholeFileTest, AFoldersDefaultAclOpensNoCopy) {
    if (!ruvo::testing::CanRunAsAnotherUser()) {
        GTEST_SKIP() << "needs root and the user nobody";
    }
    const TempFolder folder;
    // The default ACL grants nobody rwx with a full mask, so anything made in the folder inherits
    // an entry for that user by default.
    const acl_t shared = ::acl_from_text("u::rwx,g::r-x,o::---,u:nobody:rwx,m::rwx");
    ASSERT_NE(shared, nullptr);
    const int set = ::acl_set_file(folder.path().c_str(), ACL_TYPE_DEFAULT, shared);
    ::acl_free(shared);
    // A file system without ACLs rejects the default ACL, and the test can show nothing there.
    if (set != 0) {
        GTEST_SKIP() << "the temporary folder's file system keeps no ACLs";
    }
    const WriteOptions closed{.mode = 0640, .applyUmask = false};
    WriteOptions newOnly = closed;
    newOnly.replaceExisting = false;
    WriteTestFile(folder / "replaced", "old");
    const struct {
        const char* name;
        WriteOptions options;
    } cases[] = {{"new", newOnly}, {"replaced", closed}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string copy = folder / c.name;
        ASSERT_EQ(WriteWholeFile(copy, AsBytes("secret"), c.options), FileError::None);
        EXPECT_EQ(ModeOf(copy), 0640u);
        // 0 means the copy carries no ACL entries beyond its mode bits, so the inherited entry for
        // nobody is absent.
        EXPECT_EQ(::acl_extended_file(copy.c_str()), 0);
        // The child's open must fail for the copy to count as closed to another user.
        const auto opened = RunAsOrdinaryUser([&] {
            const int fd = ::open(copy.c_str(), O_RDONLY | O_CLOEXEC);
            return fd >= 0 ? 1 : 0;
        });
        ASSERT_TRUE(opened.has_value());
        EXPECT_EQ(*opened, 0) << "another user can read the copy";
    }
}

TEST(DeleteDocumentTest, DeletesOnlyWritableRegularFiles) {
    const TempFolder folder;
    WriteTestFile(folder / "doc", "x");
    WriteTestFile(folder / "readonly", "x");
    // A read-only document is refused as NoAccess, even though its folder would let it be removed.
    ASSERT_EQ(::chmod((folder / "readonly").c_str(), 0444), 0);
    ASSERT_EQ(::mkdir((folder / "sub").c_str(), 0755), 0);
    WriteTestFile(folder / "target", "x");
    ASSERT_EQ(::symlink("target", (folder / "link").c_str()), 0);

    EXPECT_EQ(DeleteDocument(folder / "doc"), FileError::None);
    EXPECT_EQ(DeleteDocument(folder / "readonly"), FileError::NoAccess);
    EXPECT_EQ(DeleteDocument(folder / "sub"), FileError::IsFolder);
    // A link is refused as NotRegular, and its target stays, as the listing checks.
    EXPECT_EQ(DeleteDocument(folder / "link"), FileError::NotRegular);
    EXPECT_EQ(DeleteDocument(folder / "missing"), FileError::NotFound);
    EXPECT_EQ(DeleteDocument(""), FileError::NotFound);
    // Only doc is gone from the listing.
    EXPECT_EQ(folder.Entries(), (Entries{"link", "readonly", "sub", "target"}));
}

TEST(DeleteDocumentTest, RightsOfOtherUsersBind) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a document to another user than the test's";
    }
    const TempFolder folder;
    WriteTestFile(folder / "theirs", "x");
    // The file belongs to root, since the test runs as root, and 0644 gives others no write; the
    // ordinary user's delete must fail and leave it in place.
    ASSERT_EQ(::chmod((folder / "theirs").c_str(), 0644), 0);
    const auto error =
        RunAsOrdinaryUser([&] { return static_cast<int>(DeleteDocument(folder / "theirs")); });
    if (!error) {
        GTEST_SKIP() << "cannot run a child as an ordinary user here";
    }
    EXPECT_EQ(static_cast<FileError>(*error), FileError::NoAccess);
    EXPECT_TRUE(Exists(folder / "theirs"));
}

// Deleting through a folder held open removes only the file that was read, and only while it has
// no other name that would keep its content.
TEST(DeleteDocumentTest, InAFolderOnlyTheFileReadWithNoOtherName) {
    const TempFolder folder;
    const Folder held = Folder::Open(folder.path());
    ASSERT_EQ(held.error(), FileError::None);
    WriteTestFile(folder / "doc", "read");
    WriteTestFile(folder / "twin", "read");
    // A hard link gives twin a second name, so removing twin would not remove its content.
    ASSERT_EQ(::link((folder / "twin").c_str(), (folder / "other name").c_str()), 0);
    const FileIdentity doc = *IdentifyFile(folder / "doc");
    const FileIdentity twin = *IdentifyFile(folder / "twin");
    WriteTestFile(folder / "replaced", "read");
    const FileIdentity replaced = *IdentifyFile(folder / "replaced");
    // The noted file now lives under the name moved, and a new file takes the old name, so that
    // name leads to another file.
    ASSERT_EQ(::rename((folder / "replaced").c_str(), (folder / "moved").c_str()), 0);
    WriteTestFile(folder / "replaced", "put in its place");

    // The identity passed in decides the outcome: a different file under the name gives Replaced,
    // and a file with more than one name gives OtherNames.
    EXPECT_EQ(DeleteDocument(held, "replaced", replaced), FileError::Replaced);
    EXPECT_EQ(DeleteDocument(held, "twin", twin), FileError::OtherNames);
    EXPECT_EQ(DeleteDocument(held, "doc", doc), FileError::None);
    // Only doc is removed; twin, its other name and both files of the replaced case remain.
    EXPECT_EQ(folder.Entries(), (Entries{"moved", "other name", "replaced", "twin"}));
    EXPECT_EQ(ReadTestFile(folder / "replaced"), "put in its place");
}

// A place a walk noted is found again only as it was noted: a folder on the way swapped for a
// link or for another folder, or the document swapped for a link or another file, fails as
// Replaced; one that is gone as NotFound. Nothing is read through what was put there.
TEST(DocumentPlaceTest, WhatIsPutInAPlaceMeanwhileIsToldApart) {
    using Change = std::function<void(const std::string&)>;
    // A failed rename ends only the lambda, so the case still goes on to its checks.
    const auto rename = [](const std::string& from, const std::string& to) {
        ASSERT_EQ(::rename(from.c_str(), to.c_str()), 0);
    };
    struct Case {
        const char* label;
        Change change;
        FileError folderError;
        FileError documentError;
    };
    // Each case gives the error expected from reopening the folder on the way and from opening the
    // document; a change only to the document leaves the folder step at None.
    const Case cases[] = {
        {"unchanged", [](const std::string&) {}, FileError::None, FileError::None},
        {"folder swapped for a link",
         [&](const std::string& at) {
             rename(at + "/sub", at + "/before");
             ASSERT_EQ(::symlink("other", (at + "/sub").c_str()), 0);
         },
         FileError::Replaced, FileError::Replaced},
        {"other folder moved in",
         [&](const std::string& at) {
             rename(at + "/sub", at + "/before");
             rename(at + "/other", at + "/sub");
         },
         FileError::Replaced, FileError::Replaced},
        {"folder gone", [&](const std::string& at) { rename(at + "/sub", at + "/before"); },
         FileError::NotFound, FileError::NotFound},
        {"document swapped for a link",
         [&](const std::string& at) {
             rename(at + "/sub/doc", at + "/sub/before");
             ASSERT_EQ(::symlink("../other/doc", (at + "/sub/doc").c_str()), 0);
         },
         FileError::None, FileError::Replaced},
        {"other document moved in",
         [&](const std::string& at) { rename(at + "/other/doc", at + "/sub/doc"); },
         FileError::None, FileError::Replaced},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case gets a fresh folder, since its change moves entries for good.
        const TempFolder folder;
        ASSERT_EQ(::mkdir((folder / "sub").c_str(), 0755), 0);
        ASSERT_EQ(::mkdir((folder / "other").c_str(), 0755), 0);
        WriteTestFile(folder / "sub/doc", "found");
        WriteTestFile(folder / "other/doc", "someone else's");
        // The place is noted before the change: the start folder, one step into sub and the
        // document doc, each with the identity it has now.
        const DocumentPlace place{
            .path = folder / "sub/doc",
            .start = folder.path(),
            .startIdentity = IdentifyFile(folder.path()),
            .below = std::make_shared<std::vector<FolderStep>>(
                std::vector<FolderStep>{{"sub", *IdentifyFile(folder / "sub")}}),
            .name = "doc",
            .identity = IdentifyFile(folder / "sub/doc"),
            .named = false};

        // The change comes between noting the place and opening it again, as another program's
        // would.
        c.change(folder.path());
        const Folder held = OpenPlaceFolder(place);
        EXPECT_EQ(held.error(), c.folderError);
        DocumentReader reader = DocumentReader::Open(held, place);
        EXPECT_EQ(reader.error(), c.documentError);
        std::array<std::uint8_t, 16> buffer{};
        // On any error the piece holds no bytes, which shows that nothing was read from what was
        // put in the place.
        const DocumentReader::Piece piece = reader.Read(buffer);
        EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + piece.count),
                  c.documentError == FileError::None ? "found" : "");
    }
}

}  // namespace
}  // namespace ruvo::platform
