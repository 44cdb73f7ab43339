#include <windows.h>
// After windows.h, which defines the types they use.
#include <aclapi.h>

#include <array>
#include <cstdint>
#include <vector>

#include "ruvo/platform/settings_file.h"
#include "ruvo/platform/windows/handle.h"
#include "ruvo/platform/windows/wide_text.h"
#include "settings_trust_windows.h"
#include "windows/windows_security.h"

namespace ruvo::platform {

namespace {

using detail::CurrentUser;
using detail::HandleSecurity;
using detail::NamedSecurity;
using detail::Security;
using detail::Trust;
using detail::UserSid;

constexpr DWORD kReadChunk = 4096;

Trust TrustOf(const Security& security, PSID user) {
    return detail::TrustOf(security.owner, security.dacl, user);
}

SettingsStatus FileTrustStatus(Trust trust) {
    constexpr std::array<SettingsStatus, 3> kByTrust = {
        SettingsStatus::Found, SettingsStatus::FileNotOwned, SettingsStatus::FileWritableByOthers};
    return kByTrust[static_cast<std::size_t>(trust)];
}

SettingsStatus FolderTrustStatus(Trust trust) {
    constexpr std::array<SettingsStatus, 3> kByTrust = {SettingsStatus::Found,
                                                        SettingsStatus::FolderNotOwned,
                                                        SettingsStatus::FolderWritableByOthers};
    return kByTrust[static_cast<std::size_t>(trust)];
}

std::wstring FolderOf(const std::wstring& path) {
    const auto separator = path.find_last_of(L"\\/");
    if (separator == std::wstring::npos) {
        return L".";
    }
    // A drive's root keeps its separator: C:\ is the root, C: the drive's current folder.
    const bool driveRoot = separator == 2 && path[1] == L':';
    return path.substr(0, separator == 0 || driveRoot ? separator + 1 : separator);
}

SettingsStatus FromLastError(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
               ? SettingsStatus::Missing
               : SettingsStatus::Unreadable;
}

// What is at the path, from its attributes alone: nothing is opened, so no pipe or device is
// woken. A link (reparse point) is not followed.
SettingsStatus KindOf(DWORD attributes) {
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return SettingsStatus::IsFolder;
    }
    if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) {
        return SettingsStatus::IsDevice;
    }
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        return SettingsStatus::NotRegular;
    }
    return SettingsStatus::Found;
}

std::uint64_t SizeOf(DWORD high, DWORD low) {
    return static_cast<std::uint64_t>(high) << 32 | low;
}

// A volume that keeps no access lists (FAT and exFAT, as on most USB sticks, where a portable
// Ruvo keeps its settings beside itself) has no owner or writer to judge: whoever holds it may
// write every file on it, the program beside the settings too. Such a file is as trusted as
// its volume. Where the system cannot say, the access lists are judged as everywhere.
bool KeepsAccessLists(DWORD volumeFlags) {
    return (volumeFlags & FILE_PERSISTENT_ACLS) != 0;
}

bool VolumeKeepsAccessLists(const std::wstring& path) {
    std::wstring volume(MAX_PATH + 1, L'\0');
    DWORD flags = 0;
    if (!GetVolumePathNameW(path.c_str(), volume.data(), static_cast<DWORD>(volume.size())) ||
        !GetVolumeInformationW(volume.c_str(), nullptr, 0, nullptr, nullptr, &flags, nullptr, 0)) {
        return true;
    }
    return KeepsAccessLists(flags);
}

bool HandleVolumeKeepsAccessLists(HANDLE handle) {
    DWORD flags = 0;
    return !GetVolumeInformationByHandleW(handle, nullptr, 0, nullptr, nullptr, &flags, nullptr,
                                          0) ||
           KeepsAccessLists(flags);
}

SettingsStatus Check(const std::wstring& path, PSID user) {
    WIN32_FILE_ATTRIBUTE_DATA info{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &info)) {
        return FromLastError(GetLastError());
    }
    if (const SettingsStatus kind = KindOf(info.dwFileAttributes); kind != SettingsStatus::Found) {
        return kind;
    }
    const bool tooLarge = SizeOf(info.nFileSizeHigh, info.nFileSizeLow) > kSettingsFileSizeLimit;
    if (!VolumeKeepsAccessLists(path)) {
        return tooLarge ? SettingsStatus::TooLarge : SettingsStatus::Found;
    }
    const std::optional<Security> folder = NamedSecurity(FolderOf(path));
    const std::optional<Security> file = NamedSecurity(path);
    if (!folder || !file) {
        return SettingsStatus::Unreadable;
    }
    if (const SettingsStatus trust = FolderTrustStatus(TrustOf(*folder, user));
        trust != SettingsStatus::Found) {
        return trust;
    }
    if (const SettingsStatus trust = FileTrustStatus(TrustOf(*file, user));
        trust != SettingsStatus::Found) {
        return trust;
    }
    return tooLarge ? SettingsStatus::TooLarge : SettingsStatus::Found;
}

// The opened file is checked again through its handle: whatever took the checked file's place
// since is refused.
SettingsStatus CheckOpened(HANDLE handle, PSID user) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info) ||
        KindOf(info.dwFileAttributes) != SettingsStatus::Found) {
        return SettingsStatus::Unreadable;
    }
    if (!HandleVolumeKeepsAccessLists(handle)) {
        return SettingsStatus::Found;
    }
    const std::optional<Security> security = HandleSecurity(handle);
    if (!security || TrustOf(*security, user) != Trust::Trusted) {
        return SettingsStatus::Unreadable;
    }
    return SettingsStatus::Found;
}

// Reads at most one chunk past the limit, to tell a file that grew beyond it.
SettingsStatus ReadCapped(HANDLE handle, std::string& text) {
    std::array<char, kReadChunk> buffer{};
    while (text.size() <= kSettingsFileSizeLimit) {
        DWORD got = 0;
        if (!ReadFile(handle, buffer.data(), kReadChunk, &got, nullptr)) {
            return SettingsStatus::Unreadable;
        }
        if (got == 0) {
            return SettingsStatus::Found;
        }
        text.append(buffer.data(), got);
    }
    return SettingsStatus::TooLarge;
}

}  // namespace

SettingsStatus CheckSettingsFile(const std::string& path) {
    const std::optional<std::wstring> wide = Utf8ToWide(path);
    std::optional<std::vector<unsigned char>> user = CurrentUser();
    if (!wide || !user) {
        return SettingsStatus::Unreadable;
    }
    return Check(*wide, UserSid(*user));
}

SettingsText ReadSettingsFile(const std::string& path) {
    SettingsText result;
    const std::optional<std::wstring> wide = Utf8ToWide(path);
    std::optional<std::vector<unsigned char>> user = CurrentUser();
    if (!wide || !user) {
        result.status = SettingsStatus::Unreadable;
        return result;
    }
    result.status = Check(*wide, UserSid(*user));
    if (result.status != SettingsStatus::Found) {
        return result;
    }
    // Others may go on reading, writing and renaming it: the settings file is never held
    // against the program's own saving.
    const Handle file(CreateFileW(wide->c_str(), GENERIC_READ | READ_CONTROL,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file.valid()) {
        result.status = FromLastError(GetLastError());
    } else if (result.status = CheckOpened(file.get(), UserSid(*user));
               result.status == SettingsStatus::Found) {
        result.status = ReadCapped(file.get(), result.text);
    }
    if (result.status != SettingsStatus::Found) {
        result.text.clear();
    }
    return result;
}

}  // namespace ruvo::platform
