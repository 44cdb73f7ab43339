// The password in use is in the settings file before anything can be encrypted with it, and a
// document is deleted only once the password that encrypted it is there. Two windows share one
// settings file without writing over each other's password, and a settings file that cannot
// be read says so at start, with nothing encrypted under the empty password.

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <string>

#include "drop_fixture.h"
#include "ruvo/documents/document_flow.h"
#include "ruvo/password/password_store.h"
#include "ruvo/platform/encoding.h"
#include "ruvo/wording/saved_password_words.h"

namespace ruvo::app::testing {
namespace {

class PasswordKeepingTest : public DropTest {
protected:
    // The password the settings file holds now, or why it holds none.
    [[nodiscard]] std::string Saved() const {
        const password::SavedPassword saved =
            password::LoadSavedPassword(SettingsFile().toStdString());
        return saved.status == password::SavedPasswordStatus::Found ? saved.password
                                                                    : "<none saved>";
    }

    void Press(const MainWindow& window, const char* button) const {
        QTest::mouseClick(Control<QPushButton>(window, button), Qt::LeftButton);
    }

    // The whole status text, as a screen reader reads it, whether or not the line cuts it.
    QString WholeStatus(const MainWindow& window) const {
        return Control<QLabel>(window, "statusLabel")->accessibleName();
    }

    // Encrypts the document by a drop with 加密后删除原文件 ticked.
    void EncryptDeleting(MainWindow& window, const QString& document) const {
        ClickHeader(window, 3);
        Control<QCheckBox>(window, "deleteAfterEncryptCheck")->setChecked(true);
        ClickHeader(window, 1);
        Drag(window, {document}, Centre(*Control<QLineEdit>(window, "nameEdit")));
    }

    // A warning as the window shows one about its settings file.
    [[nodiscard]] QString SettingsWarning(Text why) const {
        return Row(why) + QLatin1Char('\n') + SettingsFile();
    }

    // The texts of the boxes shown after the first `from`.
    [[nodiscard]] QStringList BoxTexts(std::size_t from = 0) const {
        QStringList texts;
        for (std::size_t i = from; i < shown_.size(); ++i) {
            texts << shown_[i].request.text;
        }
        return texts;
    }
};

TEST_F(PasswordKeepingTest, ChosenPasswordIsSavedAtOnceWithoutAClose) {
    MainWindow& window = StartWindow();
    ClickHeader(window, 3);
    // The password restored or in use at start is there from the start.
    EXPECT_EQ(Saved(), std::string(password::kBuiltInDefaultPassword));

    Press(window, "randomPasswordButton");
    EXPECT_EQ(Saved(), window.Password());
    EXPECT_EQ(window.Password().size(), 38u);

    Press(window, "ownPasswordButton");
    QInputMethodEvent typed;
    typed.setCommitString(QString::fromUtf8("自设 pw"));
    QCoreApplication::sendEvent(Control<QLineEdit>(window, "passwordEdit"), &typed);
    // Half typed, it is not the password in use: nothing is saved yet.
    EXPECT_NE(Saved(), window.Password());
    Press(window, "ownPasswordButton");
    EXPECT_EQ(Saved(), platform::Utf8ToGb18030("自设 pw").value());
    EXPECT_EQ(BoxTexts(1), QStringList()) << "no warning after the welcome notice";
}

// A password typed straight into the box is saved when a drop encrypts with it.
TEST_F(PasswordKeepingTest, TypedPasswordIsSavedBeforeItEncrypts) {
    MainWindow& window = StartWindow();
    Control<QLineEdit>(window, "passwordEdit")->setText(QStringLiteral("typed"));
    const QString document = WriteFile(QStringLiteral("报表.txt"), "figures");

    EncryptDeleting(window, document);

    EXPECT_EQ(Saved(), "typed");
    EXPECT_FALSE(QFile::exists(document));
    EXPECT_EQ(WholeStatus(window), Row(Text::OriginalDeleted));
}

// The settings folder cannot be made (a file stands in its place): the window says so at start
// and when a password is chosen, and an encryption keeps its original.
TEST_F(PasswordKeepingTest, UnwritableSettingsAreSaidAndKeepEveryOriginal) {
    QFile blocker(SettingsFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    MainWindow& window = StartWindow();
    ASSERT_EQ(shown_.size(), 2u);
    EXPECT_EQ(shown_[1].request.text, SettingsWarning(Text::SettingsNotWritable));
    EXPECT_EQ(shown_[1].request.icon, MessageBoxRequest::Icon::Warning);

    ClickHeader(window, 3);
    Press(window, "randomPasswordButton");
    ASSERT_EQ(shown_.size(), 3u);
    EXPECT_EQ(shown_[2].request.text, SettingsWarning(Text::PasswordNotSaved));

    const QString document = WriteFile(QStringLiteral("报表.txt"), "figures");
    EncryptDeleting(window, document);

    EXPECT_EQ(Read(document), QByteArray("figures"));
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("报表-加密-.txt"))));
    EXPECT_EQ(WholeStatus(window),
              FailureLine(Text::OriginalNotDeleted, Text::PasswordNotSavedOriginalKept));
}

