#include "ruvo/password/password_keeper.h"

#include <utility>

#include "ruvo/platform/settings_location.h"

namespace ruvo::password {
namespace {

bool Same(const SavedPassword& a, const SavedPassword& b) {
    return a.status == b.status && a.password == b.password;
}

}  // namespace

PasswordKeeper::PasswordKeeper() : PasswordKeeper(platform::UserSettingsPath()) {}

PasswordKeeper::PasswordKeeper(std::optional<std::string> settingsPath)
    : path_(std::move(settingsPath)) {}

SavedPassword PasswordKeeper::Load() {
    known_ = path_ ? LoadSavedPassword(*path_) : SavedPassword{};
    return known_;
}

KeepResult PasswordKeeper::Keep(std::string_view password) {
    if (!path_) {
        return {KeepOutcome::Failed, platform::FileError::NotFound};
    }
    const std::string kept = password.empty() ? DefaultPassword(*path_) : std::string(password);
    const SavedPassword now = LoadSavedPassword(*path_);
    if (now.status == SavedPasswordStatus::Found && now.password == kept) {
        known_ = now;
        return {KeepOutcome::AlreadyHeld};
    }
    if (!Same(now, known_)) {
        return {KeepOutcome::Overtaken};
    }
    if (const platform::FileError error = SavePassword(*path_, kept);
        error != platform::FileError::None) {
        return {KeepOutcome::Failed, error};
    }
    // Read back rather than assumed: a value the file cannot carry whole comes back otherwise,
    // and that is what the next comparison will meet.
    known_ = LoadSavedPassword(*path_);
    if (known_.status != SavedPasswordStatus::Found || known_.password != kept) {
        return {KeepOutcome::Failed, platform::FileError::WriteFailed};
    }
    return {KeepOutcome::Saved};
}

}  // namespace ruvo::password
