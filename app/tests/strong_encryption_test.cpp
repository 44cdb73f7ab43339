// Strong encryption from the window: the choice on the settings page, saved with the settings;
// the default password, and passwords the strong format cannot key with, refused before anything
// is written; the password kept in the system's secret store and never in the settings file; a
// strong copy of a document with a Chinese name, read back by the same window. In the ordinary
// run no secret store answers on Linux (the session bus is pointed nowhere), so the user's own
// keyring is never touched; the same cases run again inside a private GNOME Keyring
// (secret_store_session.sh), and under Wine with DPAPI in the test's own settings home.

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "drop_fixture.h"
#include "ruvo/app/function_tab_widget.h"
#include "ruvo/password/password_store.h"
#include "ruvo/platform/encoding.h"
#include "ruvo/testing/secret_store_session.h"
#include "ruvo/testing/settings_home.h"

namespace ruvo::app::testing {
namespace {

using ruvo::testing::SecretStoreRuns;

constexpr int kSettingsPage = 3;

class StrongEncryptionTest : public DropTest {
protected:
    void SetUp() override {
        DropTest::SetUp();
        if (!SecretStoreRuns()) {
            noStore_.emplace();
        }
    }

    QCheckBox* StrongCheck(const MainWindow& window) const {
        return Control<QCheckBox>(window, "strongEncryptionCheck");
    }

    // Ticks or unticks 强加密 on the settings page as the user does.
    void ChooseStrong(const MainWindow& window, bool strong) const {
        ClickHeader(window, kSettingsPage);
        if (StrongCheck(window)->isChecked() != strong) {
            QTest::mouseClick(StrongCheck(window), Qt::LeftButton);
        }
        ASSERT_EQ(StrongCheck(window)->isChecked(), strong);
    }

    // The password the settings file holds now, or why it holds none.
    [[nodiscard]] std::string Saved() const {
        const password::SavedPassword saved =
            password::LoadSavedPassword(SettingsFile().toStdString());
        return saved.status == password::SavedPasswordStatus::Found ? saved.password
                                                                    : "<none saved>";
    }

    [[nodiscard]] bool StrongSaved() const {
        return password::LoadStrongChoice(SettingsFile().toStdString());
    }

