#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <semaphore>

#include "window_fixture.h"

namespace ruvo::app::testing {
namespace {

constexpr int kEncryptionPage = 1;
constexpr int kDecryptionPage = 2;

// Counts the events of one kind that reach an object.
class EventCounter : public QObject {
public:
    EventCounter(QObject& watched, QEvent::Type type) : type_(type) {
        watched.installEventFilter(this);
    }
    [[nodiscard]] int count() const { return count_; }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        count_ += event->type() == type_ ? 1 : 0;
        return false;
    }

private:
    QEvent::Type type_;
    int count_ = 0;
};

// An encryption flow that reports 40 % and then holds until the test lets it go, standing in
// for a large document.
struct HeldFlow {
    std::atomic<int> started{0};
    std::binary_semaphore go{0};

    documents::DocumentOutcome operator()(const FlowRunner::Request& request) {
        ++started;
        request.options.progress(0, 200);
        request.options.progress(80, 200);
        go.acquire();
        request.options.progress(200, 200);
        documents::DocumentOutcome outcome;
        outcome.end = documents::FlowEnd::CopyWritten;
        outcome.baseName = "report";
        outcome.extension = ".txt";
        outcome.copyPath = "report-加密-.txt";
        return outcome;
    }
};

// Lets the held flow go when it leaves scope, so that a failed check cannot hang the test.
struct LetGo {
    HeldFlow& flow;
    ~LetGo() { flow.go.release(); }
};

class FlowProgressTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(folder_.isValid());
        document_ = folder_.filePath(QStringLiteral("report.txt"));
    }

    // The window on its encryption page, running the held flow for drops.
    MainWindow& WindowWithHeldFlow() {
        MainWindow& window = StartWindow();
        window.SetDropFlows(
            [this](const FlowRunner::Request& r) { return flow_(r); },
            [](const FlowRunner::Request&) { return documents::DocumentOutcome{}; });
        ClickHeader(window, kEncryptionPage);
        return window;
    }

    QTemporaryDir folder_;
    QString document_;
    HeldFlow flow_;
};

TEST_F(FlowProgressTest, LongFlowShowsProgressRepaintsAndTakesNoInput) {
    MainWindow& window = WindowWithHeldFlow();
    auto* bar = Control<QProgressBar>(window, "进度条1");
    auto* status = Control<QLabel>(window, "透明标签3");
    const QString title = window.windowTitle();
    const QString statusBefore = status->text();
    EXPECT_FALSE(bar->isVisible());

    bool checked = false;
    // Runs inside the drop, while the window waits for the flow.
    QTimer::singleShot(0, &window, [&] {
        const LetGo letGo{flow_};
        QTRY_VERIFY(bar->isVisible());
        QTRY_COMPARE(bar->value(), 40);

        const EventCounter paints(*status, QEvent::Paint);
        status->update();
        QTRY_VERIFY(paints.count() > 0);

        ClickHeader(window, kDecryptionPage);
        const Answer second = Drag(window, {document_}, Centre(window));
        EXPECT_FALSE(second.enterAccepted);
        EXPECT_EQ(window.windowTitle(), title);
        EXPECT_EQ(status->text(), statusBefore);
        EXPECT_EQ(flow_.started, 1);
        checked = true;
    });
    Drag(window, {document_}, Centre(window));

    EXPECT_TRUE(checked);
    EXPECT_EQ(flow_.started, 1);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(status->text(), QString::fromUtf8("加密文件成功....."));
    EXPECT_EQ(window.windowTitle(), title);
    // Input reaches the window again once the flow has ended.
    ClickHeader(window, kDecryptionPage);
    EXPECT_NE(window.windowTitle(), title);
}

TEST_F(FlowProgressTest, ShortFlowShowsNoProgress) {
    MainWindow& window = WindowWithHeldFlow();
    auto* bar = Control<QProgressBar>(window, "进度条1");
    const EventCounter shows(*bar, QEvent::Show);
    flow_.go.release();  // the flow does not wait

    Drag(window, {document_}, Centre(window));

    EXPECT_EQ(flow_.started, 1);
    EXPECT_EQ(shows.count(), 0);
    EXPECT_EQ(Control<QLabel>(window, "透明标签3")->text(), QString::fromUtf8("加密文件成功....."));
}

TEST_F(FlowProgressTest, ClosingDuringAFlowClosesOnceItHasEnded) {
    MainWindow& window = WindowWithHeldFlow();
    int closedSignals = 0;
    QObject::connect(&window, &MainWindow::closed, [&] { ++closedSignals; });

    QTimer::singleShot(0, &window, [&] {
        const LetGo letGo{flow_};
        window.close();
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(closedSignals, 0);
    });
    Drag(window, {document_}, Centre(window));

    EXPECT_EQ(Control<QLabel>(window, "透明标签3")->text(), QString::fromUtf8("加密文件成功....."));
    QTRY_COMPARE(closedSignals, 1);
    EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace ruvo::app::testing
