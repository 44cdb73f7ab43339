#include "ruvo/password/password_keeper.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "ruvo/testing/settings_home.h"

namespace ruvo::password {
namespace {

using ruvo::testing::SettingsHome;

std::string Saved(const std::string& path) {
    const SavedPassword saved = LoadSavedPassword(path);
    return saved.status == SavedPasswordStatus::Found ? saved.password : "<none saved>";
}

// Two windows that read the same file at start and then save at the same moment: however
// their saves interleave, one of them writes and the other finds the file changed, never both
// writing one over the other.
TEST(PasswordKeeper, TwoSavesAtOnceNeverBothWrite) {
    const SettingsHome home;
    const std::string path = home.SettingsFile();
    ASSERT_EQ(home.SavePassword("start"), platform::FileError::None);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(SavePassword(path, "start"), platform::FileError::None);
        PasswordKeeper first(path);
        PasswordKeeper second(path);
        static_cast<void>(first.Load());
        static_cast<void>(second.Load());
        std::atomic<int> ready{0};
        KeepResult firstResult;
        KeepResult secondResult;
        const auto keep = [&ready](PasswordKeeper& keeper, const char* password,
                                   KeepResult& result) {
            ++ready;
            while (ready < 2) {
            }
            result = keeper.Keep(password);
        };
        std::thread a(keep, std::ref(first), "first", std::ref(firstResult));
        std::thread b(keep, std::ref(second), "second", std::ref(secondResult));
        a.join();
        b.join();

        const bool firstSaved = firstResult.outcome == KeepOutcome::Saved;
        const bool secondSaved = secondResult.outcome == KeepOutcome::Saved;
        ASSERT_NE(firstSaved, secondSaved);
        EXPECT_EQ((firstSaved ? secondResult : firstResult).outcome, KeepOutcome::Overtaken);
        EXPECT_EQ(Saved(path), firstSaved ? "first" : "second");
    }
}

// What a window meets when it saves: the file as it left it, its own password there already,
// or another window's.
TEST(PasswordKeeper, WritesOnlyOverWhatItKnows) {
    const SettingsHome home;
    const std::string path = home.SettingsFile();
    PasswordKeeper keeper(path);
    EXPECT_EQ(keeper.Load().status, SavedPasswordStatus::Missing);

    EXPECT_EQ(keeper.Keep("mine").outcome, KeepOutcome::Saved);
    EXPECT_EQ(keeper.Keep("mine").outcome, KeepOutcome::AlreadyHeld);
    EXPECT_EQ(keeper.Keep("mine", HeldPassword::Rewritten).outcome, KeepOutcome::AlreadyHeld);

    ASSERT_EQ(SavePassword(path, "another window's"), platform::FileError::None);
    EXPECT_EQ(keeper.Keep("mine again").outcome, KeepOutcome::Overtaken);
    EXPECT_EQ(Saved(path), "another window's");
    // The other window's password, chosen here too, is what the file holds: nothing to write,
    // and from then on the keeper knows the file again.
    EXPECT_EQ(keeper.Keep("another window's").outcome, KeepOutcome::AlreadyHeld);
    EXPECT_EQ(keeper.Keep("mine again").outcome, KeepOutcome::Saved);
    EXPECT_EQ(Saved(path), "mine again");
}

TEST(PasswordKeeper, WithoutSettingsPathNothingIsKept) {
    PasswordKeeper keeper(std::nullopt);
    EXPECT_EQ(keeper.Load().status, SavedPasswordStatus::Missing);
    const KeepResult result = keeper.Keep("password");
    EXPECT_EQ(result.outcome, KeepOutcome::Failed);
    EXPECT_FALSE(result.kept());
}

}  // namespace
}  // namespace ruvo::password