    void PressRandom(const MainWindow& window) const {
        QTest::mouseClick(Control<QPushButton>(window, "randomPasswordButton"), Qt::LeftButton);
    }

private:
    std::optional<ruvo::testing::NoSecretStore> noStore_;
};

// The choice is saved at once and restored at the next start. While it is on, the settings file
// holds only the default password's form: the password is in the secret store, or, where none
// answers, nowhere, and the settings page says so. Turned off, the file holds it again.
TEST_F(StrongEncryptionTest, ChoiceIsSavedAndThePasswordKeptOutOfTheSettingsFile) {
    const std::string builtIn(password::kBuiltInDefaultPassword);
    MainWindow& first = StartWindow();
    EXPECT_FALSE(StrongCheck(first)->isChecked());
    PressRandom(first);
    const std::string exchangePassword = first.Password();
    ASSERT_EQ(Saved(), exchangePassword);

    ChooseStrong(first, true);
    EXPECT_TRUE(StrongSaved());
    EXPECT_EQ(Saved(), builtIn) << "nothing of the password stays in the file";
    PressRandom(first);
    const std::string strongPassword = first.Password();
    EXPECT_NE(strongPassword, exchangePassword);
    EXPECT_EQ(Saved(), builtIn);
    auto* note = Control<QLabel>(first, "secretStoreNoteLabel");
    EXPECT_EQ(note->isVisible(), !SecretStoreRuns());
    EXPECT_EQ(note->text(), Row(Text::SecretStoreUnavailable));
    if (SecretStoreRuns()) {
        EXPECT_EQ(password::LoadKeptPassword().password, strongPassword);
    }
    CloseWindow(first);
    EXPECT_EQ(Saved(), builtIn) << "nor after the close";

    MainWindow& second = StartWindow();
    EXPECT_TRUE(StrongCheck(second)->isChecked());
    EXPECT_EQ(second.Password(), SecretStoreRuns() ? strongPassword : builtIn);
    EXPECT_EQ(Saved(), builtIn);

    ChooseStrong(second, false);
    EXPECT_FALSE(StrongSaved());
    EXPECT_EQ(Saved(), second.Password());
    EXPECT_FALSE(Control<QLabel>(second, "secretStoreNoteLabel")->isVisible());
    CloseWindow(second);
}

// Two windows share the secret store as they share the settings file: a window never writes
// over a password another window kept there since, and says so.
TEST_F(StrongEncryptionTest, AnotherWindowsKeptPasswordIsNeverWrittenOver) {
    if (!SecretStoreRuns()) {
        GTEST_SKIP() << "no secret store in this run";
    }
    MainWindow& first = StartWindow();
    ChooseStrong(first, true);
    PressRandom(first);
    MainWindow& second = StartWindow();
    ASSERT_TRUE(StrongCheck(second)->isChecked());
    EXPECT_EQ(second.Password(), first.Password());
    PressRandom(second);
    const std::string secondPassword = second.Password();
    ASSERT_EQ(password::LoadKeptPassword().password, secondPassword);

    shown_.clear();
    PressRandom(first);
    EXPECT_EQ(password::LoadKeptPassword().password, secondPassword);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_.front().request.text, Row(Text::SecretKeptByOtherWindow));
}

// With strong encryption on, 随机加解密码 gives three groups of six characters that cannot be
// taken for one another; off, the exchange format's 38 letters.
TEST_F(StrongEncryptionTest, RandomPasswordTakesTheStrongShape) {
    MainWindow& window = StartWindow();
    ChooseStrong(window, true);
    const QRegularExpression strongShape(
        QStringLiteral("^[2-9a-hjkmnp-zA-HJ-NP-Z]{6}-[2-9a-hjkmnp-zA-HJ-NP-Z]{6}-"
                       "[2-9a-hjkmnp-zA-HJ-NP-Z]{6}$"));
    std::string last;
    for (int draw = 0; draw < 3; ++draw) {
        PressRandom(window);
        const QString password = QString::fromStdString(window.Password());
        EXPECT_TRUE(strongShape.match(password).hasMatch()) << password.toStdString();
        EXPECT_NE(window.Password(), last);
        last = window.Password();
    }
    ChooseStrong(window, false);
    PressRandom(window);
    EXPECT_EQ(window.Password().size(), 38u);
}

// Refused with a box that says why, before anything is written: the settings page is shown
// for another password, and the folder holds the document alone.
TEST_F(StrongEncryptionTest, UnfitPasswordsAreRefusedWithNothingWritten) {
    const struct {
        const char* name;
        std::string utf8;
        Text why;
    } cases[] = {
        {"built-in default", std::string(password::kBuiltInDefaultPassword),
         Text::StrongNeedsOwnPassword},
        {"tab", "own\tpassword", Text::StrongPasswordControl},
        {"replacement character", "密码\xEF\xBF\xBD", Text::StrongPasswordReplacement},
        {"unassigned code point", "密码\xCD\xB8", Text::StrongPasswordUnassigned},
    };
    MainWindow& window = StartWindow();
    ChooseStrong(window, true);
    const QString document = WriteFile(QStringLiteral("季度报表.txt"), "quarterly figures");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window.SetPassword(platform::Utf8ToGb18030(c.utf8).value());
        ClickHeader(window, 1);
        shown_.clear();
        Drag(window, {document}, Centre(*Control<QLabel>(window, "statusLabel")));
        ASSERT_EQ(shown_.size(), 1u);
        EXPECT_EQ(shown_.front().request.text, Row(c.why));
        EXPECT_EQ(FolderEntries(), QStringList{QStringLiteral("季度报表.txt")});
        EXPECT_EQ(Control<FunctionTabWidget>(window, "functionTabs")->currentIndex(),
                  kSettingsPage);
    }
    // A default password the settings file names is as well known as the built-in one.
    CloseWindow(window);
    {
        QFile file(SettingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray::fromStdString(
            ruvo::testing::SettingsText("known to all", std::string_view("known to all"))));
    }
    ASSERT_TRUE(password::SaveStrongChoice(SettingsFile().toStdString(), true) ==
                platform::FileError::None);
    MainWindow& named = StartWindow();
    named.SetPassword("known to all");
    ClickHeader(named, 1);
    shown_.clear();
    Drag(named, {document}, Centre(*Control<QLabel>(named, "statusLabel")));
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_.front().request.text, Row(Text::StrongNeedsOwnPassword));
    EXPECT_EQ(FolderEntries(), QStringList{QStringLiteral("季度报表.txt")});
}

