/*
 * Exercises the password controls on the settings page the way a user does: clicking the fourth
 * tab, pressing buttons, typing keys and sending input-method commits, then reading the widgets
 * back. ExpectState compares every button caption, enabled flag, label visibility and the box's
 * text colour against one ButtonState row, so each step of the state walk is a single call. Other
 * tests cover the random password's letter pattern, the 38-character typing limit against longer
 * text set from code, GB18030 bytes with a broken tail, and keeping the password across a close
 * and a restart through the settings file.
 */
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include "ruvo/app/function_tab_widget.h"
#include "ruvo/platform/encoding.h"
#include "window_fixture.h"

namespace ruvo::app::testing {
namespace {

// What the settings page shows in one state of the password buttons.
struct ButtonState {
    // The name is given to SCOPED_TRACE, so a failed expectation says which state was being
    // checked.
    const char* name;
    Text ownCaption;     // ownPasswordButton
    Text lockCaption;    // lockButton
    bool randomEnabled;  // randomPasswordButton
    bool showEnabled;    // showPasswordButton
    bool ownEnabled;     // ownPasswordButton
    bool lockEnabled;    // lockButton
    bool coverVisible;   // passwordCoverLabel
    bool hintVisible;    // ownPasswordHintLabel
    // This is the text colour of the password box; only the entry row expects red.
    QColor textColour;
};

const ButtonState kNormal{"normal", Text::OwnPassword, Text::Lock, true, true, true, true, true,
                          false,    Qt::black};
// In entry the own button becomes the save button, random and lock are disabled, the cover hides
// and the hint shows.
const ButtonState kEntry{
    "entry", Text::SaveOwnPassword, Text::Lock, false, true, true, false, false, true, Qt::red};
// Locked leaves only the lock button enabled, now captioned Unlock, so presses on show, random and
// own do nothing.
const ButtonState kLocked{
    "locked", Text::OwnPassword, Text::Unlock, false, false, false, true, true, false, Qt::black};

class PasswordControlsTest : public WindowTest {
protected:
    // The window on its settings page, as the user reaches it.
    MainWindow& OpenSettings() {
        MainWindow& window = StartWindow();
        QTabBar* bar = Control<FunctionTabWidget>(window, "functionTabs")->tabBar();
        // Index 3 is the settings tab. The click lands at the centre of that tab's rectangle, so
        // the tab bar handles it as a mouse press.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(3).center());
        return window;
    }

    void Press(const MainWindow& window, const char* button) const {
        QTest::mouseClick(Control<QPushButton>(window, button), Qt::LeftButton);
    }

    QLineEdit* Box(const MainWindow& window) const {
        return Control<QLineEdit>(window, "passwordEdit");
    }

