#pragma once

#include <string>
#include <string_view>

namespace ruvo::platform {

// The system's own store of secrets, for a password that must not stand in the settings file in
// a form anyone who reads the file can undo: the Secret Service (GNOME Keyring, KWallet) on
// Linux; on Windows a file beside the settings file that only this user's Windows login opens
// (DPAPI). Ruvo keeps one secret there, the strong format's password, as UTF-8 text.

enum class SecretStatus {
    Kept,         // done; or, when loading, found
    Missing,      // nothing is kept
    Unavailable,  // no store answers (no Secret Service on the session bus, a locked keyring
                  // nobody unlocked, no profile to protect it with)
};

struct KeptSecret {
    SecretStatus status = SecretStatus::Missing;
    std::string utf8 = {};  // set exactly when status is Kept
};

[[nodiscard]] SecretStatus KeepSecret(std::string_view utf8);
[[nodiscard]] KeptSecret LoadSecret();
// Kept when there is nothing left to forget.
[[nodiscard]] SecretStatus ForgetSecret();

}  // namespace ruvo::platform
