// The settings location and the settings file's trust on Windows (run under Wine). Wine builds
// access lists from Unix modes, so the access-list cases here are those Wine can show.
#include <windows.h>
// After windows.h, which defines the types it uses.
#include <aclapi.h>
#include <gtest/gtest.h>
#include <sddl.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>

#include "ruvo/platform/settings_file.h"
#include "ruvo/platform/settings_location.h"

namespace ruvo::platform {
namespace {

namespace fs = std::filesystem;

std::string Utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

fs::path FromUtf8(const std::string& text) {
    return fs::path(std::u8string(text.begin(), text.end()));
}

// A fresh folder with a Chinese name under the temporary folder, removed at the end.
class SettingsFolder {
public:
    SettingsFolder() {
        path_ = fs::temp_directory_path() /
                fs::path(u8"设置-" + std::u8string(reinterpret_cast<const char8_t*>(
                                         std::to_string(std::random_device{}()).c_str())));
        fs::create_directories(path_);
    }
    ~SettingsFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    SettingsFolder(const SettingsFolder&) = delete;
    SettingsFolder& operator=(const SettingsFolder&) = delete;

    [[nodiscard]] const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Sets %APPDATA% for one scope and puts the old value back.
class ScopedAppData {
public:
    explicit ScopedAppData(const wchar_t* value) {
        wchar_t old[MAX_PATH];
        const DWORD length = GetEnvironmentVariableW(L"APPDATA", old, MAX_PATH);
        if (length > 0 && length < MAX_PATH) {
            old_ = std::wstring(old, length);
        }
        SetEnvironmentVariableW(L"APPDATA", value);
    }
    ~ScopedAppData() { SetEnvironmentVariableW(L"APPDATA", old_ ? old_->c_str() : nullptr); }
    ScopedAppData(const ScopedAppData&) = delete;
    ScopedAppData& operator=(const ScopedAppData&) = delete;

private:
    std::optional<std::wstring> old_;
};

void WriteFile(const fs::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

// Lets everyone write the file, as a careless copy from a shared folder might.
bool OpenToEveryone(const fs::path& path) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:(A;;FA;;;WD)", SDDL_REVISION_1,
                                                              &descriptor, nullptr)) {
        return false;
    }
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    PACL dacl = nullptr;
    GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted);
    std::wstring name = path.wstring();
    const DWORD result = SetNamedSecurityInfoW(
        name.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, dacl, nullptr);
    LocalFree(descriptor);
    return result == ERROR_SUCCESS;
}

TEST(SettingsWindowsTest, LivesUnderAppDataAndIgnoresARelativeOne) {
    ScopedAppData appData(L"D:\\配置\\Roaming");
    EXPECT_EQ(UserSettingsPath(), "D:\\配置\\Roaming\\Ruvo\\RUVO.ini");

    ScopedAppData relative(L"relative\\Roaming");
    const std::optional<std::string> known = UserSettingsPath();
    ASSERT_TRUE(known.has_value());
    EXPECT_TRUE(known->ends_with("\\Ruvo\\RUVO.ini")) << *known;
    EXPECT_EQ(known->find("relative"), std::string::npos) << *known;
}

fs::path ProgramFolder() {
    std::wstring path(32768, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return fs::path(path).parent_path();
}

// A portable Ruvo, the zip's, has the marker file beside it: its settings (and so its saved
// password and its window's sign) stay beside it, whatever %APPDATA% says. A folder of the
// marker's name is no marker, and without the marker %APPDATA% holds again.
TEST(SettingsWindowsTest, APortableRuvoKeepsItsSettingsBesideItself) {
    ScopedAppData appData(L"D:\\配置\\Roaming");
    const fs::path marker = ProgramFolder() / L"ruvo-portable.txt";
    ASSERT_FALSE(fs::exists(marker));
    { std::ofstream(marker) << "portable"; }
    const std::optional<std::string> portable = UserSettingsPath();
    fs::remove(marker);
    EXPECT_EQ(portable, Utf8(ProgramFolder() / L"settings" / L"RUVO.ini"));

    ASSERT_TRUE(fs::create_directory(marker));
    const std::optional<std::string> folderOfThatName = UserSettingsPath();
    fs::remove(marker);
    EXPECT_EQ(folderOfThatName, "D:\\配置\\Roaming\\Ruvo\\RUVO.ini");
    EXPECT_EQ(UserSettingsPath(), "D:\\配置\\Roaming\\Ruvo\\RUVO.ini");
}

TEST(SettingsWindowsTest, CreatesMissingFoldersAndRefusesAFileInTheWay) {
    SettingsFolder folder;
    const fs::path settings = folder.path() / u8"用户" / u8"Ruvo" / u8"RUVO.ini";
    EXPECT_EQ(CreateSettingsFolder(Utf8(settings)), FileError::None);
    EXPECT_TRUE(fs::is_directory(settings.parent_path()));
    EXPECT_EQ(CreateSettingsFolder(Utf8(settings)), FileError::None);

    WriteFile(folder.path() / u8"文件", "");
    EXPECT_NE(CreateSettingsFolder(Utf8(folder.path() / u8"文件" / u8"RUVO.ini")), FileError::None);
}

TEST(SettingsWindowsTest, ReadsOnlyATrustedPlainFile) {
    SettingsFolder folder;
    const fs::path settings = folder.path() / u8"RUVO.ini";
    const std::string path = Utf8(settings);
    EXPECT_EQ(CheckSettingsFile(path), SettingsStatus::Missing);

    WriteFile(settings, "[a]\r\nb=c\r\n");
    const SettingsText read = ReadSettingsFile(path);
    EXPECT_EQ(read.status, SettingsStatus::Found);
    EXPECT_EQ(read.text, "[a]\r\nb=c\r\n");

    EXPECT_EQ(CheckSettingsFile(Utf8(folder.path())), SettingsStatus::IsFolder);

    WriteFile(settings, std::string(kSettingsFileSizeLimit + 1, 'x'));
    EXPECT_EQ(ReadSettingsFile(path).status, SettingsStatus::TooLarge);

    WriteFile(settings, "[a]\r\n");
    ASSERT_TRUE(OpenToEveryone(settings));
    const SettingsText open = ReadSettingsFile(path);
    EXPECT_EQ(open.status, SettingsStatus::FileWritableByOthers);
    EXPECT_TRUE(open.text.empty());
}

}  // namespace
}  // namespace ruvo::platform
