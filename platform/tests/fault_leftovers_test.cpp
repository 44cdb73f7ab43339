#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ruvo/platform/file_io.h"
#include "ruvo/testing/temp_folder.h"

namespace ruvo::platform {
namespace {

using ruvo::testing::TempFolder;
using ruvo::testing::WriteTestFile;

using Entries = std::vector<std::string>;

// What our writers put on their temporary files; false where the file system keeps no marks.
bool MarkAsOurs(const std::string& path) {
    return ::setxattr(path.c_str(), "user.ruvo.temporary", "1", 1, 0) == 0;
}

TEST(TemporaryNameTest, OnlyTheWriterOwnFormMatches) {
    struct Case {
        std::string_view name;
        bool temporary;
    };
    const Case cases[] = {
        {".doc.txt.ruvo-tmp-aB3xYz", true},  {".x.ruvo-tmp-000000", true},
        {".ruvo-tmp-abcdef", false},  // no byte of a target's name
        {"doc.ruvo-tmp-abcdef", false},      {".doc.ruvo-tmp-abcde", false},
        {".doc.ruvo-tmp-abcdefg", false},    {".doc.ruvo-tmp-abc-ef", false},
        {".doc.ruvo-tmp-abcdé", false},      {".doc.ruvo_tmp-abcdef", false},
        {".doc.ruvo-tmp-abcdef.txt", false}, {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsTemporaryName(c.name), c.temporary) << c.name;
    }
}

// What a killed writer leaves goes at the next write into the folder; nothing else does, not
// even a user's file that only looks like a leftover by its name.
TEST(TemporaryNameTest, NextWriteRemovesOnlyLeftovers) {
    const TempFolder folder;
    const std::string leftover = ".doc.ruvo-tmp-Ab12Cd";
    const std::string live = ".other.ruvo-tmp-Zz99zz";
    const Entries keep = {
        "doc",
        "doc.ruvo-tmp-Ab12Cd",
        ".doc.ruvo-tmp-Ab12C",
        ".doc.ruvo-tmp-Ab12Cd.bak",
        ".notes.ruvo-tmp-backup",  // a user's document of the temporary form, without the mark
    };
    for (const std::string& name : keep) {
        WriteTestFile(folder / name, "mine");
    }
    WriteTestFile(folder / leftover, "half a copy");
    WriteTestFile(folder / live, "being written");
    if (!MarkAsOurs(folder / leftover) || !MarkAsOurs(folder / live)) {
        GTEST_SKIP() << "this file system keeps no marks on files, so nothing is ever cleaned";
    }
    ASSERT_EQ(::mkdir((folder / ".sub.ruvo-tmp-abcdef").c_str(), 0700), 0);
    ASSERT_EQ(::symlink("doc", (folder / ".link.ruvo-tmp-abcdef").c_str()), 0);

    // Another writer still at work holds its temporary file locked.
    const int held = ::open((folder / live).c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    EXPECT_EQ(WriteWholeFile(folder / "copy", AsBytes("new")), FileError::None);
    ::close(held);

    Entries expected = keep;
    expected.insert(expected.end(),
                    {live, ".sub.ruvo-tmp-abcdef", ".link.ruvo-tmp-abcdef", "copy"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folder.Entries(), expected);
    EXPECT_EQ(ruvo::testing::ReadTestFile(folder / live), "being written");
    EXPECT_EQ(ruvo::testing::ReadTestFile(folder / ".notes.ruvo-tmp-backup"), "mine");
}

TEST(TemporaryNameTest, AnotherUsersLeftoverIsNotOurs) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a file to another user";
    }
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr) {
        GTEST_SKIP() << "no user nobody on this machine";
    }
    const TempFolder folder;
    const std::string theirs = ".doc.ruvo-tmp-Ab12Cd";
    WriteTestFile(folder / theirs, "theirs");
    (void)MarkAsOurs(folder / theirs);
    ASSERT_EQ(::chown((folder / theirs).c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    EXPECT_EQ(WriteWholeFile(folder / "copy", AsBytes("new")), FileError::None);
    EXPECT_EQ(folder.Entries(), (Entries{theirs, "copy"}));
}

}  // namespace
}  // namespace ruvo::platform
