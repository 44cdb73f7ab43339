/*
 * Checks the main window as it first opens and as its page headers are used: the welcome notice,
 * the starting state of every page, the header captions, what a header click changes and when it
 * is announced, the Tab order, the placement of page controls, how failure texts fit the status
 * line, and where the window opens. Each test starts a window through the fixture, finds controls
 * by object name with `Control`, and reads the message boxes the fixture recorded in `shown_`. The
 * helper methods below only read the window and never change it.
 */
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QWheelEvent>
#include <set>

#include "ruvo/app/drop_target.h"
#include "ruvo/app/function_tab_widget.h"
#include "window_fixture.h"

namespace ruvo::app::testing {
namespace {

// Adds readers for the page control, the armed drop target and the status line.
class MainWindowTest : public WindowTest {
protected:
    FunctionTabWidget* Tabs(const MainWindow& window) const {
        return Control<FunctionTabWidget>(window, "functionTabs");
    }

    // 1 or 2 for the armed target, 0 for none; fails when both are armed.
    int ArmedTarget(const MainWindow& window) const {
        // Both targets are read so that a window arming both at once fails the test; the return
        // value then still reports the encryption target.
        const bool first = Control<DropTarget>(window, "encryptDropTarget")->IsArmed();
        const bool second = Control<DropTarget>(window, "decryptDropTarget")->IsArmed();
        EXPECT_FALSE(first && second);
        return first ? 1 : (second ? 2 : 0);
    }

