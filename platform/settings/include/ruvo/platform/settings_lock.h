#pragma once

#include <memory>
#include <string>

namespace ruvo::platform {

// Held by one process at a time while it reads the settings file and then writes it, so that two
// windows saving at the same moment take turns and each sees what the other wrote. Waits while
// another process holds it; a settings file whose folder does not exist yet, or a system that
// cannot lock it (some network file systems), is not locked, and the save goes on unlocked.
class SettingsLock {
public:
    explicit SettingsLock(const std::string& settingsPath);
    ~SettingsLock();

    SettingsLock(const SettingsLock&) = delete;
    SettingsLock& operator=(const SettingsLock&) = delete;

private:
    struct Native;
    std::unique_ptr<Native> native_;
};

}  // namespace ruvo::platform
