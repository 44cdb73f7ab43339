/*
 * Counts four statuses as untrusted: the settings file or its folder is owned by another user or
 * writable by others. Every other status is not.
 */
#include "ruvo/platform/settings_file.h"

namespace ruvo::platform {

bool IsUntrusted(SettingsStatus status) {
    switch (status) {
        case SettingsStatus::FileNotOwned:
        case SettingsStatus::FileWritableByOthers:
        case SettingsStatus::FolderNotOwned:
        case SettingsStatus::FolderWritableByOthers:
            return true;
        default:
            return false;
    }
}

}  // namespace ruvo::platform
