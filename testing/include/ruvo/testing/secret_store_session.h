#pragma once

#include <cstdlib>
#include <string_view>

namespace ruvo::testing {

// Whether this run has a secret store of its own to keep a password in: DPAPI on Windows, which
// keeps it beside the test's settings file; on Linux a private GNOME Keyring in a private session
// bus, where platform/settings/tests/secret_store_session.sh started one (it says so in
// RUVO_TEST_SECRET_STORE). Without one, nothing of the user's own store is ever touched.
inline bool PrivateSecretStoreRuns() {
#ifdef _WIN32
    return true;
#else
    const char* store = std::getenv("RUVO_TEST_SECRET_STORE");
    return store != nullptr && std::string_view(store) == "running";
#endif
}

}  // namespace ruvo::testing
