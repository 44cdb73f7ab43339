#include <windows.h>
// After windows.h, which defines the types they use.
#include <knownfolders.h>
#include <sddl.h>
#include <shlobj.h>

#include <memory>
#include <vector>

#include "ruvo/platform/settings_location.h"
#include "ruvo/platform/windows/wide_text.h"

namespace ruvo::platform {

namespace {

constexpr const wchar_t* kAppDataVariable = L"APPDATA";
constexpr const char* kSettingsFolderName = "Ruvo";
constexpr const char* kSettingsFileName = "RUVO.ini";
// A file of this name beside the program makes it a portable Ruvo, as the zip is: its settings
// live in a folder beside it, and nothing goes to the profile of the computer it runs on.
constexpr const wchar_t* kPortableMarkerName = L"ruvo-portable.txt";
constexpr const char* kPortableSettingsFolderName = "settings";

bool IsSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

// A drive path (C:\…) or a UNC path (\\server\share\…); a relative %APPDATA% is ignored, as a
// relative XDG_CONFIG_HOME is on other systems.
bool IsAbsolute(const std::wstring& path) {
    const bool drive = path.size() >= 3 && path[1] == L':' && IsSeparator(path[2]);
    const bool unc = path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1]);
    return drive || unc;
}

std::optional<std::wstring> AppDataVariable() {
    const DWORD size = GetEnvironmentVariableW(kAppDataVariable, nullptr, 0);
    if (size == 0) {
        return std::nullopt;
    }
    std::wstring value(size, L'\0');
    const DWORD length = GetEnvironmentVariableW(kAppDataVariable, value.data(), size);
    if (length == 0 || length >= size) {
        return std::nullopt;
    }
    value.resize(length);
    return value;
}

std::optional<std::wstring> RoamingAppDataFolder() {
    PWSTR path = nullptr;
    const HRESULT result =
        SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &path);
    // The folder's memory is the caller's whether or not the call succeeded.
    const std::unique_ptr<wchar_t, decltype(&CoTaskMemFree)> owner(path, CoTaskMemFree);
    if (FAILED(result) || path == nullptr) {
        return std::nullopt;
    }
    return std::wstring(path);
}

// %APPDATA% as this process sees it, which tests point at a folder of their own, else the
// user's roaming application-data folder as the shell knows it.
std::optional<std::wstring> AppData() {
    if (std::optional<std::wstring> variable = AppDataVariable();
        variable && IsAbsolute(*variable)) {
        return variable;
    }
    std::optional<std::wstring> known = RoamingAppDataFolder();
    return known && IsAbsolute(*known) ? known : std::nullopt;
}

// The folder of the running program, with its separator; nothing when the system cannot say.
std::optional<std::wstring> ProgramFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return std::nullopt;
        }
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);  // cut short: a path past MAX_PATH
    }
    const std::size_t separator = path.find_last_of(L"\\/");
    if (separator == std::wstring::npos) {
        return std::nullopt;
    }
    return path.substr(0, separator + 1);
}

// The folder of a program started beside the portable marker (a file, not a folder of that
// name).
std::optional<std::wstring> PortableFolder() {
    std::optional<std::wstring> folder = ProgramFolder();
    if (!folder) {
        return std::nullopt;
    }
    const DWORD attributes = GetFileAttributesW((*folder + kPortableMarkerName).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return std::nullopt;
    }
    return folder;
}

FileError FromLastError(DWORD error) {
    switch (error) {
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT:
            return FileError::NoAccess;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return FileError::NotFound;
        default:
            return FileError::WriteFailed;
    }
}

// The current user's security identifier in string form, for the folder's access list.
std::optional<std::wstring> CurrentUserSid() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        return std::nullopt;
    }
    const std::unique_ptr<void, decltype(&CloseHandle)> tokenOwner(token, CloseHandle);
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size);
    if (size == 0 || !GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
        return std::nullopt;
    }
    PWSTR sid = nullptr;
    if (!ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &sid)) {
        return std::nullopt;
    }
    const std::unique_ptr<wchar_t, decltype(&LocalFree)> sidOwner(sid, LocalFree);
    return std::wstring(sid);
}

// Creates one folder that only this user (and the system) may use, whatever the folder above
// would hand down: a protected access list, as mode 0700 is elsewhere.
FileError CreatePrivateFolder(const std::wstring& folder) {
    const std::optional<std::wstring> user = CurrentUserSid();
    if (!user) {
        return FileError::WriteFailed;
    }
    const std::wstring descriptor = L"D:P(A;OICI;FA;;;" + *user + L")(A;OICI;FA;;;SY)";
    PSECURITY_DESCRIPTOR security = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(descriptor.c_str(), SDDL_REVISION_1,
                                                              &security, nullptr)) {
        return FileError::WriteFailed;
    }
    const std::unique_ptr<void, decltype(&LocalFree)> securityOwner(security, LocalFree);
    SECURITY_ATTRIBUTES attributes{sizeof attributes, security, FALSE};
    if (CreateDirectoryW(folder.c_str(), &attributes)) {
        return FileError::None;
    }
    return FromLastError(GetLastError());
}

enum class Existing { Folder, Other, Nothing };

Existing WhatIsAt(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return Existing::Nothing;
    }
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? Existing::Folder : Existing::Other;
}

}  // namespace

std::optional<std::string> UserSettingsPath() {
    if (const std::optional<std::wstring> portable = PortableFolder()) {
        const std::optional<std::string> folder = WideToUtf8(*portable);
        if (!folder) {
            return std::nullopt;
        }
        return *folder + kPortableSettingsFolderName + "\\" + kSettingsFileName;
    }
    const std::optional<std::wstring> appData = AppData();
    if (!appData) {
        return std::nullopt;
    }
    const std::optional<std::string> folder = WideToUtf8(*appData);
    if (!folder) {
        return std::nullopt;
    }
    const bool separated = IsSeparator(appData->back());
    return *folder + (separated ? "" : "\\") + kSettingsFolderName + "\\" + kSettingsFileName;
}

// Every Windows user has an application-data folder of their own, and a program run as another
// user (runas, or an administrator's credentials at the elevation prompt) gets that user's. One
// run with this user's environment (runas /env) is kept out of this user's settings folder by
// its access list, which lets only this user and the system in.
bool InOtherUsersFolder(const std::string& /*settingsPath*/) {
    return false;
}

FileError CreateSettingsFolder(const std::string& settingsPath) {
    const std::optional<std::wstring> path = Utf8ToWide(settingsPath);
    if (!path) {
        return FileError::InvalidName;
    }
    // The folders on the way that do not exist yet, innermost first; the walk stops at the first
    // one that exists, so a drive or share root is never created.
    std::vector<std::wstring> missing;
    for (std::size_t end = path->find_last_of(L"\\/"); end != std::wstring::npos && end > 0;
         end = path->find_last_of(L"\\/", end - 1)) {
        if (IsSeparator((*path)[end - 1])) {
            continue;  // a doubled separator
        }
        const std::wstring folder = path->substr(0, end);
        const Existing existing = WhatIsAt(folder);
        if (existing == Existing::Folder) {
            break;
        }
        if (existing == Existing::Other) {
            return FileError::NotFound;  // a file where a folder should be
        }
        missing.push_back(folder);
    }
    for (auto folder = missing.rbegin(); folder != missing.rend(); ++folder) {
        if (const FileError error = CreatePrivateFolder(*folder); error != FileError::None) {
            return error;
        }
    }
    return FileError::None;
}

}  // namespace ruvo::platform
