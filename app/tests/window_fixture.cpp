/*
 * Runs the window tests on one QApplication for the whole test program and gives each test its own
 * settings home. NewWindow builds windows that record every message box in shown_, with what the
 * newest window showed then, and answer yes/no questions with questionAnswer_. The Drag helpers
 * stand in for a file manager: they send enter, move and drop events to the window's native handle
 * and keep what the window answered to each. TearDown drops the windows before the settings home,
 * and fails a test whose Qt Test check failed during it.
 */
#include "window_fixture.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QTabBar>
#include <QTest>
#include <QUrl>
#include <QWindow>
#include <QtGlobal>

#include "ruvo/app/dropped_path.h"
#include "ruvo/app/function_tab_widget.h"
#include "ruvo/password/password_store.h"

// Fontconfig keeps its caches for the life of the process and frees them only when asked;
// Qt never asks. Those are not leaks of ours.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer reads this list at start-up; each line names a library whose leaks are not
    // reported.
    return "leak:libfontconfig.so\n";
}

namespace ruvo::app::testing {
namespace {

// One QApplication for the whole test program, gone before the leak check runs.
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // A platform set in the environment wins; the build's default applies only when none is
        // set.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", RUVO_TEST_QPA_PLATFORM);
        }
        // Qt keeps the argc and argv it is given for the application's whole life, so both live in
        // this object beside it.
        application_ = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override { application_.reset(); }

private:
    int argc_ = 1;
    // A writable array, since argv holds char*: 14 characters and the terminator fit in 16 bytes.
    char name_[16] = "ruvo_app_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> application_;
};

// Google Test takes ownership of the environment and calls SetUp before the first test.
[[maybe_unused]] ::testing::Environment* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// All three actions are offered, as a file manager does, so that Answer shows which one the window
// picks.
constexpr Qt::DropActions kFileManagerActions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QString Row(Text text) {
    return FromUtf8(wording::Source(text));
}

QString FailureLine(Text failure, Text reason) {
    return Row(failure) + QLatin1Char(' ') + Row(reason);
}

QString BuiltInDefaultPassword() {
    return FromUtf8(password::kBuiltInDefaultPassword);
}

void WindowTest::SetUp() {
    settings_ = std::make_unique<ruvo::testing::SettingsHome>();
    // The Qt Test flag is never cleared, so TearDown counts a failure only when it was not already
    // set here.
    qtFailedBefore_ = QTest::currentTestFailed();
}

void WindowTest::TearDown() {
    // Qt Test's checks report to Qt Test's own log, which these tests do not run: a failed one
    // returns from the test body and would otherwise pass for a success.
    EXPECT_TRUE(qtFailedBefore_ || !QTest::currentTestFailed())
        << "a QTRY_*, QCOMPARE or QVERIFY check failed and ended the test early";
    // The windows go first, while the settings folder they were built under still exists.
    windows_.clear();
    shown_.clear();
    settings_.reset();
}

MainWindow& WindowTest::NewWindow() {
    auto window = std::make_unique<MainWindow>([this](const MessageBoxRequest& request) {
        ShownBox shown;
        shown.request = request;
        // A box asked for before any window exists records only the request; otherwise the newest
        // window's state is read, whichever window asked.
        if (!windows_.empty()) {
            const MainWindow& owner = *windows_.back();
            shown.windowVisible = owner.isVisible();
            shown.name = owner.findChild<QLineEdit*>(QStringLiteral("nameEdit"))->text();
            shown.extension = owner.findChild<QLineEdit*>(QStringLiteral("extensionEdit"))->text();
        }
        shown_.push_back(shown);
        // Only a yes/no question takes the test's answer; every other box is acknowledged with Ok.
        return request.buttons == MessageBoxRequest::Buttons::YesNo ? questionAnswer_
                                                                    : MessageBoxAnswer::Ok;
    });
    windows_.push_back(std::move(window));
    return *windows_.back();
}

MainWindow& WindowTest::StartWindow() {
    MainWindow& window = NewWindow();
    // Start-up runs before showing, in the order the program opens a window.
    window.OnMainWindowCreated();
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    return window;
}

void WindowTest::CloseWindow(MainWindow& window) {
    window.close();
    // Erasing destroys the window, so the caller's reference is dangling afterwards; a window this
    // fixture does not hold is only closed.
    for (auto it = windows_.begin(); it != windows_.end(); ++it) {
        if (it->get() == &window) {
            windows_.erase(it);
            return;
        }
    }
}