// The flows are asked for the strong format and given the window's keys; while the key is
// derived the status line says so, then the flow's progress takes its place.
TEST_F(StrongEncryptionTest, FlowsShareTheWindowsKeysAndTheStatusTellsOfTheDerivation) {
    MainWindow& window = StartWindow();
    ChooseStrong(window, true);
    PressRandom(window);
    auto release = std::make_shared<std::atomic<bool>>(false);
    std::vector<FlowRunner::Request> requests;
    const auto held = [&requests, release](const FlowRunner::Request& request) {
        requests.push_back(request);
        while (!release->load()) {
            QThread::msleep(10);
        }
        return documents::DocumentOutcome{};
    };
    window.SetDropFlows(held, held);
    const QString document = WriteFile(QStringLiteral("报表.txt"), "figures");
    ClickHeader(window, 1);
    DragWithoutWaiting(window, {document}, Centre(*Control<QLabel>(window, "statusLabel")));
    const auto* status = Control<QLabel>(window, "statusLabel");
    EXPECT_TRUE(Eventually([&] { return status->text() == Row(Text::DerivingKey); }))
        << status->text().toStdString();
    release->store(true);
    WaitForFlow(window);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests.front().options.format, documents::Format::Strong);
    ASSERT_NE(requests.front().options.strongKeys, nullptr);

    // A decryption reads either format, with the same keys.
    release->store(true);
    ClickHeader(window, 2);
    Drag(window, {document}, Centre(*Control<QLabel>(window, "statusLabel")));
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests.back().options.strongKeys, requests.front().options.strongKeys);
}

// A document with a Chinese name is encrypted in the strong format, the status says so, and the
// window reads its copy back.
TEST_F(StrongEncryptionTest, StrongCopyIsWrittenAndReadBack) {
    MainWindow& window = StartWindow();
    ChooseStrong(window, true);
    PressRandom(window);
    const QString document = WriteFile(QStringLiteral("季度报表.xlsx"), "quarterly figures");
    ClickHeader(window, 1);
    Drag(window, {document}, Centre(*Control<QLabel>(window, "statusLabel")));
    EXPECT_EQ(Status(window), Row(Text::StrongEncrypted));
    const QString copy = Path(QStringLiteral("季度报表-加密-.xlsx"));
    EXPECT_TRUE(Read(copy).startsWith(QByteArray("\x89RUVO\r\n\x1a", 8)));
    EXPECT_EQ(Read(document), QByteArray("quarterly figures"));

    ClickHeader(window, 2);
    Drag(window, {copy}, Centre(*Control<QLabel>(window, "statusLabel")));
    EXPECT_EQ(Status(window), Row(Text::Decrypted));
    EXPECT_EQ(Read(Path(QStringLiteral("季度报表_解密_.xlsx"))), QByteArray("quarterly figures"));
}

}  // namespace
}  // namespace ruvo::app::testing
