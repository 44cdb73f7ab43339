#include <fcntl.h>

#include "posix/posix_file.h"
#include "ruvo/platform/settings_lock.h"
#include "settings_folder_posix.h"

namespace ruvo::platform {
// The lock is the settings folder's own: no file of its own to leave behind, and the folder
// stays the same one while the file in it is replaced.
struct SettingsLock::Native {
    detail::FileDescriptor folder;
};

SettingsLock::SettingsLock(const std::string& settingsPath) : native_(std::make_unique<Native>()) {
    detail::FileDescriptor folder(
        ::open(detail::SettingsFolderOf(settingsPath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid()) {
        return;
    }
    if (detail::LockExclusively(folder.get(), 0)) {
        native_->folder = std::move(folder);
    }
}

// Closing the folder lets the lock go.
SettingsLock::~SettingsLock() = default;

}  // namespace ruvo::platform
