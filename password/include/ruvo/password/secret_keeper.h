#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ruvo/password/password_keeper.h"
#include "ruvo/password/password_store.h"
#include "ruvo/platform/secret_store.h"

namespace ruvo::password {

// How a request to keep a password in the secret store ended: Saved, AlreadyHeld, Failed when
// no store took it, or Overtaken when the store holds a password this keeper does not know; and
// what the store answered.
struct SecretKeepResult {
    KeepOutcome outcome = KeepOutcome::Failed;
    platform::SecretStatus status = platform::SecretStatus::Unavailable;

    [[nodiscard]] bool kept() const {
        return outcome == KeepOutcome::Saved || outcome == KeepOutcome::AlreadyHeld;
    }
};

// One window's hold on the password kept in the system's secret store, which every window of
// the user shares. As PasswordKeeper does for the settings file, it writes only over a password
// it read or wrote itself: one that another window kept (perhaps the password of a document whose
// original is gone) is never written over. Until Load it knows of no password there.
class SecretKeeper {
public:
    // The settings file's path, if any, names the lock that keeps two windows' saves apart.
    explicit SecretKeeper(std::optional<std::string> settingsPath);

    // Reads the kept password, as LoadKeptPassword does, and takes it as known.
    [[nodiscard]] KeptPassword Load();

    // Keeps the password (GB18030 bytes; an empty one is not kept), unless the store holds a
    // password the keeper does not know.
    [[nodiscard]] SecretKeepResult Keep(std::string_view password);

private:
    std::optional<std::string> path_;
    KeptPassword known_;
};

}  // namespace ruvo::password
