#include "ruvo/password/password_keeper.h"

#include <utility>

#include "ruvo/platform/settings_location.h"
#include "ruvo/platform/settings_lock.h"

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

KeepResult PasswordKeeper::Keep(std::string_view password, HeldPassword held) {
    if (!path_) {
        return {KeepOutcome::Failed, platform::FileError::NotFound};
    }
    // From the reading to the reading back, no other window's save comes between.
    const platform::SettingsLock lock(*path_);
    const std::string kept = password.empty() ? DefaultPassword(*path_) : std::string(password);
    const SavedPassword now = LoadSavedPassword(*path_);
    const bool alreadyHeld = now.status == SavedPasswordStatus::Found && now.password == kept;
    if (alreadyHeld) {
        known_ = now;
        if (held == HeldPassword::Left) {
            return {KeepOutcome::AlreadyHeld};
        }
    } else if (!Same(now, known_)) {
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
    return {alreadyHeld ? KeepOutcome::AlreadyHeld : KeepOutcome::Saved};
}

}  // namespace ruvo::password
