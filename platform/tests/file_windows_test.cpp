// What Ruvo does itself on Windows because the system it runs on may not show it: a replacing
// rename overwrites a read-only file under Wine, so the write refuses one before it renames; and
// Wine has no 260-character limit, so the `\\?\` form that lifts the limit on Windows is checked
// where it is made.
#include <gtest/gtest.h>

#include <string>

#include "file_rules_fixture.h"
#include "ruvo/platform/file_io.h"
#include "windows_file.h"

namespace ruvo::platform {
namespace {

TEST_F(FileRulesTest, ReplacingWriteNeverOverwritesAReadOnlyFile) {
    const std::string kept = At("只读.txt");
    Plant(kept, "kept");
    MakeReadOnly(kept);
    EXPECT_EQ(WriteWholeFile(kept, View("new"), {.replaceExisting = true}), FileError::NoAccess);
    EXPECT_EQ(Content(kept), "kept");
    EXPECT_EQ(EntryCount(), 1u);
}

struct LongPathCase {
    const char* path;
    const wchar_t* expected;
};

// Windows cleans a path up (separators, "." and "..") only without the prefix, so the prefixed
// form must be clean already; a server's share takes the prefix's UNC form.
constexpr LongPathCase kLongPathCases[] = {
    {"C:\\文件夹\\报表.xlsx", L"\\\\?\\C:\\文件夹\\报表.xlsx"},
    {"C:/文件夹/报表.xlsx", L"\\\\?\\C:\\文件夹\\报表.xlsx"},
    {"C:\\a\\.\\b\\..\\报表.xlsx", L"\\\\?\\C:\\a\\报表.xlsx"},
    {"\\\\server\\share\\报表.xlsx", L"\\\\?\\UNC\\server\\share\\报表.xlsx"},
    {"\\\\?\\C:\\文件夹\\报表.xlsx", L"\\\\?\\C:\\文件夹\\报表.xlsx"},
};

TEST(LongPathTest, GivesTheCleanPrefixedFormWindowsTakesPastTheOldLimit) {
    for (const LongPathCase& row : kLongPathCases) {
        EXPECT_EQ(detail::LongPath(row.path), std::wstring(row.expected)) << row.path;
    }
}

TEST(LongPathTest, KeepsEveryCharacterOfAPathPastTheOldLimit) {
    const std::string name(300, 'x');
    EXPECT_EQ(detail::LongPath("C:\\" + name), L"\\\\?\\C:\\" + std::wstring(300, L'x'));
}

TEST(LongPathTest, MakesARelativePathAbsolute) {
    wchar_t current[MAX_PATH];
    ASSERT_GT(GetCurrentDirectoryW(MAX_PATH, current), 0u);
    std::wstring folder = current;
    if (!folder.ends_with(L'\\')) {
        folder += L'\\';
    }
    EXPECT_EQ(detail::LongPath("报表.xlsx"), L"\\\\?\\" + folder + L"报表.xlsx");
}

TEST(LongPathTest, RefusesWhatIsNoPath) {
    EXPECT_EQ(detail::LongPath(""), std::nullopt);
    EXPECT_EQ(detail::LongPath("C:\\\xff\xfe.txt"), std::nullopt);
}

}  // namespace
}  // namespace ruvo::platform
