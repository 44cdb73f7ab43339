// The password kept in the system's secret store, which every window of the user shares: a
// GNOME Keyring in a private session bus on Linux (secret_store_session.sh), DPAPI under Wine.
#include "ruvo/password/secret_keeper.h"

#include <gtest/gtest.h>

#include <string>

#include "ruvo/platform/secret_store.h"
#include "ruvo/testing/secret_store_session.h"
#include "ruvo/testing/settings_home.h"

namespace ruvo::password {
namespace {

using platform::SecretStatus;
using ruvo::testing::SecretStoreRuns;
using ruvo::testing::SettingsHome;

// What a window meets when it keeps its password: the store as it left it, its own password
// there already, or another window's, which it leaves alone.
TEST(SecretKeeper, WritesOnlyOverWhatItKnows) {
    if (!SecretStoreRuns()) {
        GTEST_SKIP() << "no private secret store in this run";
    }
    const SettingsHome home;
    ASSERT_EQ(platform::ForgetSecret(), SecretStatus::Kept);
    SecretKeeper keeper(home.SettingsFile());
    EXPECT_EQ(keeper.Load().status, SecretStatus::Missing);

    EXPECT_EQ(keeper.Keep("mine").outcome, KeepOutcome::Saved);
    EXPECT_EQ(keeper.Keep("mine").outcome, KeepOutcome::AlreadyHeld);

    ASSERT_EQ(KeepPassword("another window's"), SecretStatus::Kept);
    const SecretKeepResult overtaken = keeper.Keep("mine again");
    EXPECT_EQ(overtaken.outcome, KeepOutcome::Overtaken);
    EXPECT_FALSE(overtaken.kept());
    EXPECT_EQ(LoadKeptPassword().password, "another window's");
    // The other window's password, chosen here too, is what the store holds: nothing to write,
    // and from then on the keeper knows the store again.
    EXPECT_EQ(keeper.Keep("another window's").outcome, KeepOutcome::AlreadyHeld);
    EXPECT_EQ(keeper.Keep("mine again").outcome, KeepOutcome::Saved);
    EXPECT_EQ(LoadKeptPassword().password, "mine again");

    // A keeper that never read the store does not know what an earlier session left there.
    SecretKeeper unread(home.SettingsFile());
    EXPECT_EQ(unread.Keep("late").outcome, KeepOutcome::Overtaken);
    EXPECT_EQ(keeper.Keep("").outcome, KeepOutcome::Failed);
    EXPECT_EQ(LoadKeptPassword().password, "mine again");
    EXPECT_EQ(platform::ForgetSecret(), SecretStatus::Kept);
}

#ifndef _WIN32
// Without a Secret Service nothing is kept, and the keeper says so.
TEST(SecretKeeper, NoStoreKeepsNothing) {
    if (SecretStoreRuns()) {
        GTEST_SKIP() << "a secret store runs in this run";
    }
    const ruvo::testing::NoSecretStore noStore;
    SecretKeeper keeper(std::nullopt);
    const SecretKeepResult result = keeper.Keep("mine");
    EXPECT_EQ(result.outcome, KeepOutcome::Failed);
    EXPECT_EQ(result.status, SecretStatus::Unavailable);
}
#endif

}  // namespace
}  // namespace ruvo::password
