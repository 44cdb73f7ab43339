// What Ruvo does itself on Windows because the system it runs on may not show it: a replacing
// rename overwrites a read-only file under Wine, so the write refuses one before it renames; and
// Wine has no 260-character limit, so the `\\?\` form that lifts the limit on Windows is checked
// where it is made.
#include <gtest/gtest.h>
#include <windows.h>
#include <winioctl.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "file_rules_fixture.h"
#include "ruvo/platform/document_place.h"
#include "ruvo/platform/file_io.h"
#include "ruvo/platform/file_stream.h"
#include "ruvo/platform/folder.h"
#include "wide_text.h"
#include "windows_file.h"

namespace ruvo::platform {
namespace {

// Makes the empty folder at `link` a junction to the folder at `target` (both long paths), as
// `mklink /J` does; false where the system makes none.
bool MakeJunction(const std::wstring& link, const std::wstring& target) {
    const std::wstring substitute = L"\\??\\" + target.substr(4);         // past `\\?\`
    const std::size_t names = (substitute.size() + 2) * sizeof(wchar_t);  // and an empty print name
    constexpr std::size_t kHeader = 8;                                    // tag, length, reserved
    constexpr std::size_t kOffsets = 8;  // substitute and print names' offsets and lengths
    std::vector<unsigned char> buffer(kHeader + kOffsets + names);
    const DWORD tag = IO_REPARSE_TAG_MOUNT_POINT;
    const auto word = [&](std::size_t at, std::size_t value) {
        const auto w = static_cast<WORD>(value);
        std::memcpy(buffer.data() + at, &w, sizeof w);
    };
    std::memcpy(buffer.data(), &tag, sizeof tag);
    word(4, kOffsets + names);
    word(8, 0);
    word(10, substitute.size() * sizeof(wchar_t));
    word(12, (substitute.size() + 1) * sizeof(wchar_t));
    word(14, 0);
    std::memcpy(buffer.data() + kHeader + kOffsets, substitute.c_str(),
                (substitute.size() + 1) * sizeof(wchar_t));
    const detail::FileHandle folder(
        CreateFileW(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    DWORD returned = 0;
    return folder.valid() &&
           DeviceIoControl(folder.get(), FSCTL_SET_REPARSE_POINT, buffer.data(),
                           static_cast<DWORD>(buffer.size()), nullptr, 0, &returned, nullptr) != 0;
}

// A junction or a symbolic link is never gone through by a walk: a folder swapped for one is not
// entered, and a listed document swapped for one is not read.
TEST_F(FileRulesTest, AWalkNeverGoesThroughAReparsePoint) {
    fs::create_directory(Native(At("real")));
    fs::create_directory(Native(At("sub")));
    Plant(At("real/文档.txt"), "elsewhere");
    Plant(At("sub/文档.txt"), "listed");
    const Folder top = Folder::Open(At(""));
    const Folder sub = top.Child("sub");
    const DocumentPlace place{.path = At("sub/文档.txt"),
                              .start = At(""),
                              .startIdentity = top.identity(),
                              .below = std::make_shared<std::vector<FolderStep>>(
                                  std::vector<FolderStep>{{"sub", sub.identity()}}),
                              .name = "文档.txt",
                              .identity = IdentifyFile(At("sub/文档.txt")),
                              .named = false};
    fs::rename(Native(At("sub")), Native(At("sub before")));
    fs::create_directory(Native(At("sub")));
    if (!MakeJunction(*detail::LongPath(At("sub")), *detail::LongPath(At("real")))) {
        GTEST_SKIP() << "this system makes no junctions";
    }
    EXPECT_EQ(top.Child("sub").error(), FileError::NotRegular);
    EXPECT_EQ(OpenPlaceFolder(place).error(), FileError::Replaced);
    for (const FolderEntry& entry : top.List().entries) {
        EXPECT_TRUE(entry.name != "sub" || entry.kind == FolderEntry::Kind::Other);
    }
}

TEST_F(FileRulesTest, AListedDocumentSwappedForALinkIsNotRead) {
    Plant(At("文档.txt"), "listed");
    Plant(At("别人的.txt"), "someone else's");
    const Folder top = Folder::Open(At(""));
    const DocumentPlace place{.path = At("文档.txt"),
                              .start = At(""),
                              .startIdentity = top.identity(),
                              .below = {},
                              .name = "文档.txt",
                              .identity = IdentifyFile(At("文档.txt")),
                              .named = false};
    fs::rename(Native(At("文档.txt")), Native(At("before.txt")));
    const std::optional<std::wstring> link = Utf8ToWide(At("文档.txt"));
    const std::optional<std::wstring> target = Utf8ToWide(At("别人的.txt"));
    if (CreateSymbolicLinkW(link->c_str(), target->c_str(),
                            SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) == 0 ||
        !fs::is_symlink(Native(At("文档.txt")))) {
        GTEST_SKIP() << "this system makes no symbolic links for this user";
    }
    EXPECT_EQ(DocumentReader::Open(top, place).error(), FileError::Replaced);
}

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