// Window B, open before A drew its password, never writes its own over A's: not when it
// closes, not when its user draws another. A document B encrypts with its unsaved password
// keeps its original. B is told at start that A runs.
TEST_F(PasswordKeepingTest, TwoWindowsNeverWriteOverEachOthersPassword) {
    MainWindow& a = StartWindow();
    MainWindow& b = StartWindow();
    ASSERT_EQ(shown_.size(), 3u);
    EXPECT_EQ(shown_[2].request.text, SettingsWarning(Text::OtherWindowRunning));

    ClickHeader(a, 3);
    Press(a, "randomPasswordButton");
    const std::string drawnInA = a.Password();
    ASSERT_EQ(Saved(), drawnInA);

    ClickHeader(b, 3);
    Press(b, "randomPasswordButton");
    ASSERT_EQ(shown_.size(), 4u);
    EXPECT_EQ(shown_[3].request.text, SettingsWarning(Text::PasswordSavedByOtherWindow));
    EXPECT_EQ(Saved(), drawnInA);

    const QString document = WriteFile(QStringLiteral("报表.txt"), "figures");
    EncryptDeleting(b, document);
    EXPECT_EQ(Read(document), QByteArray("figures"));
    EXPECT_EQ(WholeStatus(b),
              FailureLine(Text::OriginalNotDeleted, Text::PasswordNotSavedOriginalKept));

    CloseWindow(b);
    EXPECT_EQ(Saved(), drawnInA);
    CloseWindow(a);
    EXPECT_EQ(Saved(), drawnInA);
    MainWindow& next = StartWindow();
    EXPECT_EQ(next.Password(), drawnInA);
}

// A window that changed nothing and closes after another saved leaves the other's password.
TEST_F(PasswordKeepingTest, UnchangedWindowClosingLaterLeavesTheOthersPassword) {
    MainWindow& older = StartWindow();
    MainWindow& newer = StartWindow();
    ClickHeader(newer, 3);
    Press(newer, "randomPasswordButton");
    const std::string drawn = newer.Password();
    CloseWindow(newer);

    CloseWindow(older);

    EXPECT_EQ(Saved(), drawn);
}

// What a settings file that cannot give its password holds, made in the settings folder.
struct DamagedCase {
    const char* name;
    std::function<void(const QString& file)> make;
    password::SavedPasswordStatus status;
};

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Bytes of every value, a zero among them, as a crash or a disk fault leaves a file.
QByteArray RandomLookingBytes(int size) {
    QByteArray bytes(size, '\0');
    unsigned state = 12345;
    for (char& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>(state >> 16);
    }
    bytes[size / 2] = '\0';
    return bytes;
}

const DamagedCase kDamagedCases[] = {
    {"RandomBytes", [](const QString& file) { WriteBytes(file, RandomLookingBytes(4096)); },
     password::SavedPasswordStatus::Corrupt},
    {"Over200KB",
     [](const QString& file) { WriteBytes(file, "[x]\n" + QByteArray(200 * 1024, 'a') + "\n"); },
     password::SavedPasswordStatus::TooLarge},
    {"Folder", [](const QString& file) { ASSERT_TRUE(QDir().mkpath(file)); },
     password::SavedPasswordStatus::IsFolder},
    {"NoPasswordInIt", [](const QString& file) { WriteBytes(file, "[other]\nkey=1\n"); },
     password::SavedPasswordStatus::NoValue},
};

class DamagedSettingsTest : public PasswordKeepingTest,
                            public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedSettingsTest, AreSaidAtStartAndEncryptNothingWithTheEmptyPassword) {
    ASSERT_TRUE(QDir().mkpath(SettingsFolder()));
    ASSERT_TRUE(QFile::setPermissions(SettingsFolder(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    GetParam().make(SettingsFile());
    const QString document = WriteFile(QStringLiteral("报表.txt"), "figures");
    // A copy someone made with the empty password still opens.
    const QString emptyKeyed = Path(QStringLiteral("旧-加密-.txt"));
    const QString old = WriteFile(QStringLiteral("旧.txt"), "old figures");
    ASSERT_TRUE(documents::EncryptDocument(FileSystemPath(old), "", {}).ok());
    QFile::remove(old);

    MainWindow& window = StartWindow();
    ASSERT_EQ(shown_.size(), 2u);
    EXPECT_EQ(shown_[1].request.text,
              SettingsWarning(*wording::SavedPasswordWords(GetParam().status)));
    EXPECT_EQ(window.Password(), "");

    ClickHeader(window, 1);
    Drag(window, {document}, Centre(*Control<QLineEdit>(window, "nameEdit")));
    ASSERT_EQ(shown_.size(), 3u);
    EXPECT_EQ(shown_[2].request.text, Row(Text::EncryptionNeedsPassword));
    EXPECT_EQ(FolderEntries(),
              (QStringList{QStringLiteral("报表.txt"), QStringLiteral("旧-加密-.txt")}));
    // The box sends the user where a password is chosen.
    EXPECT_EQ(Control<QWidget>(window, "functionTabs")->property("currentIndex").toInt(), 3);

    ClickHeader(window, 2);
    Drag(window, {emptyKeyed}, Centre(*Control<QLineEdit>(window, "nameEdit")));
    EXPECT_EQ(Read(Path(QStringLiteral("旧_解密_.txt"))), QByteArray("old figures"));
}

INSTANTIATE_TEST_SUITE_P(Table, DamagedSettingsTest, ::testing::ValuesIn(kDamagedCases),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace ruvo::app::testing
