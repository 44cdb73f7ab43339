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

}  // namespace ruvo::testing
