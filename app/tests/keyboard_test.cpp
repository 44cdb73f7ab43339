#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QUrl>

#include "ruvo/app/drop_target.h"
#include "ruvo/app/function_tab_widget.h"
#include "window_fixture.h"

namespace ruvo::app::testing {
namespace {

constexpr int kEncryptionPage = 1;
constexpr int kDecryptionPage = 2;
constexpr int kSettingsPage = 3;

class KeyboardTest : public FolderWindowTest {
protected:
    // A started window that has the keyboard, as the user's window has.
    MainWindow& ActiveWindow() {
        MainWindow& window = StartWindow();
        EXPECT_TRUE(ActivateWindow(window));
        return window;
    }

    // The key goes where the keyboard sends it: to the widget with the focus.
    static void Press(MainWindow& window, Qt::Key key, Qt::KeyboardModifiers keys = {}) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : &window, key, keys);
    }

    FunctionTabWidget* Tabs(const MainWindow& window) const {
        return Control<FunctionTabWidget>(window, "functionTabs");
    }

    // 1 or 2 for the armed target, 0 for none.
    int ArmedTarget(const MainWindow& window) const {
        if (Control<DropTarget>(window, "encryptDropTarget")->IsArmed()) {
            return kEncryptionPage;
        }
        return Control<DropTarget>(window, "decryptDropTarget")->IsArmed() ? kDecryptionPage : 0;
    }

    // Answers every question for a document with the file given, and keeps the titles asked.
    void ChooseWith(MainWindow& window, const QString& path) {
        window.SetDocumentChooser([this, path, &window](QWidget& owner, const QString& title) {
            chooserTitles_.push_back(title);
            EXPECT_EQ(&owner, &window);
            return path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
        });
    }

    std::vector<QString> chooserTitles_;
};

// Each key is a click on a header: the page is announced before it changes, and the window
// is retitled, its status reset and, for the encryption and decryption pages, that page's
// target armed. The steps run from the first page in turn.
TEST_F(KeyboardTest, PageKeysActAsHeaderClicks) {
    MainWindow& window = ActiveWindow();
    const QString titles[] = {Row(Text::WelcomeTitle), Row(Text::EncryptionChosen),
                              Row(Text::DecryptionChosen), Row(Text::SettingsChosen)};
    const struct {
        const char* keys;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int page;   // after the key
        int armed;  // after the key
    } steps[] = {
        {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, 1, 1},
        {"Ctrl+PgDn", Qt::Key_PageDown, Qt::ControlModifier, 2, 2},
        {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, 3, 2},
        {"Ctrl+Tab round the end", Qt::Key_Tab, Qt::ControlModifier, 0, 2},
        {"Ctrl+Shift+Backtab round the start", Qt::Key_Backtab,
         Qt::ControlModifier | Qt::ShiftModifier, 3, 2},
        {"Ctrl+PgUp", Qt::Key_PageUp, Qt::ControlModifier, 2, 2},
        {"Ctrl+Shift+Tab", Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, 1, 1},
        {"Alt+3", Qt::Key_3, Qt::AltModifier, 2, 2},
        {"Alt+3 again", Qt::Key_3, Qt::AltModifier, 2, 2},
        {"Alt+1", Qt::Key_1, Qt::AltModifier, 0, 2},
        {"Alt+2", Qt::Key_2, Qt::AltModifier, 1, 1},
        {"Alt+4", Qt::Key_4, Qt::AltModifier, 3, 1},
    };
    std::vector<int> pageWhenRaised;
    QObject::connect(Tabs(window), &FunctionTabWidget::headerClicked, &window,
                     [&] { pageWhenRaised.push_back(Tabs(window)->currentIndex()); });
    // From a box on the page as well as from outside the pages.
    Control<QLineEdit>(window, "nameEdit")->setFocus();
    int page = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.keys);
        window.SetStatus(Row(Text::Encrypted));
        pageWhenRaised.clear();
        Press(window, step.key, step.modifiers);
        EXPECT_EQ(pageWhenRaised, std::vector<int>{page});
        EXPECT_EQ(Tabs(window)->currentIndex(), step.page);
        EXPECT_EQ(window.windowTitle(), titles[step.page]);
        EXPECT_EQ(Control<QLabel>(window, "statusLabel")->text(), Row(Text::Ready));
        EXPECT_EQ(ArmedTarget(window), step.armed);
        page = step.page;
        if (page == kSettingsPage) {
            Control<QLineEdit>(window, "passwordEdit")->setFocus();
        }
    }

    // A number beyond the last page, and the arrows on the focused headers.
    pageWhenRaised.clear();
    Press(window, Qt::Key_5, Qt::AltModifier);
    EXPECT_TRUE(pageWhenRaised.empty());
    Tabs(window)->tabBar()->setFocus(Qt::TabFocusReason);
    Press(window, Qt::Key_Left);
    EXPECT_EQ(Tabs(window)->currentIndex(), kDecryptionPage);
    EXPECT_EQ(ArmedTarget(window), kDecryptionPage);
    Press(window, Qt::Key_Right);
    EXPECT_EQ(Tabs(window)->currentIndex(), kSettingsPage);
    Press(window, Qt::Key_Right);
    EXPECT_EQ(Tabs(window)->currentIndex(), kSettingsPage) << "the last header has no right";
    EXPECT_EQ(pageWhenRaised, (std::vector<int>{3, 2}));
}

