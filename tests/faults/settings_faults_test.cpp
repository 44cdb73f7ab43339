// The settings file: private whatever the umask, and a save that fails or is killed at any
// file call keeps the password saved before.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "fault_runner.h"
#include "ruvo/password/password_store.h"
#include "string_box.h"
#include "support/temp_folder.h"

namespace ruvo::testing {
namespace {

mode_t ModeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

std::string LoadedPassword(const std::string& path) {
    StringBox box("<not loaded>");
    password::LoadPassword(box, path);
    return box.Text();
}

TEST(SettingsFaults, FileAndFolderStayPrivateUnderAnyUmask) {
    const char* previousXdg = std::getenv("XDG_CONFIG_HOME");
    const std::string keptXdg = previousXdg != nullptr ? previousXdg : "";
    for (const mode_t mask : {0000, 0022, 0027, 0077, 0277, 0777}) {
        SCOPED_TRACE(mask);
        const TempFolder folder;
        ASSERT_EQ(::setenv("XDG_CONFIG_HOME", folder.path().c_str(), 1), 0);
        const mode_t previous = ::umask(mask);
        StringBox first("first");
        StringBox second("second");
        const auto firstSave = password::SavePassword(first);
        const mode_t afterFirst = ModeOf(folder / "ruvo/RUVO.ini");
        // A file made readable by hand becomes private again at the next save.
        ::chmod((folder / "ruvo/RUVO.ini").c_str(), 0644);
        const auto secondSave = password::SavePassword(second);
        ::umask(previous);

        EXPECT_EQ(firstSave, platform::FileError::None);
        EXPECT_EQ(secondSave, platform::FileError::None);
        EXPECT_EQ(ModeOf(folder / "ruvo"), 0700u);
        EXPECT_EQ(afterFirst, 0600u);
        EXPECT_EQ(ModeOf(folder / "ruvo/RUVO.ini"), 0600u);
        EXPECT_EQ(LoadedPassword(folder / "ruvo/RUVO.ini"), "second");
    }
    if (previousXdg != nullptr) {
        ::setenv("XDG_CONFIG_HOME", keptXdg.c_str(), 1);
    } else {
        ::unsetenv("XDG_CONFIG_HOME");
    }
}

class SettingsSaveFaults : public ::testing::TestWithParam<FaultAction> {
protected:
    void SetUp() override {
        if (const auto why = WhyNoFaultInjection()) {
            GTEST_SKIP() << *why;
        }
    }
};

TEST_P(SettingsSaveFaults, KeepsThePreviousPassword) {
    const TempFolder folder;
    const std::string path = folder / "RUVO.ini";
    ASSERT_TRUE(RunDriver({"save-password", path, "old password"}).succeeded());
    const std::string oldFile = ReadTestFile(path);
    const auto reset = [&] {
        for (const std::string& name : folder.Entries()) {
            std::filesystem::remove_all(folder / name);
        }
        WriteTestFile(path, oldFile);
        ::chmod(path.c_str(), 0600);
    };
    const DriverArgs save = {"save-password", path, "new password"};
    reset();
    const auto faults = FaultsDuringSave(TraceSave(save), FileCalls(), GetParam());
    ASSERT_FALSE(faults.empty());

    Tally tally;
    for (const Fault& fault : faults) {
        SCOPED_TRACE(Describe(fault));
        reset();
        const ProcessEnd end = RunDriverWith(save, fault);
        tally.Count(end);
        const std::string loaded = LoadedPassword(path);
        if (end.succeeded()) {
            EXPECT_EQ(loaded, "new password");
        } else if (end.failed()) {
            EXPECT_EQ(loaded, "old password");
        } else {
            ASSERT_TRUE(end.killed) << "the save ended with status " << end.code;
            EXPECT_TRUE(loaded == "old password" || loaded == "new password") << loaded;
        }
        EXPECT_EQ(ModeOf(path), 0600u);
        if (end.killed || IsRemoval(fault)) {
            ASSERT_TRUE(RunDriver({"write", folder / "another", "1"}).succeeded());
        }
        EXPECT_FALSE(HoldsTemporaries(folder.path()));
    }
    tally.Print("settings file save, " + Describe(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(FailedOrKilled, SettingsSaveFaults,
                         ::testing::Values(FaultAction::FailWithEio, FaultAction::Kill),
                         [](const auto& param) {
                             return std::string(param.param == FaultAction::Kill ? "Killed"
                                                                                 : "Failed");
                         });

}  // namespace
}  // namespace ruvo::testing
