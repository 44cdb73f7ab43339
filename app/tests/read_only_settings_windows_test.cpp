// A read-only settings file takes no write on Windows: the window says so at start, and says
// again that a password chosen since is not saved, rather than let it be lost at the close.

#include <QFile>
#include <QPushButton>
#include <QTest>

#include "ruvo/password/password_store.h"
#include "window_fixture.h"

namespace ruvo::app::testing {
namespace {

TEST_F(WindowTest, ReadOnlySettingsFileIsSaidAtStartAndWhenAPasswordIsDrawn) {
    const std::string path = SettingsFile().toStdString();
    ASSERT_EQ(password::SavePassword(path, "old password"), platform::FileError::None);
    ASSERT_TRUE(QFile::setPermissions(SettingsFile(), QFile::ReadOwner | QFile::ReadUser));

    MainWindow& window = StartWindow();
    ASSERT_EQ(shown_.size(), 2u);
    EXPECT_EQ(shown_[1].request.text,
              Row(Text::SettingsNotWritable) + QLatin1Char('\n') + SettingsFile());

    ClickHeader(window, 3);
    QTest::mouseClick(Control<QPushButton>(window, "randomPasswordButton"), Qt::LeftButton);
    ASSERT_EQ(shown_.size(), 3u);
    EXPECT_EQ(shown_[2].request.text,
              Row(Text::PasswordNotSaved) + QLatin1Char('\n') + SettingsFile());
    EXPECT_EQ(password::LoadSavedPassword(path).password, "old password");

    // The test's folder goes with the test; a read-only file would stay behind.
    QFile::setPermissions(SettingsFile(), QFile::ReadOwner | QFile::WriteOwner);
}

}  // namespace
}  // namespace ruvo::app::testing