// Ctrl+O, or Enter on the focused drop area, asks for a document and hands it on as a drop of
// it would be: the request the flow gets is the one a drop of the same file gives.
TEST_F(KeyboardTest, ChosenDocumentRunsAsItsDropWould) {
    const struct {
        int page;
        Text title;
        const char* area;
    } pages[] = {
        {kEncryptionPage, Text::ChooseDocumentToEncrypt, "encryptDropGroup"},
        {kDecryptionPage, Text::ChooseDocumentToDecrypt, "decryptDropGroup"},
    };
    const QString document = WriteFile(QString::fromUtf8("报表-加密-.xlsx"), "figures");
    for (const auto& p : pages) {
        SCOPED_TRACE(p.page);
        MainWindow& window = ActiveWindow();
        std::vector<FlowRunner::Request> requests;
        RecordRequests(window, requests);
        ChooseWith(window, document);
        chooserTitles_.clear();
        ClickHeader(window, p.page);
        Control<QCheckBox>(window, "deleteAfterEncryptCheck")->setChecked(true);
        Control<QCheckBox>(window, "deleteAfterDecryptCheck")->setChecked(true);

        Drag(window, {document}, Centre(window));
        Press(window, Qt::Key_O, Qt::ControlModifier);
        WaitForFlow(window);
        auto* area = Control<QWidget>(window, p.area);
        area->setFocus(Qt::TabFocusReason);
        Press(window, Qt::Key_Return);
        WaitForFlow(window);
        // The focus comes back where it was once the flow is over.
        EXPECT_TRUE(area->hasFocus());
        Press(window, Qt::Key_Space);
        WaitForFlow(window);

        EXPECT_EQ(chooserTitles_, std::vector<QString>(3, Row(p.title)));
        ASSERT_EQ(requests.size(), 4u);
        for (const FlowRunner::Request& request : requests) {
            EXPECT_EQ(request.path, requests.front().path);
            EXPECT_EQ(request.password, requests.front().password);
            EXPECT_EQ(request.options.deleteOriginal, true);
        }
        EXPECT_EQ(requests.front().path, FileSystemPath(document));
        EXPECT_EQ(Control<QLineEdit>(window, "nameEdit")->text(), QString::fromUtf8("报表-加密-"));
        CloseWindow(window);
    }
}

// The chooser opens only where a drop would be taken, and a choice of nothing runs nothing.
TEST_F(KeyboardTest, ChooserOpensOnlyWhereADropWouldBeTaken) {
    MainWindow& window = ActiveWindow();
    std::vector<FlowRunner::Request> requests;
    RecordRequests(window, requests);
    const QString document = WriteFile(QStringLiteral("report.txt"), "figures");
    ChooseWith(window, document);

    // The first page and the settings page have no drop area to open from.
    for (const int page : {0, kSettingsPage}) {
        ClickHeader(window, page);
        Press(window, Qt::Key_O, Qt::ControlModifier);
    }
    EXPECT_TRUE(chooserTitles_.empty());

    // The user closes the chooser without a choice.
    ChooseWith(window, QString());
    ClickHeader(window, kEncryptionPage);
    Press(window, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(chooserTitles_.size(), 1u);

    // While an own password is typed, the user hears why before choosing anything.
    ChooseWith(window, document);
    ClickHeader(window, kSettingsPage);
    QTest::mouseClick(Control<QPushButton>(window, "ownPasswordButton"), Qt::LeftButton);
    ClickHeader(window, kEncryptionPage);
    const std::size_t boxes = shown_.size();
    Press(window, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(chooserTitles_.size(), 1u);
    ASSERT_EQ(shown_.size(), boxes + 1);
    EXPECT_EQ(shown_.back().request.text, Row(Text::SaveOwnPasswordFirst));
    EXPECT_TRUE(requests.empty());
}

// The headers and the drop areas draw their focus, which the style does not do for them.
TEST_F(KeyboardTest, FocusIsDrawnOnHeadersAndDropAreas) {
    MainWindow& window = ActiveWindow();
    ClickHeader(window, kEncryptionPage);
    for (QWidget* control : {static_cast<QWidget*>(Tabs(window)->tabBar()),
                             Control<QWidget>(window, "encryptDropGroup")}) {
        SCOPED_TRACE(control->objectName().toStdString());
        Control<QLineEdit>(window, "nameEdit")->setFocus();
        const QImage unfocused = control->grab().toImage();
        control->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(control->hasFocus());
        EXPECT_NE(control->grab().toImage(), unfocused);
    }
}

}  // namespace
}  // namespace ruvo::app::testing
