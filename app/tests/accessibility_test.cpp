#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>

#include "ruvo/app/function_tab_widget.h"
#include "ruvo/language/installed_translations.h"
#include "window_fixture.h"

namespace ruvo::app::testing {
namespace {

using language::Language;

// What a screen reader is told of a control, through the interface it reads.
QString Told(QWidget& control, QAccessible::Text kind) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&control);
    EXPECT_NE(face, nullptr) << control.objectName().toStdString();
    return face != nullptr ? face->text(kind) : QString();
}

class AccessibilityTest : public WindowTest {};

// Every control the keyboard reaches, and the progress bar and the status line, has a name in
// the window's language; the boxes, the bar, the status line and the controls whose captions
// do not say what they do have a description too.
TEST_F(AccessibilityTest, ControlsHaveNamesAndDescriptionsInBothLanguages) {
    for (const Language language : {Language::Chinese, Language::English}) {
        SCOPED_TRACE(static_cast<int>(language));
        const language::InstalledTranslations translations(language);
        MainWindow& window = StartWindow();
        for (QWidget* control : window.findChildren<QWidget*>()) {
            // A control that hands its focus on is read as the one it hands it to.
            const bool reached =
                (control->focusPolicy() & Qt::TabFocus) != 0 && control->focusProxy() == nullptr;
            const bool described = control->objectName() == QStringLiteral("flowProgressBar") ||
                                   control->objectName() == QStringLiteral("statusLabel");
            if (reached || described) {
                EXPECT_FALSE(Told(*control, QAccessible::Name).isEmpty())
                    << control->objectName().toStdString();
            }
        }
        const std::pair<const char*, Text> described[] = {
            {"passwordEdit", Text::PasswordBoxDescription},
            {"nameEdit", Text::NameBoxDescription},
            {"extensionEdit", Text::ExtensionBoxDescription},
            {"flowProgressBar", Text::ProgressDescription},
            {"statusLabel", Text::StatusLineDescription},
            {"deleteAfterEncryptCheck", Text::DeleteAfterEncryptDescription},
            {"deleteAfterDecryptCheck", Text::DeleteAfterDecryptDescription},
            {"strongEncryptionCheck", Text::StrongEncryptionDescription},
            {"encryptDropGroup", Text::DropAreaDescription},
        };
        for (const auto& [name, description] : described) {
            const QString told = Told(*Control<QWidget>(window, name), QAccessible::Description);
            if (language == Language::Chinese) {
                EXPECT_EQ(told, Row(description)) << name;
            } else {
                EXPECT_NE(told, Row(description)) << name << " is not translated";
                EXPECT_FALSE(told.isEmpty()) << name;
            }
        }
        CloseWindow(window);
    }
}

// The status line's name is the whole of its text, also when the line shows it cut.
TEST_F(AccessibilityTest, StatusLineIsReadWhole) {
    MainWindow& window = StartWindow();
    auto* status = Control<QLabel>(window, "statusLabel");
    const QString whole = FailureLine(Text::EncryptFailed, Text::OtherEntryInTheWay) +
                          FailureLine(Text::EncryptFailed, Text::CheckFailed);
    window.SetStatus(whole);
    ASSERT_NE(status->text(), whole) << "the text should be too long for the line";
    EXPECT_EQ(Told(*status, QAccessible::Name), whole);
    window.SetStatus(Row(Text::Ready));
    EXPECT_EQ(Told(*status, QAccessible::Name), Row(Text::Ready));
}

// The pictures are decoration: nothing to read and nothing to reach. The masked password is
// not read out either.
TEST_F(AccessibilityTest, PicturesAreSilentAndTheMaskedPasswordStaysHidden) {
    MainWindow& window = StartWindow();
    for (const char* name : {"welcomePicture", "encryptPicture", "decryptPicture"}) {
        auto* picture = Control<QLabel>(window, name);
        EXPECT_TRUE(Told(*picture, QAccessible::Name).isEmpty()) << name;
        EXPECT_TRUE(Told(*picture, QAccessible::Description).isEmpty()) << name;
        EXPECT_EQ(picture->focusPolicy(), Qt::NoFocus) << name;
    }
    auto* password = Control<QLineEdit>(window, "passwordEdit");
    for (const QAccessible::Text kind :
         {QAccessible::Name, QAccessible::Description, QAccessible::Value}) {
        EXPECT_FALSE(Told(*password, kind).contains(QStringLiteral("QWERTY"))) << kind;
    }
}

}  // namespace
}  // namespace ruvo::app::testing
