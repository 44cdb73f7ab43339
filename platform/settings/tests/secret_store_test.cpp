// The system's secret store: GNOME Keyring in a private session bus of the test's own on Linux
// (secret_store_session.sh starts it; RUVO_TEST_SECRET_STORE says whether it runs), DPAPI under
// Wine. Nothing of the user's own keyring or profile is touched.
#include "ruvo/platform/secret_store.h"

#include <gtest/gtest.h>

#include <string>

#include "ruvo/testing/scoped_env.h"
#include "ruvo/testing/secret_store_session.h"
#include "ruvo/testing/temp_folder.h"

namespace ruvo::platform {
namespace {

using testing::ScopedEnv;
using testing::SecretStoreRuns;
using testing::TempFolder;

// Kept, found, replaced and forgotten, in Chinese and with full-width digits as typed.
TEST(SecretStoreTest, KeepsFindsReplacesAndForgets) {
    if (!SecretStoreRuns()) {
        GTEST_SKIP() << "no private secret store in this run";
    }
    const TempFolder home;
    const ScopedEnv appData("APPDATA", home.path().c_str());
    ASSERT_EQ(ForgetSecret(), SecretStatus::Kept);
    EXPECT_EQ(LoadSecret().status, SecretStatus::Missing);
    EXPECT_EQ(KeepSecret("密码１２３ and more"), SecretStatus::Kept);
    EXPECT_EQ(LoadSecret().utf8, "密码１２３ and more");
    EXPECT_EQ(KeepSecret("second"), SecretStatus::Kept);
    const KeptSecret kept = LoadSecret();
    EXPECT_EQ(kept.status, SecretStatus::Kept);
    EXPECT_EQ(kept.utf8, "second");
    EXPECT_EQ(ForgetSecret(), SecretStatus::Kept);
    EXPECT_EQ(LoadSecret().status, SecretStatus::Missing);
    EXPECT_EQ(ForgetSecret(), SecretStatus::Kept);
}

#ifndef _WIN32
// Without a Secret Service on the bus nothing is kept, and nothing pretends it was.
TEST(SecretStoreTest, NoServiceKeepsNothing) {
    if (SecretStoreRuns()) {
        GTEST_SKIP() << "a secret store runs in this run";
    }
    const testing::NoSecretStore noStore;
    EXPECT_EQ(KeepSecret("x"), SecretStatus::Unavailable);
    EXPECT_EQ(LoadSecret().status, SecretStatus::Unavailable);
}
#endif

}  // namespace
}  // namespace ruvo::platform