    QString Status(const MainWindow& window) const {
        return Control<QLabel>(window, "statusLabel")->text();
    }
};

// The notice must come before the window is shown and without an owner; only after `StartWindow`
// returns is the window itself visible.
TEST_F(MainWindowTest, WelcomeNoticeComesBeforeTheWindow) {
    MainWindow& window = StartWindow();

    // Exactly one box appears on start, so no other message is shown along with the welcome
    // notice.
    ASSERT_EQ(shown_.size(), 1u);
    const ShownBox& notice = shown_.front();
    EXPECT_FALSE(notice.windowVisible);
    EXPECT_EQ(notice.request.title, Row(Text::WelcomeNoticeTitle));
    EXPECT_EQ(notice.request.text, Row(Text::WelcomeNotice));
    EXPECT_EQ(notice.request.icon, MessageBoxRequest::Icon::None);
    EXPECT_EQ(notice.request.owner, nullptr);
    EXPECT_TRUE(window.isVisible());
}

TEST_F(MainWindowTest, FirstShownState) {
    MainWindow& window = StartWindow();

    EXPECT_EQ(Tabs(window)->currentIndex(), 0);
    EXPECT_EQ(window.windowTitle(), Row(Text::WelcomeTitle));
    EXPECT_EQ(Status(window), Row(Text::Ready));
    EXPECT_EQ(ArmedTarget(window), 0);
    EXPECT_TRUE(Control<QLineEdit>(window, "nameEdit")->text().isEmpty());
    EXPECT_TRUE(Control<QLineEdit>(window, "nameEdit")->isReadOnly());
    EXPECT_EQ(Control<QLineEdit>(window, "extensionEdit")->text(), QStringLiteral(".xlsx"));
    EXPECT_FALSE(Control<QCheckBox>(window, "deleteAfterEncryptCheck")->isChecked());
    EXPECT_FALSE(Control<QCheckBox>(window, "deleteAfterDecryptCheck")->isChecked());

    auto* passwordBox = Control<QLineEdit>(window, "passwordEdit");
    EXPECT_EQ(passwordBox->text(), BuiltInDefaultPassword());
    // One '*' per character of the built-in password, so the masked length gives away nothing
    // beyond the real length.
    EXPECT_EQ(passwordBox->displayText(),
              QString(BuiltInDefaultPassword().size(), QLatin1Char('*')));
    EXPECT_EQ(passwordBox->palette().color(QPalette::Text), QColor(Qt::black));

    // The random button's face is the form's own caption; the others are the table's, as the
    // window turns them.
    const std::pair<const char*, QString> captions[] = {
        {"randomPasswordButton", QString::fromUtf8("随机加解密码")},
        {"showPasswordButton", Row(Text::ShowPassword)},
        {"ownPasswordButton", Row(Text::OwnPassword)},
        {"lockButton", Row(Text::Lock)},
    };
    for (const auto& [name, caption] : captions) {
        auto* button = Control<QPushButton>(window, name);
        EXPECT_EQ(button->text(), caption) << name;
        EXPECT_TRUE(button->isEnabled()) << name;
    }

    // Page 3's controls wait hidden with their own states; the name box shows on every page.
    EXPECT_TRUE(
        Control<QLabel>(window, "passwordCoverLabel")->isVisibleTo(Tabs(window)->widget(3)));
    EXPECT_FALSE(
        Control<QLabel>(window, "ownPasswordHintLabel")->isVisibleTo(Tabs(window)->widget(3)));
    // Plain `isVisible` is false here only because the settings page is not the current one.
    EXPECT_FALSE(Control<QCheckBox>(window, "deleteAfterEncryptCheck")->isVisible());
    EXPECT_TRUE(Control<QLineEdit>(window, "nameEdit")->isVisible());
    // Size equal to both the minimum and the maximum means the user cannot resize the window.
    EXPECT_EQ(window.size(), window.minimumSize());
    EXPECT_EQ(window.size(), window.maximumSize());
}

TEST_F(MainWindowTest, AllFourHeadersFitSideBySide) {
    MainWindow& window = StartWindow();
    QTabBar* bar = Tabs(window)->tabBar();
    const char* titles[] = {"请选择→", "加密文档", "解密文档", "安全设置"};
    const char* tips[] = {"选择您需要操作的功能", "本功能可加密您所提供的文档",
                          "本功能可解密您所加密的文档", "设置本软件的各项配置数据"};
    ASSERT_EQ(bar->count(), 4);
    for (int i = 0; i < 4; ++i) {
        const QRect header = bar->tabRect(i);
        EXPECT_EQ(bar->tabText(i), QString::fromUtf8(titles[i]));
        EXPECT_EQ(bar->tabToolTip(i), QString::fromUtf8(tips[i]));
        // The header must lie wholly inside the strip, and its width must hold its caption, so no
        // caption is clipped.
        EXPECT_TRUE(bar->rect().contains(header)) << "header " << i << " is cut";
        EXPECT_GE(header.width(), bar->fontMetrics().horizontalAdvance(bar->tabText(i)));
        EXPECT_EQ(header.height(), FunctionTabWidget::kHeaderHeight);
    }
}

// Each step: the header clicked, then the title and the armed target expected after it.
struct ClickStep {
    int page;
    QString title;
    int armed;
};

TEST_F(MainWindowTest, HeaderClicksRetitleResetAndArm) {
    const QString welcome = Row(Text::WelcomeTitle);
    const QString encrypt = Row(Text::EncryptionChosen);
    const QString decrypt = Row(Text::DecryptionChosen);
    const QString settings = Row(Text::SettingsChosen);
    // Each sequence starts in a fresh window. The armed target survives a move to the first or
    // settings page, as in {2, decrypt, 2} then {0, welcome, 2}, and clicking the current header
    // again still resets the status.
    const std::vector<std::vector<ClickStep>> sequences = {
        {{0, welcome, 0}, {3, settings, 0}},
        {{1, encrypt, 1}, {3, settings, 1}},
        {{2, decrypt, 2}, {0, welcome, 2}},
        {{1, encrypt, 1}, {1, encrypt, 1}},
        {{1, encrypt, 1}, {2, decrypt, 2}, {1, encrypt, 1}},
    };
    for (const auto& sequence : sequences) {
        MainWindow& window = StartWindow();
        for (const ClickStep& step : sequence) {
            // A non-ready status is set before every click so that the reset to Ready can be seen
            // each time.
            window.SetStatus(Row(Text::Encrypted));
            ClickHeader(window, step.page);
            EXPECT_EQ(Tabs(window)->currentIndex(), step.page);
            EXPECT_EQ(window.windowTitle(), step.title);
            EXPECT_EQ(Status(window), Row(Text::Ready));
            EXPECT_EQ(ArmedTarget(window), step.armed) << "after page " << step.page;
        }
        CloseWindow(window);
    }
}

TEST_F(MainWindowTest, HeaderClickIsRaisedBeforeThePageChanges) {
    MainWindow& window = StartWindow();
    std::vector<int> pageWhenRaised;
    QObject::connect(Tabs(window), &FunctionTabWidget::headerClicked, &window,
                     [&] { pageWhenRaised.push_back(Tabs(window)->currentIndex()); });

    // The first click records page 0 because the signal comes before the switch; clicking the
    // header that is already current still raises it and records 2, while the right click raises
    // nothing.
    ClickHeader(window, 2);
    ClickHeader(window, 2);
    QTest::mouseClick(Tabs(window)->tabBar(), Qt::RightButton, {},
                      Tabs(window)->tabBar()->tabRect(1).center());
    EXPECT_EQ(pageWhenRaised, (std::vector<int>{0, 2}));

    // Selection from code and the wheel raise nothing and arm nothing.
    Tabs(window)->setCurrentIndex(1);
    // One wheel notch (delta -120) over header 1 must neither raise the signal nor change the
    // page.
    QWheelEvent wheel(QPointF(Tabs(window)->tabBar()->tabRect(1).center()), QPointF(), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Tabs(window)->tabBar(), &wheel);
    EXPECT_EQ(pageWhenRaised.size(), 2u);
    EXPECT_EQ(Tabs(window)->currentIndex(), 1);
    // The decryption target armed by the earlier clicks stays armed, because a page selected from
    // code arms nothing.
    EXPECT_EQ(ArmedTarget(window), 2);
}

// Tab walks the controls the user can see in the order the eye reads them, left to right and
// top to bottom: the headers, the shown page, the name box under the pages; Shift+Tab walks
// back. Nothing out of sight takes the focus.
TEST_F(MainWindowTest, TabFollowsTheVisualOrderOfVisibleControls) {
    MainWindow& window = StartWindow();
    ASSERT_TRUE(ActivateWindow(window));
    // The stops from the headers on, until the focus is back on them.
    const auto walk = [this, &window](Qt::Key key) {
        QWidget* headers = Tabs(window)->tabBar();
        headers->setFocus(Qt::TabFocusReason);
        std::vector<QString> stops;
        constexpr int kMostStops = 24;
        for (int i = 0; i < kMostStops; ++i) {
            QWidget* focus = QApplication::focusWidget();
            if (focus == nullptr) {
                break;
            }
            // The first stop is the headers themselves, so returning to them only ends the walk
            // after at least one stop has been recorded.
            if (!stops.empty() && focus == headers) {
                break;
            }
            EXPECT_TRUE(focus->isVisible()) << focus->objectName().toStdString();
            EXPECT_TRUE(window.rect().contains(focus->mapTo(&window, focus->rect().center())))
                << focus->objectName().toStdString();
            stops.push_back(focus->objectName());
            QTest::keyClick(focus, key);
        }
        return stops;
    };
    const QString headers = QStringLiteral("functionTabHeaders");
    const QString name = QStringLiteral("nameEdit");
    const std::vector<QString> orders[] = {
        {headers, name},
        {headers, QStringLiteral("encryptDropGroup"), name},
        {headers, QStringLiteral("decryptDropGroup"), name},
        {headers, QStringLiteral("passwordEdit"), QStringLiteral("showPasswordButton"),
         QStringLiteral("randomPasswordButton"), QStringLiteral("ownPasswordButton"),
         QStringLiteral("lockButton"), QStringLiteral("strongEncryptionCheck"),
         QStringLiteral("deleteAfterEncryptCheck"), QStringLiteral("deleteAfterDecryptCheck"),
         QStringLiteral("extensionEdit"), name},
    };
    for (int page = 0; page < 4; ++page) {
        Tabs(window)->setCurrentIndex(page);
        const std::vector<QString>& order = orders[page];
        EXPECT_EQ(walk(Qt::Key_Tab), order) << "page " << page;
        // The walk backwards starts on the headers and then meets the rest of the order reversed.
        // For page 1, {headers, encryptDropGroup, name} becomes {headers, name, encryptDropGroup}.
        std::vector<QString> back(order.rbegin(), order.rend() - 1);
        back.insert(back.begin(), headers);
        EXPECT_EQ(walk(Qt::Key_Backtab), back) << "page " << page;
    }
}

// The places of the control table, relative to the tab control, whose top 20 pixels are the
// header strip; each page is current when its controls are measured.
TEST_F(MainWindowTest, PageControlsStandWhereTheTablePutsThem) {
    MainWindow& window = StartWindow();
    const struct {
        int page;
        const char* name;
        QRect place;
    } cases[] = {
        {0, "creditsLabel", {8, 30, 240, 52}},
        {0, "welcomePicture", {75, 92, 103, 85}},
        {1, "encryptDropGroup", {8, 30, 240, 152}},
        {2, "decryptDropGroup", {8, 30, 240, 152}},
        {3, "passwordEdit", {8, 28, 240, 24}},
        {3, "passwordCoverLabel", {-7, 20, 269, 48}},
        {3, "secretStoreNoteLabel", {-6, 50, 268, 17}},
        {3, "randomPasswordButton", {135, 66, 88, 24}},
        {3, "lockButton", {136, 97, 88, 24}},
        {3, "strongEncryptionCheck", {6, 127, 243, 16}},
        {3, "deleteAfterDecryptCheck", {129, 147, 120, 16}},
        {3, "extensionHintLabel", {7, 166, 242, 19}},
        {3, "extensionEdit", {44, 166, 43, 19}},
    };
    FunctionTabWidget* tabs = Tabs(window);
    // Each page is made current before its control is measured, because the layout of a hidden
    // page may not have been settled.
    for (const auto& c : cases) {
        tabs->setCurrentIndex(c.page);
        const auto* control = Control<QWidget>(window, c.name);
        // The place is the control's top-left corner mapped into tab-control coordinates, plus its
        // own size. A negative x, as for the cover label, means the control reaches left of the
        // tab control.
        EXPECT_EQ(QRect(control->mapTo(tabs, QPoint(0, 0)), control->size()), c.place) << c.name;
    }
}

// Every failure text with every reason beside it is either whole on the status line or cut
// visibly, never clipped unseen; the tip holds the whole text.
TEST_F(MainWindowTest, FailureTextsAndReasonsFitTheStatusLineOrShowTheyAreCut) {
    MainWindow& window = StartWindow();
    auto* statusLine = Control<QLabel>(window, "statusLabel");
    // Every width check below assumes this 258-pixel status line.
    ASSERT_EQ(statusLine->width(), 258);
    const Text failures[] = {
        Text::EncryptFailed,
        Text::DecryptFailed,
        Text::OriginalNotDeleted,
        Text::EncryptedOriginalNotDeleted,
    };
    const Text reasons[] = {
        Text::SeveralDocuments,
        Text::NotFound,
        Text::DroppedFolder,
        Text::NoReadAccess,
        Text::NotRegular,
        Text::CannotRead,
        Text::ChangedWhileRead,
        Text::TooLarge,
        Text::Incomplete,
        Text::WrongPassword,
        Text::NoWriteAccess,
        Text::FolderMissing,
        Text::NoSpace,
        Text::BadCopyName,
        Text::CopyNameTooLong,
        Text::FolderInTheWay,
        Text::CopyExists,
        Text::ReadOnlyCopy,
        Text::OtherUsersCopy,
        Text::OtherEntryInTheWay,
        Text::CannotWrite,
        Text::CheckFailed,
        Text::ReadOnlyOriginal,
        Text::LinkKept,
        Text::CannotDelete,
        Text::KeptChanged,
        Text::KeptMoved,
        Text::KeptFolderMoved,
        Text::KeptCopyMoved,
        Text::ReplacedDuringRun,
        Text::OtherNamesKept,
        Text::OutOfMemory,
        Text::TooManyOpenFiles,
        Text::TooLargeForPlace,
        Text::InUse,
        Text::CopyInUse,
        Text::DeviceName,
    };
    // U+2026 is the single-character ellipsis that marks a cut text.
    const QChar ellipsis(0x2026);
    for (const Text failure : failures) {
        for (const Text reason : reasons) {
            const QString failureText = Row(failure);
            // Every failure is paired with every reason, 4 × 37 combinations, joined by one space
            // as the flows show them.
            const QString whole = failureText + QLatin1Char(' ') + Row(reason);
            window.SetStatus(whole);

            const QString shown = statusLine->text();
            EXPECT_LE(statusLine->fontMetrics().horizontalAdvance(shown), 258)
                << shown.toStdString();
            // However much is cut, the failure text itself is always kept whole at the start.
            EXPECT_TRUE(shown.startsWith(failureText)) << shown.toStdString();
            // When the line is cut it must end in the ellipsis, and what comes before that
            // ellipsis must be a prefix of the whole text. For example, whole "A B C" shown as "A
            // B…" gives "A B", which starts the whole text.
            if (shown != whole) {
                EXPECT_TRUE(shown.endsWith(ellipsis)) << shown.toStdString();
                EXPECT_TRUE(whole.startsWith(shown.chopped(1))) << shown.toStdString();
            }
            // The tip always holds the uncut text, whether or not the line was cut.
            EXPECT_EQ(statusLine->toolTip(), whole);
        }
    }
}

TEST_F(MainWindowTest, WindowIsCentredOnThePrimaryScreen) {
    MainWindow& window = NewWindow();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The window is 276×279. On a 1920×1080 screen at the origin this gives ((1920−276)/2,
    // (1080−279)/2) = (822, 400), with the integer division dropping the half pixel.
    EXPECT_EQ(window.pos(), QPoint(screen.x() + (screen.width() - 276) / 2,
                                   screen.y() + (screen.height() - 279) / 2));
    // The window is kept above other windows and offers no maximise button, as befits its fixed
    // size.
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
}

}  // namespace
}  // namespace ruvo::app::testing
