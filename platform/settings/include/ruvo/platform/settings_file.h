#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ruvo::platform {

// The settings file is never read past this size: it holds a few short lines, and a larger
// file is reported rather than loaded into memory whole.
inline constexpr std::size_t kSettingsFileSizeLimit = 64 * 1024;

// What a settings file at a path is, and whether one of its values could be read.
enum class SettingsStatus {
    Found,                   // read; the value asked for is there and not empty
    Missing,                 // nothing at the path
    Unreadable,              // no rights to it, or an I/O error
    IsFolder,                // a folder at the path
    IsFifo,                  // a named pipe at the path
    IsDevice,                // a character or block device at the path
    NotRegular,              // a socket or another entry that is not a plain file
    TooLarge,                // larger than kSettingsFileSizeLimit
    Corrupt,                 // not INI text: it holds a zero byte or cannot be parsed
    NoValue,                 // the section or key is missing or its value empty
    FileNotOwned,            // the file belongs to another user
    FileWritableByOthers,    // the file's group or other users may write it
    FolderNotOwned,          // the file's folder belongs to another user
    FolderWritableByOthers,  // the folder's group or other users may write in it
};

// A file or folder someone else could have written: what it holds may be theirs.
[[nodiscard]] bool IsUntrusted(SettingsStatus status);

struct SettingsText {
    SettingsStatus status = SettingsStatus::Missing;  // Found when text holds the whole file
    std::string text;
};

// What is at the path, without opening it: Found for a plain file that this user owns and
// only this user may write, in a folder of the same kind. A FIFO or a device is named, never
// opened, so that nothing blocks on it or wakes it.
[[nodiscard]] SettingsStatus CheckSettingsFile(const std::string& path);

// The whole file when CheckSettingsFile finds it trusted and it is within the size limit.
[[nodiscard]] SettingsText ReadSettingsFile(const std::string& path);

}  // namespace ruvo::platform
