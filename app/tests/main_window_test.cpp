#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>

#include "ruvo/app/drop_target.h"
#include "ruvo/app/function_tab_widget.h"
#include "window_fixture.h"

namespace ruvo::app::testing {
namespace {

const QString kDefaultPassword = QStringLiteral("QWERTYUIOPASDFGHJKLZXCVBNM5927384610#");
const QString kReady = QString::fromUtf8("准备就绪......");
const QString kWelcomeTitle = QString::fromUtf8("欢迎使用‘加/解密软件’");

class MainWindowTest : public WindowTest {
protected:
    FunctionTabWidget* Tabs(const MainWindow& window) const {
        return Control<FunctionTabWidget>(window, "高级选择夹1");
    }

    // 1 or 2 for the armed target, 0 for none; fails when both are armed.
    int ArmedTarget(const MainWindow& window) const {
        const bool first = Control<DropTarget>(window, "拖放对象1")->IsArmed();
        const bool second = Control<DropTarget>(window, "拖放对象2")->IsArmed();
        EXPECT_FALSE(first && second);
        return first ? 1 : (second ? 2 : 0);
    }

    QString Status(const MainWindow& window) const {
        return Control<QLabel>(window, "透明标签3")->text();
    }
};

TEST_F(MainWindowTest, WelcomeNoticeComesBeforeTheWindow) {
    MainWindow& window = StartWindow();

    ASSERT_EQ(shown_.size(), 1u);
    const ShownBox& notice = shown_.front();
    EXPECT_FALSE(notice.windowVisible);
    EXPECT_EQ(notice.request.title, QString::fromUtf8("请仔细阅读"));
    EXPECT_EQ(notice.request.icon, MessageBoxRequest::Icon::None);
    EXPECT_EQ(notice.request.owner, nullptr);
    const QStringList lines = notice.request.text.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[0], QString::fromUtf8("温馨提示："));
    EXPECT_EQ(lines[4], QStringLiteral(" "));
    // The copy goes beside the document, and its name does not hold the password.
    EXPECT_TRUE(lines[5].contains(QString::fromUtf8("原文档所在的文件夹")));
    EXPECT_TRUE(lines[5].contains(QString::fromUtf8("名称不包含加密密码")));
    EXPECT_FALSE(lines[5].contains(QString::fromUtf8("桌面")));
    EXPECT_TRUE(window.isVisible());
}

TEST_F(MainWindowTest, FirstShownState) {
    MainWindow& window = StartWindow();

    EXPECT_EQ(Tabs(window)->currentIndex(), 0);
    EXPECT_EQ(window.windowTitle(), kWelcomeTitle);
    EXPECT_EQ(Status(window), kReady);
    EXPECT_EQ(ArmedTarget(window), 0);
    EXPECT_TRUE(Control<QLineEdit>(window, "编辑框2")->text().isEmpty());
    EXPECT_TRUE(Control<QLineEdit>(window, "编辑框2")->isReadOnly());
    EXPECT_EQ(Control<QLineEdit>(window, "编辑框3")->text(), QStringLiteral(".xlsx"));
    EXPECT_FALSE(Control<QCheckBox>(window, "选择框1")->isChecked());
    EXPECT_FALSE(Control<QCheckBox>(window, "选择框2")->isChecked());

    auto* passwordBox = Control<QLineEdit>(window, "编辑框1");
    EXPECT_EQ(passwordBox->text(), kDefaultPassword);
    EXPECT_EQ(passwordBox->displayText(), QString(kDefaultPassword.size(), QLatin1Char('*')));
    EXPECT_EQ(passwordBox->palette().color(QPalette::Text), QColor(Qt::black));

    const std::pair<const char*, const char*> captions[] = {
        {"按钮1", "按钮"},         {"按钮2", "按钮"},         {"按钮3", "随机加解密码"},
        {"按钮4", "显示加解密码"}, {"按钮5", "自设加解密码"}, {"按钮6", "锁    定"},
    };
    for (const auto& [name, caption] : captions) {
        auto* button = Control<QPushButton>(window, name);
        EXPECT_EQ(button->text(), QString::fromUtf8(caption)) << name;
        EXPECT_TRUE(button->isEnabled()) << name;
    }
    // The two off-window buttons exist but lie below the client area.
    for (const char* name : {"按钮1", "按钮2"}) {
        EXPECT_FALSE(window.rect().intersects(Control<QPushButton>(window, name)->geometry()));
    }

    // Page 3's controls wait hidden with their own states; the name box shows on every page.
    EXPECT_TRUE(Control<QLabel>(window, "透明标签1")->isVisibleTo(Tabs(window)->widget(3)));
    EXPECT_FALSE(Control<QLabel>(window, "透明标签2")->isVisibleTo(Tabs(window)->widget(3)));
    EXPECT_FALSE(Control<QCheckBox>(window, "选择框1")->isVisible());
    EXPECT_TRUE(Control<QLineEdit>(window, "编辑框2")->isVisible());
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
        EXPECT_TRUE(bar->rect().contains(header)) << "header " << i << " is cut";
        EXPECT_GE(header.width(), bar->fontMetrics().horizontalAdvance(bar->tabText(i)));
        EXPECT_EQ(header.height(), FunctionTabWidget::kHeaderHeight);
    }
}

