// The settings-file reader on any file content: no crash, no read out of bounds, and a
// value no longer than the read limit.

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ruvo/password/password_box.h"
#include "ruvo/password/password_store.h"
#include "ruvo/platform/ini_file.h"

namespace {

// "加密数据" and "加密" in GB18030, the section and key Ruvo reads.
const std::string kSection = "\xBC\xD3\xC3\xDC\xCA\xFD\xBE\xDD";
const std::string kKey = "\xBC\xD3\xC3\xDC";

class StringBox : public ruvo::password::PasswordBox {
public:
    [[nodiscard]] std::string Text() const override { return text_; }
    void SetText(const std::string& text) override { text_ = text; }

private:
    std::string text_;
};

// The fuzzer's bytes as a file in memory, reached by a path like any settings file. Private
// to this user, as a settings file must be to be read.
int PrivateMemoryFile() {
    const int file = ::memfd_create("ruvo-settings", MFD_CLOEXEC);
    return file >= 0 && ::fchmod(file, 0600) == 0 ? file : -1;
}

const std::string& SettingsPath(int& fd) {
    static const int file = PrivateMemoryFile();
    static const std::string path = "/proc/self/fd/" + std::to_string(file);
    fd = file;
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    int fd = -1;
    const std::string& path = SettingsPath(fd);
    if (fd < 0 || ::ftruncate(fd, 0) != 0 ||
        ::pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) {
        std::abort();
    }
    const ruvo::platform::IniLookup lookup = ruvo::platform::ReadIniValue(path, kSection, kKey);
    if (lookup.value && lookup.value->size() > ruvo::platform::kIniValueReadLimit) {
        std::abort();
    }
    const ruvo::platform::IniTextLookup found = ruvo::platform::FindIniValue(
        std::string_view(reinterpret_cast<const char*>(data), size), kSection, kKey);
    if (found.value && found.value->size() > ruvo::platform::kIniValueReadLimit) {
        std::abort();
    }
    const ruvo::password::SavedPassword saved = ruvo::password::ReadSavedPassword(path);
    if ((saved.status == ruvo::password::SavedPasswordStatus::Found) == saved.password.empty()) {
        std::abort();
    }
    (void)ruvo::password::DefaultPassword(path);
    StringBox box;
    ruvo::password::LoadPassword(box, path);
    return 0;
}
