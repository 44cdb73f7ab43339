#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>

#include "posix_file.h"
#include "ruvo/platform/settings_lock.h"

namespace ruvo::platform {
namespace {

std::string FolderOf(const std::string& path) {
    const auto lastSlash = path.rfind('/');
    if (lastSlash == std::string::npos) {
        return ".";
    }
    return lastSlash == 0 ? "/" : path.substr(0, lastSlash);
}

}  // namespace

// The lock is the settings folder's own: no file of its own to leave behind, and the folder
// stays the same one while the file in it is replaced.
struct SettingsLock::Native {
    detail::FileDescriptor folder;
};

SettingsLock::SettingsLock(const std::string& settingsPath) : native_(std::make_unique<Native>()) {
    detail::FileDescriptor folder(
        ::open(FolderOf(settingsPath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid()) {
        return;
    }
    int locked = -1;
    do {
        locked = ::flock(folder.get(), LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    if (locked == 0) {
        native_->folder = std::move(folder);
    }
}

// Closing the folder lets the lock go.
SettingsLock::~SettingsLock() = default;

bool SettingsLock::held() const {
    return native_->folder.valid();
}

}  // namespace ruvo::platform
