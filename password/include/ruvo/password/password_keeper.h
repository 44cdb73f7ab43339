#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ruvo/password/password_store.h"
#include "ruvo/platform/file_error.h"

namespace ruvo::password {

// How a request to keep a password in the settings file ended.
enum class KeepOutcome {
    Saved,        // written now
    AlreadyHeld,  // the file already held it; nothing was written
    Failed,       // not written, or not read back as written: not to be relied on
    Overtaken,    // the file holds a password this keeper neither read nor wrote: left alone
};

// Whether a password the file already holds is written again: once at start, to learn whether
// the file takes a write at all (a read-only file, a full disk), while there is time to say so.
enum class HeldPassword { Left, Rewritten };

struct KeepResult {
    KeepOutcome outcome = KeepOutcome::Failed;
    platform::FileError error = platform::FileError::None;  // when Failed

    [[nodiscard]] bool kept() const {
        return outcome == KeepOutcome::Saved || outcome == KeepOutcome::AlreadyHeld;
    }
};

// One window's hold on the settings file it shares with every other window of the same user.
// The keeper remembers what the file held when it read it at start, and what it wrote since.
// Before each save it reads the file again, and writes only when the file still holds what the
// keeper knows: a password another window saved meanwhile (perhaps one that encrypted a
// document whose original is gone) is never written over.
class PasswordKeeper {
public:
    // The user's own settings file (UserSettingsPath), or the one at the path.
    PasswordKeeper();
    explicit PasswordKeeper(std::optional<std::string> settingsPath);

    // Reads the saved password, as LoadSavedPassword does, and takes what the file holds as
    // known.
    [[nodiscard]] SavedPassword Load();

    // Saves the password (GB18030 bytes; the default password in place of an empty one) as
    // SavePassword does, unless the file holds what the keeper does not know, or already holds
    // the password and `held` leaves it. Without a settings path nothing is saved: Failed with
    // NotFound.
    [[nodiscard]] KeepResult Keep(std::string_view password,
                                  HeldPassword held = HeldPassword::Left);

    [[nodiscard]] const std::optional<std::string>& SettingsPath() const { return path_; }

private:
    std::optional<std::string> path_;
    SavedPassword known_;
};

}  // namespace ruvo::password
