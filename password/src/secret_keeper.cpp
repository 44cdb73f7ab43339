/*
 * Keeps a password in the secret store only when the store still holds what this keeper last read
 * or wrote. The comparison is made under the settings lock where a path is known.
 */
#include "ruvo/password/secret_keeper.h"

#include <utility>

#include "ruvo/platform/settings_lock.h"

namespace ruvo::password {
namespace {

using platform::SecretStatus;

bool Same(const KeptPassword& a, const KeptPassword& b) {
    return a.status == b.status && a.password == b.password;
}

}  // namespace

SecretKeeper::SecretKeeper(std::optional<std::string> settingsPath)
    : path_(std::move(settingsPath)) {}

KeptPassword SecretKeeper::Load() {
    known_ = LoadKeptPassword();
    return known_;
}

SecretKeepResult SecretKeeper::Keep(std::string_view password) {
    if (password.empty()) {
        return {KeepOutcome::Failed, SecretStatus::Missing};
    }
    // From the reading to the writing, no other window's save comes between.
    std::optional<platform::SettingsLock> lock;
    // Without a path there is no lock, and nothing keeps two windows' saves apart.
    if (path_) {
        lock.emplace(*path_);
    }
    const KeptPassword now = LoadKeptPassword();
    // A store that does not answer fails rather than counting as overtaken.
    if (now.status == SecretStatus::Unavailable) {
        return {KeepOutcome::Failed, SecretStatus::Unavailable};
    }
    if (now.status == SecretStatus::Kept && now.password == password) {
        known_ = now;
        return {KeepOutcome::AlreadyHeld, SecretStatus::Kept};
    }
    // known_ starts Missing, so before Load a store already holding a password overtakes.
    if (!Same(now, known_)) {
        return {KeepOutcome::Overtaken, now.status};
    }
    const SecretStatus status = KeepPassword(password);
    if (status != SecretStatus::Kept) {
        return {KeepOutcome::Failed, status};
    }
    // Recorded as written rather than read back.
    known_ = {.status = SecretStatus::Kept, .password = std::string(password)};
    return {KeepOutcome::Saved, SecretStatus::Kept};
}

}  // namespace ruvo::password