    void ExpectState(const MainWindow& window, const ButtonState& state) const {
        SCOPED_TRACE(state.name);
        // Labels are checked with isVisibleTo against the page holding the box, so the result does
        // not depend on whether the window is on screen.
        QWidget* page = Box(window)->parentWidget();
        EXPECT_EQ(Control<QPushButton>(window, "ownPasswordButton")->text(), Row(state.ownCaption));
        EXPECT_EQ(Control<QPushButton>(window, "lockButton")->text(), Row(state.lockCaption));
        EXPECT_EQ(Control<QPushButton>(window, "randomPasswordButton")->isEnabled(),
                  state.randomEnabled);
        EXPECT_EQ(Control<QPushButton>(window, "showPasswordButton")->isEnabled(),
                  state.showEnabled);
        EXPECT_EQ(Control<QPushButton>(window, "ownPasswordButton")->isEnabled(), state.ownEnabled);
        EXPECT_EQ(Control<QPushButton>(window, "lockButton")->isEnabled(), state.lockEnabled);
        EXPECT_EQ(Control<QLabel>(window, "passwordCoverLabel")->isVisibleTo(page),
                  state.coverVisible);
        EXPECT_EQ(Control<QLabel>(window, "ownPasswordHintLabel")->isVisibleTo(page),
                  state.hintVisible);
        EXPECT_EQ(Box(window)->palette().color(QPalette::Text), state.textColour);
    }
};

TEST_F(PasswordControlsTest, ButtonsWalkThroughTheStateTable) {
    MainWindow& window = OpenSettings();
    ExpectState(window, kNormal);

    Press(window, "lockButton");
    ExpectState(window, kLocked);
    Press(window, "showPasswordButton");  // disabled: masking stays as it was
    EXPECT_EQ(Box(window)->echoMode(), QLineEdit::Password);
    Press(window, "lockButton");
    // Unlocking returns to exactly the normal row, so locking leaves nothing behind.
    ExpectState(window, kNormal);

    // Own-password entry empties the box; an empty box is refused and entry goes on.
    Press(window, "ownPasswordButton");
    ExpectState(window, kEntry);
    EXPECT_TRUE(Box(window)->text().isEmpty());
    // Saving while the box is still empty is refused with a warning box, and entry stays open.
    Press(window, "ownPasswordButton");
    ExpectState(window, kEntry);
    // The refusal adds the second recorded box, after the one already shown at start.
    ASSERT_EQ(shown_.size(), 2u);
    EXPECT_EQ(shown_.back().request.text, Row(Text::EmptyPassword));
    EXPECT_EQ(shown_.back().request.title, Row(Text::EmptyPasswordTitle));
    EXPECT_EQ(shown_.back().request.icon, MessageBoxRequest::Icon::Warning);
    EXPECT_EQ(shown_.back().request.owner, &window);

    // Show and hide still work during entry; a single blank is a password.
    Press(window, "showPasswordButton");
    EXPECT_EQ(Box(window)->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(Control<QPushButton>(window, "showPasswordButton")->text(), Row(Text::HidePassword));
    // A lone space is accepted, so the refusal tests for emptiness, not for blank text.
    QTest::keyClicks(Box(window), QStringLiteral(" "));
    Press(window, "ownPasswordButton");
    ExpectState(window, kNormal);
    EXPECT_EQ(Box(window)->text(), QStringLiteral(" "));
    Press(window, "showPasswordButton");
    EXPECT_EQ(Box(window)->echoMode(), QLineEdit::Password);
    EXPECT_EQ(Control<QPushButton>(window, "showPasswordButton")->text(), Row(Text::ShowPassword));
}

TEST_F(PasswordControlsTest, RandomPasswordKeepsTheLetterPattern) {
    MainWindow& window = OpenSettings();
    Press(window, "randomPasswordButton");
    const QString first = Box(window)->text();
    Press(window, "randomPasswordButton");
    const QString second = Box(window)->text();

    // The groups add up to 3+2+3+2+2+2+3+2+2+2+3+2+2+2+3+2+1 = 38 letters, alternating between
    // lower and upper case.
    const QRegularExpression pattern(QStringLiteral(
        "^[a-z]{3}[A-Z]{2}[a-z]{3}[A-Z]{2}[a-z]{2}[A-Z]{2}[a-z]{3}[A-Z]{2}[a-z]{2}[A-Z]{2}"
        "[a-z]{3}[A-Z]{2}[a-z]{2}[A-Z]{2}[a-z]{3}[A-Z]{2}[a-z]$"));
    EXPECT_TRUE(pattern.match(first).hasMatch()) << first.toStdString();
    EXPECT_TRUE(pattern.match(second).hasMatch()) << second.toStdString();
    // Two draws in a row must differ, so a fixed string would fail here.
    EXPECT_NE(first, second);
    // After a draw the box stays masked and shows 38 asterisks, one per letter.
    EXPECT_EQ(Box(window)->displayText(), QString(38, QLatin1Char('*')));
}

TEST_F(PasswordControlsTest, TypingStopsAt38WhileLongerTextFromCodeStaysWhole) {
    MainWindow& window = OpenSettings();
    Press(window, "ownPasswordButton");
    QTest::keyClicks(Box(window), QString(40, QLatin1Char('k')));
    // Typed input stops at 38 characters: the last two of the 40 keys are dropped.
    EXPECT_EQ(Box(window)->text(), QString(38, QLatin1Char('k')));

    const QString longer = QString(50, QLatin1Char('z')) + QString::fromUtf8("中文");
    // SetPassword takes GB18030 bytes, so the 52-character text (50 letters and two CJK
    // characters) is converted first. It arrives whole, past the typing limit.
    window.SetPassword(platform::Utf8ToGb18030(longer.toStdString()).value());
    EXPECT_EQ(Box(window)->text(), longer);

    // Typing into the longer text adds nothing; it can be shortened, and then not regrown.
    QTest::keyClicks(Box(window), QStringLiteral("ab"));
    EXPECT_EQ(Box(window)->text(), longer);
    QTest::keyClick(Box(window), Qt::Key_Backspace);
    QTest::keyClicks(Box(window), QStringLiteral("ab"));
    // After one backspace the text has 51 characters, still above 38, so the two typed letters are
    // dropped again.
    EXPECT_EQ(Box(window)->text(), longer.chopped(1));
    // Replaced whole, it takes 38 typed characters again.
    Box(window)->selectAll();
    QTest::keyClicks(Box(window), QString(40, QLatin1Char('k')));
    // With everything selected, typing replaces the long text, and the 38-character limit applies
    // from empty.
    EXPECT_EQ(Box(window)->text(), QString(38, QLatin1Char('k')));
}

TEST_F(PasswordControlsTest, BytesThatAreNotGb18030LoseOnlyTheirBrokenTail) {
    MainWindow& window = OpenSettings();
    // "密码" in GB18030, then a lead byte without the byte that should follow it.
    window.SetPassword(
        "\xC3\xDC\xC2\xEB"
        "ab\x81");
    // The dangling byte is dropped from the shown text, while the decoded part stays.
    EXPECT_EQ(Box(window)->text(), QString::fromUtf8("密码ab"));
    // Password() gives back the bytes without the broken tail, so the password in use matches what
    // is shown.
    EXPECT_EQ(window.Password(),
              "\xC3\xDC\xC2\xEB"
              "ab");
}

TEST_F(PasswordControlsTest, PasswordIsSavedAtCloseAndRestoredAtNextStart) {
    const QString chosen = QString::fromUtf8("密码 abc");
    {
        MainWindow& window = OpenSettings();
        Press(window, "ownPasswordButton");
        // Chinese arrives through the input method, the rest from the keyboard.
        QInputMethodEvent typed;
        typed.setCommitString(QString::fromUtf8("密码"));
        QCoreApplication::sendEvent(Box(window), &typed);
        QTest::keyClicks(Box(window), QStringLiteral(" abc"));
        // The second press saves the entry and leaves entry mode before the close.
        Press(window, "ownPasswordButton");
        CloseWindow(window);
    }
    // The close has written the settings file.
    EXPECT_TRUE(QFile::exists(SettingsFile()));
    {
        MainWindow& window = StartWindow();
        EXPECT_EQ(Box(window)->text(), chosen);
        // Closing during entry, the box emptied or half typed, keeps the password in use: it
        // may have encrypted documents whose originals are gone.
        QTabBar* bar = Control<FunctionTabWidget>(window, "functionTabs")->tabBar();
        // This window comes from StartWindow, so the tab is clicked here; calling OpenSettings
        // would start yet another window.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(3).center());
        Press(window, "ownPasswordButton");
        // Three letters are typed into the emptied box during entry, and the window then closes
        // without saving them.
        QTest::keyClicks(Box(window), QStringLiteral("hal"));
        CloseWindow(window);
    }
    MainWindow& window = StartWindow();
    EXPECT_EQ(Box(window)->text(), chosen);
    // An empty box outside entry saves the default password.
    Box(window)->clear();
    CloseWindow(window);
    // The next start shows the built-in default, because the box was empty outside entry when the
    // window closed.
    EXPECT_EQ(Box(StartWindow())->text(), BuiltInDefaultPassword());
}

}  // namespace
}  // namespace ruvo::app::testing
