// A settings file or folder that someone else could have written: the window starts with its
// built-in password and says why, once the welcome notice is gone. One that cannot be read is
// said likewise.

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <fstream>
#include <functional>
#include <string>

#include "ruvo/testing/settings_home.h"
#include "ruvo/wording/saved_password_words.h"
#include "window_fixture.h"

namespace ruvo::app::testing {
namespace {

struct Case {
    const char* name;
    bool onFile;
    mode_t mode;
    bool foreign;  // given to nobody
    Text warning;
};

const Case kCases[] = {
    {"GroupWritableFile", true, 0660, false, Text::SettingsFileWritableByOthers},
    {"ForeignFile", true, 0600, true, Text::SettingsFileNotOwned},
    {"WorldWritableFolder", false, 0703, false, Text::SettingsFolderWritableByOthers},
    {"ForeignFolder", false, 0700, true, Text::SettingsFolderNotOwned},
};

class UntrustedSettingsTest : public WindowTest, public ::testing::WithParamInterface<Case> {};

TEST_P(UntrustedSettingsTest, WindowKeepsTheDefaultAndWarns) {
    const Case& c = GetParam();
    const passwd* nobody = ::getpwnam("nobody");
    if (c.foreign && (::geteuid() != 0 || nobody == nullptr)) {
        GTEST_SKIP() << "giving a file to another user needs root and a user nobody";
    }
    const std::string folder = SettingsFolder().toStdString();
    const std::string path = SettingsFile().toStdString();
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    // A planted password and a planted default.
    std::ofstream(path) << ruvo::testing::SettingsText("planted", "planted");
    const std::string loosened = c.onFile ? path : folder;
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    ASSERT_EQ(::chmod(loosened.c_str(), c.mode), 0);
    if (c.foreign) {
        ASSERT_EQ(::chown(loosened.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    }

    MainWindow& window = StartWindow();

    EXPECT_EQ(Control<QLineEdit>(window, "passwordEdit")->text(), BuiltInDefaultPassword());
    ASSERT_EQ(shown_.size(), 2u);
    const ShownBox& warning = shown_[1];
    EXPECT_FALSE(warning.windowVisible);
    EXPECT_EQ(warning.request.icon, MessageBoxRequest::Icon::Warning);
    EXPECT_EQ(warning.request.owner, &window);
    EXPECT_EQ(warning.request.title, Row(Text::UntrustedSettingsTitle));
    EXPECT_EQ(warning.request.text,
              Row(c.warning) + QLatin1Char('\n') + QString::fromStdString(path));
}

// Root running with another user's home (sudo -E): the window says at start that nothing will
// be saved, and closing it makes no folder there.
TEST_F(WindowTest, OtherUsersHomeGetsNoSettingsFolderAndTheWindowSaysSo) {
    const passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || nobody == nullptr) {
        GTEST_SKIP() << "giving a folder to another user needs root and a user nobody";
    }
    const std::string home = QFileInfo(SettingsFolder()).path().toStdString();
    ASSERT_EQ(::chown(home.c_str(), nobody->pw_uid, nobody->pw_gid), 0);

    MainWindow& window = StartWindow();
    CloseWindow(window);

    ASSERT_EQ(shown_.size(), 2u);
    const ShownBox& warning = shown_[1];
    EXPECT_FALSE(warning.windowVisible);
    EXPECT_EQ(warning.request.icon, MessageBoxRequest::Icon::Warning);
    EXPECT_EQ(warning.request.title, Row(Text::UntrustedSettingsTitle));
    EXPECT_EQ(warning.request.text,
              Row(Text::SettingsInOtherUsersFolder) + QLatin1Char('\n') + SettingsFile());
    EXPECT_FALSE(QFileInfo::exists(SettingsFolder()));
}

// A named pipe where the settings file should be, or a file this user may not read: the window
// neither waits on it nor starts silently with the empty password it leaves.
TEST_F(WindowTest, SettingsFileThatCannotBeReadIsSaidAtStart) {
    const struct {
        const char* name;
        bool needsOrdinaryUser;  // root reads every file
        std::function<int(const char* path)> make;
        password::SavedPasswordStatus status;
    } cases[] = {
        {"NamedPipe", false, [](const char* path) { return ::mkfifo(path, 0600); },
         password::SavedPasswordStatus::IsFifo},
        {"NoReadRight", true,
         [](const char* path) {
             std::ofstream(path) << ruvo::testing::SettingsText("hidden");
             return ::chmod(path, 0200);
         },
         password::SavedPasswordStatus::Unreadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsOrdinaryUser && ::geteuid() == 0) {
            continue;
        }
        const std::string path = SettingsFile().toStdString();
        ASSERT_EQ(::mkdir(SettingsFolder().toStdString().c_str(), 0700), 0);
        ASSERT_EQ(c.make(path.c_str()), 0);
        shown_.clear();

        MainWindow& window = StartWindow();

        ASSERT_EQ(shown_.size(), 2u);
        EXPECT_EQ(shown_[1].request.text,
                  Row(*wording::SavedPasswordWords(c.status)) + QLatin1Char('\n') + SettingsFile());
        EXPECT_EQ(window.Password(), "");
        CloseWindow(window);
        ASSERT_TRUE(QDir(SettingsFolder()).removeRecursively());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, UntrustedSettingsTest, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace ruvo::app::testing
