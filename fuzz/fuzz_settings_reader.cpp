// The settings-file reader on any file content: no crash, no read out of bounds, and a
// value no longer than the read limit.

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ruvo/password/password_store.h"
#include "ruvo/password/settings_names.h"
#include "ruvo/platform/ini_file.h"

namespace {

using ruvo::password::kPasswordKey;
using ruvo::password::kSettingsSection;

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
    const ruvo::platform::IniLookup lookup =
        ruvo::platform::ReadIniValue(path, kSettingsSection, kPasswordKey);
    if (lookup.value && lookup.value->size() > ruvo::platform::kIniValueReadLimit) {
        std::abort();
    }
    const ruvo::platform::IniTextLookup found =
        ruvo::platform::FindIniValue(std::string_view(reinterpret_cast<const char*>(data), size),
                                     kSettingsSection, kPasswordKey);
    if (found.value && found.value->size() > ruvo::platform::kIniValueReadLimit) {
        std::abort();
    }
    const ruvo::password::SavedPassword saved = ruvo::password::LoadSavedPassword(path);
    if ((saved.status == ruvo::password::SavedPasswordStatus::Found) == saved.password.empty()) {
        std::abort();
    }
    (void)ruvo::password::DefaultPassword(path);
    return 0;
}
