// What Ruvo does itself on Windows because the system it runs on may not show it: a replacing
// rename overwrites a read-only file under Wine, so the write refuses one before it renames;
// Wine has no 260-character limit, so the `\\?\` form that lifts the limit on Windows is checked
// where it is made; and names Windows would clean up or take for devices.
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
#include "ruvo/platform/windows/wide_text.h"
#include "windows/windows_file.h"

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
    const Handle folder(CreateFileW(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                    nullptr));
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
    // Blanks and dots at the end of a name are part of it; Windows' own clean-up would drop them
    // and lead to another file.
    {"C:\\t\\B.txt ", L"\\\\?\\C:\\t\\B.txt "},
    {"C:\\t\\b.txt.", L"\\\\?\\C:\\t\\b.txt."},
    {"C:\\t. \\..\\版本 1.\\b. .", L"\\\\?\\C:\\版本 1.\\b. ."},
    {"C:\\..\\..\\t\\", L"\\\\?\\C:\\t"},
    {"\\\\server\\share", L"\\\\?\\UNC\\server\\share\\"},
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
    EXPECT_EQ(detail::LongPath("\\\\.\\C:\\报表.xlsx"), std::nullopt);
    EXPECT_EQ(detail::LongPath("\\\\server"), std::nullopt);
    EXPECT_EQ(detail::WhyNoLongPath("C:\\\xff.txt"), FileError::InvalidName);
}

