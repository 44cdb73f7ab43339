#include "ruvo/platform/file_io.h"

#include <acl/libacl.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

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

mode_t ModeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    return info.st_mode & 07777;
}

TEST(ReadWholeFileTest, TellsEmptyFromUnreadable) {
    const TempFolder folder;
    WriteTestFile(folder / "empty", "");
    WriteTestFile(folder / "doc", std::string("a\0b", 3));
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("doc", (folder / "link").c_str()), 0);

    const ReadResult empty = ReadWholeFile(folder / "empty");
    EXPECT_TRUE(empty.ok());
    EXPECT_TRUE(empty.data.empty());
    EXPECT_EQ(ReadWholeFile(folder / "doc").data, (Bytes{'a', 0, 'b'}));
    EXPECT_EQ(ReadWholeFile(folder / "link").data, (Bytes{'a', 0, 'b'}));

    EXPECT_EQ(ReadWholeFile(folder / "doc", 3).data.size(), 3u);
    EXPECT_EQ(ReadWholeFile(folder / "doc", 2).error, FileError::TooLarge);
    EXPECT_EQ(ReadWholeFile(folder / "missing").error, FileError::NotFound);
    EXPECT_EQ(ReadWholeFile("").error, FileError::NotFound);
    EXPECT_EQ(ReadWholeFile(folder.path()).error, FileError::IsFolder);
    EXPECT_EQ(ReadWholeFile(folder / "fifo").error, FileError::NotRegular);
}

TEST(ReadWholeFileTest, ReportsMissingRights) {
    const TempFolder folder;
    WriteTestFile(folder / "secret", "x");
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
    EXPECT_EQ(folder.Entries(), Entries{"copy.bin"});
}

TEST(WriteWholeFileTest, HonoursModeAndUmask) {
    const TempFolder folder;
    const mode_t previous = ::umask(022);
    EXPECT_EQ(WriteWholeFile(folder / "plain", AsBytes("x")), FileError::None);
    EXPECT_EQ(WriteWholeFile(folder / "private", AsBytes("x"), {0600, false}), FileError::None);
    ::umask(077);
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
    EXPECT_EQ(ReadTestFile(folder / "keep"), "kept");
    EXPECT_EQ(folder.Entries(), (Entries{"keep", "sub"}));
}

TEST(WriteWholeFileTest, LongestNameStillWrites) {
    const TempFolder folder;
    const std::string name(NAME_MAX, 'n');
    EXPECT_EQ(WriteWholeFile(folder / name, AsBytes("x")), FileError::None);
    EXPECT_EQ(folder.Entries(), Entries{name});
}

TEST(WriteWholeFileTest, FailedWriteLeavesExistingFileWhole) {
    const TempFolder folder;
    const std::string target = folder / "copy";
    WriteTestFile(target, "old content");
    const std::string large(256 * 1024, 'x');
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
    const acl_t shared = ::acl_from_text("u::rwx,g::r-x,o::---,u:nobody:rwx,m::rwx");
    ASSERT_NE(shared, nullptr);
    const int set = ::acl_set_file(folder.path().c_str(), ACL_TYPE_DEFAULT, shared);
    ::acl_free(shared);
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
        EXPECT_EQ(::acl_extended_file(copy.c_str()), 0);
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
    ASSERT_EQ(::chmod((folder / "readonly").c_str(), 0444), 0);
    ASSERT_EQ(::mkdir((folder / "sub").c_str(), 0755), 0);
    WriteTestFile(folder / "target", "x");
    ASSERT_EQ(::symlink("target", (folder / "link").c_str()), 0);

    EXPECT_EQ(DeleteDocument(folder / "doc"), FileError::None);
    EXPECT_EQ(DeleteDocument(folder / "readonly"), FileError::NoAccess);
    EXPECT_EQ(DeleteDocument(folder / "sub"), FileError::IsFolder);
    EXPECT_EQ(DeleteDocument(folder / "link"), FileError::NotRegular);
    EXPECT_EQ(DeleteDocument(folder / "missing"), FileError::NotFound);
    EXPECT_EQ(DeleteDocument(""), FileError::NotFound);
    EXPECT_EQ(folder.Entries(), (Entries{"link", "readonly", "sub", "target"}));
}

TEST(DeleteDocumentTest, RightsOfOtherUsersBind) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a document to another user than the test's";
    }
    const TempFolder folder;
    WriteTestFile(folder / "theirs", "x");
    ASSERT_EQ(::chmod((folder / "theirs").c_str(), 0644), 0);
    const auto error =
        RunAsOrdinaryUser([&] { return static_cast<int>(DeleteDocument(folder / "theirs")); });
    if (!error) {
        GTEST_SKIP() << "cannot run a child as an ordinary user here";
    }
    EXPECT_EQ(static_cast<FileError>(*error), FileError::NoAccess);
    EXPECT_TRUE(Exists(folder / "theirs"));
}

}  // namespace
}  // namespace ruvo::platform
