#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <semaphore>

#include "ruvo/documents/document_flow.h"
#include "ruvo/password/password_store.h"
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
    std::counting_semaphore<8> go{0};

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
    const LetGo letGo{flow_};
    auto* bar = Control<QProgressBar>(window, "flowProgressBar");
    auto* status = Control<QLabel>(window, "statusLabel");
    auto* tabs = Control<QWidget>(window, "functionTabs");
    const QString title = window.windowTitle();
    const QString statusBefore = status->text();
    EXPECT_FALSE(bar->isVisible());

    // The drop returns while the flow still runs.
    DragWithoutWaiting(window, {document_}, Centre(window));
    QTRY_COMPARE(flow_.started.load(), 1);
    QTRY_VERIFY(bar->isVisible());
    QTRY_COMPARE(bar->value(), 40);
    EXPECT_EQ(status->text(), statusBefore);
    // The boxes show the document under way, not the last one's name.
    EXPECT_EQ(Control<QLineEdit>(window, "nameEdit")->text(), QStringLiteral("report"));
    EXPECT_EQ(Control<QLineEdit>(window, "extensionEdit")->text(), QStringLiteral(".txt"));

    const EventCounter paints(*status, QEvent::Paint);
    status->update();
    QTRY_VERIFY(paints.count() > 0);

    EXPECT_FALSE(tabs->isEnabled());
    EXPECT_FALSE(Control<QWidget>(window, "nameEdit")->isEnabled());
    ClickHeader(window, kDecryptionPage);
    const Answer second = DragWithoutWaiting(window, {document_}, Centre(window));
    EXPECT_FALSE(second.enterAccepted);
    EXPECT_EQ(window.windowTitle(), title);
    EXPECT_EQ(flow_.started, 1);

    flow_.go.release();
    QTRY_COMPARE(status->text(), Row(Text::Encrypted));
    EXPECT_EQ(Control<QLineEdit>(window, "nameEdit")->text(), QStringLiteral("report"));
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(tabs->isEnabled());
    EXPECT_EQ(flow_.started, 1);
    // Input reaches the window again once the flow has ended.
    ClickHeader(window, kDecryptionPage);
    EXPECT_NE(window.windowTitle(), title);
}

TEST_F(FlowProgressTest, ShortFlowShowsNoProgress) {
    MainWindow& window = WindowWithHeldFlow();
    auto* bar = Control<QProgressBar>(window, "flowProgressBar");
    const EventCounter shows(*bar, QEvent::Show);
    flow_.go.release();  // the flow does not wait

    Drag(window, {document_}, Centre(window));

    QTRY_COMPARE(Control<QLabel>(window, "statusLabel")->text(), Row(Text::Encrypted));
    EXPECT_EQ(flow_.started, 1);
    EXPECT_EQ(shows.count(), 0);
}

// A close request during a real encryption, held halfway through the document, waits for
// the flow; the copy it leaves is whole.
TEST_F(FlowProgressTest, ClosingDuringAFlowClosesOnceTheCopyIsWhole) {
    MainWindow& window = StartWindow();
    constexpr std::size_t kPiece = 64 * 1024;
    const QByteArray content(8 * kPiece + 3, 'r');
    {
        QFile file(document_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    std::atomic<bool> held{false};
    const LetGo letGo{flow_};
    window.SetDropFlows(
        [&](const FlowRunner::Request& request) {
            documents::FlowOptions halting = request.options;
            halting.chunkSize = kPiece;
            halting.progress = [&, report = request.options.progress](std::int64_t done,
                                                                      std::int64_t total) {
                if (done > 0 && done < total && !held.exchange(true)) {
                    ++flow_.started;
                    flow_.go.acquire();
                }
                report(done, total);
            };
            return documents::EncryptDocument(request.path, request.password, halting);
        },
        [](const FlowRunner::Request&) { return documents::DocumentOutcome{}; });
    ClickHeader(window, kEncryptionPage);
    int closedSignals = 0;
    QObject::connect(&window, &MainWindow::closed, [&] { ++closedSignals; });

    DragWithoutWaiting(window, {document_}, Centre(window));
    QTRY_COMPARE(flow_.started.load(), 1);
    window.close();
    QTest::qWait(50);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(closedSignals, 0);

    flow_.go.release();
    QTRY_COMPARE(closedSignals, 1);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(Control<QLabel>(window, "statusLabel")->text(), Row(Text::Encrypted));

    const QStringList copies =
        QDir(folder_.path()).entryList({QString::fromUtf8("report-加密-*")}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    const QString copy = folder_.filePath(copies.front());
    const documents::DocumentOutcome decrypted = documents::DecryptDocument(
        copy.toStdString(), password::kBuiltInDefaultPassword, documents::FlowOptions{});
    ASSERT_TRUE(decrypted.ok());
    QFile plain(QString::fromStdString(decrypted.copyPath));
    ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
    EXPECT_EQ(plain.readAll(), content);
}

}  // namespace
}  // namespace ruvo::app::testing