bool WindowTest::ActivateWindow(MainWindow& window) {
    // Windows gives the keyboard to a window that asks for it, even without a window manager
    // as under Wine on a bare X server; the offscreen platform to the one the application
    // names.
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowActive(&window);
}

std::string WindowTest::FileSystemPath(const QString& path) {
    return DroppedPath(QUrl::fromLocalFile(path));
}

void WindowTest::ClickHeader(const MainWindow& window, int index) const {
    QTabBar* bar = Control<FunctionTabWidget>(window, "functionTabs")->tabBar();
    // The click lands at the centre of the tab's own rectangle, so the tab bar handles it as a
    // user's click.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

WindowTest::Answer WindowTest::Drag(MainWindow& window, const QStringList& paths, QPoint where,
                                    Qt::KeyboardModifiers keys) {
    const Answer answer = DragWithoutWaiting(window, paths, where, keys);
    WaitForFlow(window);
    return answer;
}

void WindowTest::WaitForFlow(const MainWindow& window) {
    // The controls come back when the flow's outcome has been shown.
    const auto* tabs = window.findChild<QWidget*>(QStringLiteral("functionTabs"));
    // Gives up after kWaitMs, 60000 ms, and fails the test there.
    EXPECT_TRUE(Eventually([tabs] { return tabs->isEnabled(); }));
}

WindowTest::Answer WindowTest::DragWithoutWaiting(MainWindow& window, const QStringList& paths,
                                                  QPoint where, Qt::KeyboardModifiers keys) {
    QList<QUrl> urls;
    for (const QString& path : paths) {
        urls << QUrl::fromLocalFile(path);
    }
    return DragUrls(window, urls, where, keys);
}

WindowTest::Answer WindowTest::DragUrls(MainWindow& window, const QList<QUrl>& urls, QPoint where,
                                        Qt::KeyboardModifiers keys) {
    QMimeData data;
    data.setUrls(urls);
    return DragData(window, data, where, keys);
}

WindowTest::Answer WindowTest::DragData(MainWindow& window, const QMimeData& data, QPoint where,
                                        Qt::KeyboardModifiers keys) {
    // Events go to the native window rather than to the widget, so Qt routes them to the widget
    // under the point as a real drag arrives.
    QWindow* handle = window.windowHandle();
    Answer answer;
    // Enter, move and drop go in the order of a real drag, each with its acceptance recorded on
    // its own.
    QDragEnterEvent enter(where, kFileManagerActions, &data, Qt::LeftButton, keys);
    QCoreApplication::sendEvent(handle, &enter);
    answer.enterAccepted = enter.isAccepted();
    answer.enterAction = enter.dropAction();
    QDragMoveEvent move(where, kFileManagerActions, &data, Qt::LeftButton, keys);
    QCoreApplication::sendEvent(handle, &move);
    answer.moveAccepted = move.isAccepted();
    answer.moveAction = move.dropAction();
    QDropEvent drop(where, kFileManagerActions, &data, Qt::LeftButton, keys);
    QCoreApplication::sendEvent(handle, &drop);
    answer.dropAccepted = drop.isAccepted();
    answer.dropAction = drop.dropAction();
    return answer;
}

QPoint WindowTest::Centre(const QWidget& control) {
    // Drag takes its point in window coordinates, so the centre is mapped up to the top-level
    // window.
    return control.mapTo(control.window(), control.rect().center());
}

void FolderWindowTest::SetUp() {
    WindowTest::SetUp();
    // A fatal failure in SetUp skips the test body, so no test runs without its folder.
    ASSERT_TRUE(folder_.isValid());
}

QString FolderWindowTest::WriteFile(const QString& name, const QByteArray& content) const {
    QFile file(Path(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    return Path(name);
}

QByteArray FolderWindowTest::Read(const QString& path) {
    QFile file(path);
    // An unreadable file and an empty one give the same empty result.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void FolderWindowTest::RecordRequests(MainWindow& window,
                                      std::vector<FlowRunner::Request>& requests) {
    // Both flows push into one vector, so encryption and decryption requests stay in the order
    // they came; the vector must outlive the window's flows.
    const auto record = [&requests](const FlowRunner::Request& request) {
        requests.push_back(request);
        return documents::DocumentOutcome{};
    };
    window.SetDropFlows(record, record);
}

}  // namespace ruvo::app::testing
