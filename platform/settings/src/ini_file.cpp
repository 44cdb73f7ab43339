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

// The file's entries; a missing file gives no entries and NotFound.
FileError LoadInto(Ini& ini, const std::string& path) {
    const ReadResult file = ReadWholeFile(path);
    if (!file.ok()) {
        return file.error;
    }
    const std::string_view text = AsText(file.data);
    if (ini.LoadData(text.data(), text.size()) < 0) {
        return FileError::ReadFailed;
    }
    return FileError::None;
}

}  // namespace

bool IniCarriesUnchanged(std::string_view value) {
    if (value.find_first_of(std::string_view("\0\r\n", 3)) != std::string_view::npos) {
        return false;
    }
    return value.empty() || (!IsBlank(value.front()) && !IsBlank(value.back()));
}

IniLookup ReadIniValue(const std::string& path, std::string_view section, std::string_view key) {
    Ini ini;
    IniLookup lookup;
    lookup.error = LoadInto(ini, path);
    if (lookup.error != FileError::None) {
        return lookup;
    }
    const std::string sectionName(section);
    const std::string keyName(key);
    if (const char* value = ini.GetValue(sectionName.c_str(), keyName.c_str())) {
        lookup.value = std::string(value).substr(0, kIniValueReadLimit);
    }
    return lookup;
}

IniWriteResult WriteIniValue(const std::string& path, std::string_view section,
                             std::string_view key, std::string_view value) {
    IniWriteResult result;
    if (!IniCarriesUnchanged(value)) {
        result.valueRefused = true;
        return result;
    }
    Ini ini;
    if (const FileError error = LoadInto(ini, path);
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
