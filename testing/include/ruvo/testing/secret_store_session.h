#pragma once

#include <optional>
#include <string>

#include "ruvo/testing/scoped_env.h"

namespace ruvo::testing {

// Whether a secret store answers in this run: DPAPI on Windows; on Linux only a private GNOME
// Keyring that secret_store_session.sh started (it sets RUVO_TEST_SECRET_STORE), never the
// user's own.
[[nodiscard]] inline bool SecretStoreRuns() {
#ifdef _WIN32
    return true;
#else
    const std::optional<std::string> store = detail::GetVariable("RUVO_TEST_SECRET_STORE");
    return store == "running";
#endif
}

// For one scope no Secret Service answers, and none is started: the session bus points nowhere
// and there is no display to start one on.
class NoSecretStore {
public:
    NoSecretStore()
        : bus_("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/ruvo-test-bus"),
          display_("DISPLAY", nullptr) {}

private:
    ScopedEnv bus_;
    ScopedEnv display_;
};

}  // namespace ruvo::testing