// Each step: the header clicked, then the title and the armed target expected after it.
struct ClickStep {
    int page;
    const char* title;
    int armed;
};

TEST_F(MainWindowTest, HeaderClicksRetitleResetAndArm) {
    const char* welcome = "欢迎使用‘加/解密软件’";
    const char* encrypt = "已选择加密功能...";
    const char* decrypt = "已选择解密功能...";
    const char* settings = "已选择设置功能...";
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
            window.SetStatus(QString::fromUtf8("加密文件成功....."));
            ClickHeader(window, step.page);
            EXPECT_EQ(Tabs(window)->currentIndex(), step.page);
            EXPECT_EQ(window.windowTitle(), QString::fromUtf8(step.title));
            EXPECT_EQ(Status(window), kReady);
            EXPECT_EQ(ArmedTarget(window), step.armed) << "after page " << step.page;
            if (step.page == 1 || step.page == 2) {
                EXPECT_EQ(Control<QPushButton>(window, "按钮1")->isEnabled(), step.page != 1);
                EXPECT_EQ(Control<QPushButton>(window, "按钮2")->isEnabled(), step.page != 2);
            }
        }
        CloseWindow(window);
    }
}

TEST_F(MainWindowTest, HeaderClickIsRaisedBeforeThePageChanges) {
    MainWindow& window = StartWindow();
    std::vector<int> pageWhenRaised;
    QObject::connect(Tabs(window), &FunctionTabWidget::headerClicked, &window,
                     [&] { pageWhenRaised.push_back(Tabs(window)->currentIndex()); });

    ClickHeader(window, 2);
    ClickHeader(window, 2);
    QTest::mouseClick(Tabs(window)->tabBar(), Qt::RightButton, {},
                      Tabs(window)->tabBar()->tabRect(1).center());
    EXPECT_EQ(pageWhenRaised, (std::vector<int>{0, 2}));

    // Selection from code, keys and the wheel raise nothing and arm nothing.
    Tabs(window)->setCurrentIndex(1);
    QTest::keyClick(Tabs(window)->tabBar(), Qt::Key_Right);
    QTest::keyClick(Tabs(window), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(pageWhenRaised.size(), 2u);
    EXPECT_EQ(Tabs(window)->currentIndex(), 1);
    EXPECT_EQ(ArmedTarget(window), 2);
}

TEST_F(MainWindowTest, WindowIsCentredOnThePrimaryScreen) {
    MainWindow& window = NewWindow();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(window.pos(), QPoint(screen.x() + (screen.width() - 276) / 2,
                                   screen.y() + (screen.height() - 279) / 2));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
}

}  // namespace
}  // namespace ruvo::app::testing
