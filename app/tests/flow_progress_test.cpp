#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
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

class FlowProgressTest : public FolderWindowTest {
protected:
    void SetUp() override {
        FolderWindowTest::SetUp();
        document_ = Path(QStringLiteral("report.txt"));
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
    EXPECT_NE(status->text(), statusBefore);
    EXPECT_EQ(status->text(), Row(Text::Encrypting).arg(QStringLiteral("report.txt"), "40"));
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
    // Nor do the page keys or the chooser's.
    bool chooserOpened = false;
    window.SetDocumentChooser([&chooserOpened](QWidget&, const QString&) {
        chooserOpened = true;
        return QUrl();
    });
    ASSERT_TRUE(ActivateWindow(window));
    QTest::keyClick(&window, Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
    EXPECT_FALSE(chooserOpened);
    EXPECT_EQ(window.windowTitle(), title);
    EXPECT_EQ(flow_.started, 1);

    flow_.go.release();
    QTRY_COMPARE(status->text(), Row(Text::Encrypted));
    EXPECT_EQ(Control<QLineEdit>(window, "nameEdit")->text(), QStringLiteral("report"));
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(tabs->isEnabled());
    EXPECT_EQ(flow_.started, 1);
    // Input reaches the window again once the flow has ended, keys as well as clicks.
    QTest::keyClick(&window, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_NE(window.windowTitle(), title);
    ClickHeader(window, kDecryptionPage);
    EXPECT_EQ(window.windowTitle(), Row(Text::DecryptionChosen));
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

// The window on its encryption or decryption page, running the real flow with small pieces,
// held once partway through the document until the test lets it go, as a large document is
// under way for a while.
class HaltedFlowTest : public FlowProgressTest {
protected:
    static constexpr std::size_t kPiece = 64 * 1024;
    // Ready for the next drop: the flow halts again, and a release left over from the last
    // case's LetGo does not let it through.
    void RearmHalt() {
        held_ = false;
        flow_.started = 0;
        while (flow_.go.try_acquire()) {
        }
    }

    MainWindow& WindowWithHaltedFlow(int page) {
        MainWindow& window = StartWindow();
        const auto halted = [this](const FlowRunner::Request& request, auto run) {
            documents::FlowOptions halting = request.options;
            halting.chunkSize = kPiece;
            halting.progress = [this, report = request.options.progress](std::int64_t done,
                                                                         std::int64_t total) {
                if (done > 0 && done < total && !held_.exchange(true)) {
                    ++flow_.started;
                    flow_.go.acquire();
                }
                report(done, total);
            };
            return run(request.path, request.password, halting);
        };
        window.SetDropFlows(
            [halted](const FlowRunner::Request& r) {
                return halted(r, documents::EncryptDocument);
            },
            [halted](const FlowRunner::Request& r) {
                return halted(r, documents::DecryptDocument);
            });
        ClickHeader(window, page);
        return window;
    }

    [[nodiscard]] QStringList Entries() const {
        return QDir(folder_.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    const QByteArray content_ = QByteArray(8 * kPiece + 3, 'r');
    std::atomic<bool> held_{false};
};

// Esc, or 是 to the question a close asks, stops a real flow partway through: the folder keeps
// the document, whole although it was to be deleted, and nothing else; the status says so.
TEST_F(HaltedFlowTest, CancelledFlowLeavesNothingBehind) {
    const struct {
        int page;
        const char* name;  // UTF-8
        Text status;
        bool byClosing;
    } cases[] = {
        {kEncryptionPage, "报表.xlsx", Text::EncryptionCancelled, false},
        {kDecryptionPage, "报表-加密-.xlsx", Text::DecryptionCancelled, false},
        {kEncryptionPage, "报表.xlsx", Text::EncryptionCancelled, true},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        SCOPED_TRACE(name.toStdString() + (c.byClosing ? " closed" : " Esc"));
        RearmHalt();
        QByteArray document = content_;
        const QString path = WriteFile(QStringLiteral("plain"), content_);
        if (c.page == kDecryptionPage) {
            ASSERT_TRUE(documents::EncryptDocument(FileSystemPath(path),
                                                   password::kBuiltInDefaultPassword, {})
                            .ok());
            document = Read(folder_.filePath(QStringLiteral("plain-加密-")));
            ASSERT_TRUE(QFile::remove(folder_.filePath(QStringLiteral("plain-加密-"))));
        }
        ASSERT_TRUE(QFile::remove(path));
        WriteFile(name, document);
        MainWindow& window = WindowWithHaltedFlow(c.page);
        const LetGo letGo{flow_};
        Control<QCheckBox>(window, c.page == kEncryptionPage ? "deleteAfterEncryptCheck"
                                                             : "deleteAfterDecryptCheck")
            ->setChecked(true);
        int closedSignals = 0;
        QObject::connect(&window, &MainWindow::closed, [&] { ++closedSignals; });

        DragWithoutWaiting(window, {folder_.filePath(name)}, Centre(window));
        ASSERT_TRUE(Eventually([this] { return flow_.started == 1; }));
        if (c.byClosing) {
            questionAnswer_ = MessageBoxAnswer::Yes;
            shown_.clear();
            window.close();
            ASSERT_EQ(shown_.size(), 1U);
            EXPECT_EQ(shown_.front().request.text, Row(Text::CloseDuringFlowQuestion));
            EXPECT_TRUE(window.isVisible());
        } else {
            // Shortcuts go to the active window; a bare X server has no window manager to
            // activate it.
            ASSERT_TRUE(ActivateWindow(window));
            QTest::keyClick(&window, Qt::Key_Escape);
        }
        flow_.go.release();

        auto* status = Control<QLabel>(window, "statusLabel");
        const QString cancelled = Row(c.status).arg(name);
        EXPECT_TRUE(Eventually([&] { return status->text() == cancelled; }))
            << status->text().toStdString();
        EXPECT_EQ(Entries(), QStringList{name});
        EXPECT_EQ(Read(folder_.filePath(name)), document);
        EXPECT_EQ(closedSignals, c.byClosing ? 1 : 0);
        EXPECT_EQ(window.isVisible(), !c.byClosing);
        questionAnswer_ = MessageBoxAnswer::No;
        ASSERT_TRUE(QFile::remove(folder_.filePath(name)));
    }
}

// A close request during a flow asks first; with 否 the window waits for the flow and closes
// once the copy is whole.
TEST_F(HaltedFlowTest, ClosingAndWaitingClosesOnceTheCopyIsWhole) {
    WriteFile(QStringLiteral("report.txt"), content_);
    MainWindow& window = WindowWithHaltedFlow(kEncryptionPage);
    const LetGo letGo{flow_};
    int closedSignals = 0;
    QObject::connect(&window, &MainWindow::closed, [&] { ++closedSignals; });

    DragWithoutWaiting(window, {document_}, Centre(window));
    ASSERT_TRUE(Eventually([this] { return flow_.started == 1; }));
    shown_.clear();
    window.close();
    ASSERT_EQ(shown_.size(), 1U);
    EXPECT_EQ(shown_.front().request.title, Row(Text::CloseDuringFlowTitle));
    EXPECT_EQ(shown_.front().request.buttons, MessageBoxRequest::Buttons::YesNo);
    QTest::qWait(50);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(closedSignals, 0);

    flow_.go.release();
    ASSERT_TRUE(Eventually([&] { return closedSignals == 1; }));
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(Control<QLabel>(window, "statusLabel")->text(), Row(Text::Encrypted));

    const QStringList copies =
        QDir(folder_.path()).entryList({QString::fromUtf8("report-加密-*")}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    const QString copy = folder_.filePath(copies.front());
    const documents::DocumentOutcome decrypted = documents::DecryptDocument(
        copy.toStdString(), password::kBuiltInDefaultPassword, documents::FlowOptions{});
    ASSERT_TRUE(decrypted.ok());
    EXPECT_EQ(Read(QString::fromStdString(decrypted.copyPath)), content_);
}

// After a copy is written the status line names its full path and a click on it opens its
// folder; a status that reports no copy opens nothing.
TEST_F(HaltedFlowTest, StatusLineLeadsToTheCopysFolder) {
    MainWindow& window = WindowWithHaltedFlow(kEncryptionPage);
    std::vector<QUrl> opened;
    window.SetFolderOpener([&](const QUrl& folder) { opened.push_back(folder); });
    auto* status = Control<QLabel>(window, "statusLabel");
    flow_.go.release();
    const QString name = QString::fromUtf8("报表 一.xlsx");
    WriteFile(name, "small");

    Drag(window, {folder_.filePath(name)}, Centre(window));
    EXPECT_EQ(status->text(), Row(Text::Encrypted));
    const QString copy = folder_.filePath(QString::fromUtf8("报表 一-加密-.xlsx"));
    ASSERT_TRUE(QFile::exists(copy));
    EXPECT_TRUE(status->toolTip().contains(QDir::toNativeSeparators(copy)));
    QTest::mouseClick(status, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1U);
    EXPECT_EQ(opened.front(), QUrl::fromLocalFile(QDir(folder_.path()).absolutePath()));

    // The copy's name is taken now: no copy, nothing to open.
    Drag(window, {folder_.filePath(name)}, Centre(window));
    EXPECT_EQ(status->text(), FailureLine(Text::EncryptFailed, Text::CopyExists));
    EXPECT_FALSE(status->toolTip().contains(QDir::toNativeSeparators(copy)));
    QTest::mouseClick(status, Qt::LeftButton);
    EXPECT_EQ(opened.size(), 1U);
}

}  // namespace
}  // namespace ruvo::app::testing
