#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "ruvo/platform/file_error.h"

namespace ruvo::platform {

// A value comes back cut to this many bytes, as a 10 240-byte buffer with its terminating
// zero holds; longer values only arise from editing the file by hand.
inline constexpr std::size_t kIniValueReadLimit = 10239;

// Sections, keys and values are raw bytes (GB18030 for this program's own names), compared
// byte for byte. The file holds one "key=value" per line with blanks around the value trimmed,
// so a value comes back byte for byte only when it holds no zero byte, no carriage return or
// line feed, and no blank or tab at either end. This tells whether a value is one of those.
[[nodiscard]] bool IniCarriesUnchanged(std::string_view value);

struct IniLookup {
    FileError error = FileError::None;  // NotFound: there is no file at the path
    std::optional<std::string> value;   // nothing when the section or the key is missing
};

struct IniTextLookup {
    bool corrupt = false;              // not INI text: a zero byte in it, or it cannot be parsed
    std::optional<std::string> value;  // nothing when the section or the key is missing
};

// Finds one value in the text of an INI file, at most kIniValueReadLimit bytes of it.
[[nodiscard]] IniTextLookup FindIniValue(std::string_view text, std::string_view section,
                                         std::string_view key);

// Reads one value of an INI file, at most kIniValueReadLimit bytes of it. A file larger than
// kSettingsFileSizeLimit is not read (TooLarge).
[[nodiscard]] IniLookup ReadIniValue(const std::string& path, std::string_view section,
                                     std::string_view key);

struct IniWriteResult {
    bool valueRefused = false;              // the value would not come back as written
    FileError fileError = FileError::None;  // the old file could not be read or the new written
    [[nodiscard]] bool ok() const { return !valueRefused && fileError == FileError::None; }
};

enum class IniOtherEntries { Keep, Drop };

// Sets one value, creating the file, the section and the key as needed and keeping every other
// entry unless told to drop them. The file is replaced atomically and gets mode 0600 whatever
// the umask, since it may hold a secret. When keeping, nothing is written if the value is
// refused or a file exists at the path but cannot be read (or is larger than
// kSettingsFileSizeLimit), since rewriting it would drop its other entries.
[[nodiscard]] IniWriteResult WriteIniValue(const std::string& path, std::string_view section,
                                           std::string_view key, std::string_view value,
                                           IniOtherEntries others = IniOtherEntries::Keep);

}  // namespace ruvo::platform
