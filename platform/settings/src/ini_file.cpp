#include "ruvo/platform/ini_file.h"

// No conversion: sections, keys and values stay the raw bytes of the file. Debian's header
// holds the template bodies back unless asked, to serve its shared library; upstream's is
// header-only and ignores the request. Compiling them here needs nothing linked.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>
#include <sys/stat.h>

#include "ruvo/bytes.h"
#include "ruvo/platform/file_io.h"
#include "ruvo/platform/settings_file.h"

namespace ruvo::platform {

namespace {

constexpr mode_t kSettingsFileMode = 0600;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Names compared byte for byte; a case-blind compare would also fold ASCII letters that stand
// as second bytes of GB18030 characters.
class Ini : public CSimpleIniCaseA {
public:
    Ini() : CSimpleIniCaseA(/*isUtf8=*/false, /*multiKey=*/false, /*multiLine=*/false) {
        SetSpaces(false);  // "key=value", as the Windows profile functions write it
    }
};

bool Parse(Ini& ini, std::string_view text) {
    return ini.LoadData(text.data(), text.size()) >= 0;
}

// The file's entries; a missing file gives no entries and NotFound.
FileError LoadInto(Ini& ini, const std::string& path) {
    const ReadResult file = ReadWholeFile(path, kSettingsFileSizeLimit);
    if (!file.ok()) {
        return file.error;
    }
    return Parse(ini, AsText(file.data)) ? FileError::None : FileError::ReadFailed;
}

std::optional<std::string> ValueOf(const Ini& ini, std::string_view section, std::string_view key) {
    const std::string sectionName(section);
    const std::string keyName(key);
    if (const char* value = ini.GetValue(sectionName.c_str(), keyName.c_str())) {
        return std::string(value).substr(0, kIniValueReadLimit);
    }
    return std::nullopt;
}

}  // namespace

bool IniCarriesUnchanged(std::string_view value) {
    if (value.find_first_of(std::string_view("\0\r\n", 3)) != std::string_view::npos) {
        return false;
    }
    return value.empty() || (!IsBlank(value.front()) && !IsBlank(value.back()));
}

IniTextLookup FindIniValue(std::string_view text, std::string_view section, std::string_view key) {
    Ini ini;
    IniTextLookup lookup;
    // No text file holds a zero byte (a file cut short by a crash may be zeros), and the
    // parser would silently stop at one. Rewriting such a file keeps what it can parse.
    if (text.find('\0') != std::string_view::npos || !Parse(ini, text)) {
        lookup.corrupt = true;
        return lookup;
    }
    lookup.value = ValueOf(ini, section, key);
    return lookup;
}

IniLookup ReadIniValue(const std::string& path, std::string_view section, std::string_view key) {
    Ini ini;
    IniLookup lookup;
    lookup.error = LoadInto(ini, path);
    if (lookup.error == FileError::None) {
        lookup.value = ValueOf(ini, section, key);
    }
    return lookup;
}

IniWriteResult WriteIniValue(const std::string& path, std::string_view section,
                             std::string_view key, std::string_view value, IniOtherEntries others) {
    IniWriteResult result;
    if (!IniCarriesUnchanged(value)) {
        result.valueRefused = true;
        return result;
    }
    Ini ini;
    if (const FileError error =
            others == IniOtherEntries::Keep ? LoadInto(ini, path) : FileError::NotFound;
        error != FileError::None && error != FileError::NotFound) {
        result.fileError = error;
        return result;
    }
    const std::string sectionName(section);
    const std::string keyName(key);
    const std::string valueText(value);
    std::string content;
    if (ini.SetValue(sectionName.c_str(), keyName.c_str(), valueText.c_str()) < 0 ||
        ini.Save(content) < 0) {
        result.fileError = FileError::WriteFailed;
        return result;
    }
    result.fileError = WriteWholeFile(path, AsBytes(content),
                                      WriteOptions{kSettingsFileMode, /*applyUmask=*/false});
    return result;
}

}  // namespace ruvo::platform
