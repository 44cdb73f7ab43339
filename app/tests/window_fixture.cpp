#include "window_fixture.h"

#include <QTest>
#include <QtGlobal>

namespace ruvo::app::testing {

void WindowTest::SetUpTestSuite() {
    if (QApplication::instance() != nullptr) {
        return;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static int argc = 1;
    static char name[] = "ruvo_app_tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

void WindowTest::SetUp() {
    config_ = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(config_->isValid());
    qputenv("XDG_CONFIG_HOME", config_->path().toLocal8Bit());
}

void WindowTest::TearDown() {
    windows_.clear();
    shown_.clear();
}

MainWindow& WindowTest::NewWindow() {
    auto window = std::make_unique<MainWindow>([this](const MessageBoxRequest& request) {
        const bool visible = !windows_.empty() && windows_.back()->isVisible();
        shown_.push_back({request, visible});
    });
    windows_.push_back(std::move(window));
    return *windows_.back();
}

MainWindow& WindowTest::StartWindow() {
    MainWindow& window = NewWindow();
    window.OnMainWindowCreated();
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    return window;
}

void WindowTest::CloseWindow(MainWindow& window) {
    window.close();
    for (auto it = windows_.begin(); it != windows_.end(); ++it) {
        if (it->get() == &window) {
            windows_.erase(it);
            return;
        }
    }
}

}  // namespace ruvo::app::testing