// What Windows reads as a device, whatever the folder: the name up to its first dot, blanks
// and dots at its end left off, in any case.
TEST(DeviceNameTest, TellsDevicesFromFilesNamedLikeThem) {
    const struct {
        const wchar_t* name;
        bool device;
    } cases[] = {
        {L"aux.txt", true},    {L"COM1.docx", true},    {L"CON", true},
        {L"nul", true},        {L"LPT1", true},         {L"Aux.tar.gz", true},
        {L"con .txt", true},   {L"nul. ", true},        {L"prn.", true},
        {L"CONIN$", true},     {L"com9.x", true},       {L"lpt\u00b9.txt", true},
        {L"aux:stream", true}, {L"console.txt", false}, {L"com10.txt", false},
        {L"auxiliary", false}, {L"lpt.txt", false},     {L"nul_解密_.txt", false},
        {L"x.aux", false},     {L"COMA.txt", false},    {L" con", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(detail::IsDeviceName(c.name), c.device)
            << ::testing::PrintToString(std::wstring(c.name));
    }
    EXPECT_EQ(detail::LongPath("C:\\t\\aux.txt"), std::nullopt);
    EXPECT_EQ(detail::WhyNoLongPath("C:\\t\\aux.txt"), FileError::DeviceName);
    // A folder's name is never read as a device, nor a path given in Windows' own form.
    EXPECT_EQ(detail::LongPath("C:\\con\\a.txt"), std::wstring(L"\\\\?\\C:\\con\\a.txt"));
    EXPECT_EQ(detail::LongPath("\\\\?\\C:\\t\\aux.txt"), std::wstring(L"\\\\?\\C:\\t\\aux.txt"));
}

TEST(WindowsErrorTest, EachErrorNamesItsCause) {
    const struct {
        DWORD error;
        FileError meaning;
    } cases[] = {
        {ERROR_SHARING_VIOLATION, FileError::InUse},
        {ERROR_LOCK_VIOLATION, FileError::InUse},
        {ERROR_ACCESS_DENIED, FileError::NoAccess},
        {ERROR_NOT_ENOUGH_MEMORY, FileError::OutOfMemory},
        {ERROR_OUTOFMEMORY, FileError::OutOfMemory},
        {ERROR_TOO_MANY_OPEN_FILES, FileError::TooManyOpenFiles},
        {ERROR_FILE_TOO_LARGE, FileError::TooLargeForPlace},
        {ERROR_DISK_FULL, FileError::NoSpace},
        {ERROR_CRC, FileError::ReadFailed},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(detail::FromWindowsError(c.error, FileError::ReadFailed), c.meaning) << c.error;
    }
}

// Names as Windows keeps them on disk, made through the prefixed form, which no clean-up
// touches: "B.txt " beside "b.txt". Removed the same way at the end, as the folder's own
// removal goes through that clean-up and would never find them.
class ExactNameTest : public FileRulesTest {
protected:
    void TearDown() override {
        for (const std::wstring& name : exactNames_) {
            DeleteFileW(Exact(name).c_str());
        }
    }
    [[nodiscard]] std::wstring Exact(const std::wstring& name) const {
        wchar_t full[MAX_PATH];
        const std::wstring folder = testing::NativePath(folder_.path()).wstring();
        const DWORD length = GetFullPathNameW(folder.c_str(), MAX_PATH, full, nullptr);
        EXPECT_GT(length, 0u);
        return L"\\\\?\\" + std::wstring(full, length) + L"\\" + name;
    }
    // A name to be removed at the end, whoever made it.
    void Track(const std::wstring& name) { exactNames_.push_back(name); }
    void PlantExactly(const std::wstring& name, std::string_view content) {
        Track(name);
        const Handle file(CreateFileW(Exact(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(file.valid());
        DWORD written = 0;
        ASSERT_TRUE(WriteFile(file.get(), content.data(), static_cast<DWORD>(content.size()),
                              &written, nullptr));
    }
    [[nodiscard]] bool ExistsExactly(const std::wstring& name) const {
        return GetFileAttributesW(Exact(name).c_str()) != INVALID_FILE_ATTRIBUTES;
    }

private:
    std::vector<std::wstring> exactNames_;
};

TEST_F(ExactNameTest, NamesEndingInBlanksOrDotsReachTheirOwnFile) {
    Plant(At("b.txt"), "without");
    PlantExactly(L"B.txt ", "blank");
    PlantExactly(L"b.txt.", "dot");
    EXPECT_EQ(Content(At("B.txt ")), "blank");
    EXPECT_EQ(Content(At("b.txt.")), "dot");
    Track(L"新 .txt. ");
    EXPECT_EQ(WriteWholeFile(At("新 .txt. "), View("new")), FileError::None);
    EXPECT_TRUE(ExistsExactly(L"新 .txt. "));
    EXPECT_FALSE(ExistsExactly(L"新 .txt"));
    EXPECT_EQ(DeleteDocument(At("B.txt ")), FileError::None);
    EXPECT_EQ(DeleteDocument(At("b.txt.")), FileError::None);
    EXPECT_EQ(Content(At("b.txt")), "without");
    EXPECT_EQ(Content(At("新 .txt. ")), "new");
    EXPECT_EQ(DeleteDocument(At("新 .txt. ")), FileError::None);
    EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(ExactNameTest, DeviceNamesAreRefusedAsDevices) {
    // A file of such a name can only be made in Windows' own form; it is left alone.
    PlantExactly(L"aux.txt", "kept");
    for (const char* name : {"aux.txt", "COM1.docx", "CON", "nul", "LPT1", "con .txt", "prn. "}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ReadWholeFile(At(name)).error, FileError::DeviceName);
        EXPECT_EQ(WriteWholeFile(At(name), View("new"), {.replaceExisting = true}),
                  FileError::DeviceName);
        EXPECT_EQ(DeleteDocument(At(name)), FileError::DeviceName);
    }
    EXPECT_EQ(EntryCount(), 1u);
}

// A file another program holds open, sharing it with no one or letting no one remove it, is in
// that program's use, not out of this user's rights.
TEST_F(ExactNameTest, AFileAnotherProgramHoldsIsInUse) {
    Plant(At("报表.xlsx"), "held");
    Plant(At("报表-加密-.xlsx"), "old copy");
    const std::wstring document = Exact(L"报表.xlsx");
    {
        const Handle unshared(
            CreateFileW(document.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(unshared.valid());
        EXPECT_EQ(ReadWholeFile(At("报表.xlsx")).error, FileError::InUse);
        EXPECT_EQ(DeleteDocument(At("报表.xlsx")), FileError::InUse);
    }
    {
        // As an editor holds what it has open: others may read it, not change or remove it.
        const Handle editing(CreateFileW(Exact(L"报表-加密-.xlsx").c_str(),
                                         GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                         OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(editing.valid());
        EXPECT_EQ(Content(At("报表-加密-.xlsx")), "old copy");
        EXPECT_EQ(WriteWholeFile(At("报表-加密-.xlsx"), View("new"), {.replaceExisting = true}),
                  FileError::InUse);
    }
    EXPECT_EQ(Content(At("报表-加密-.xlsx")), "old copy");
    EXPECT_EQ(Content(At("报表.xlsx")), "held");
    EXPECT_EQ(EntryCount(), 2u);
}

}  // namespace
}  // namespace ruvo::platform
