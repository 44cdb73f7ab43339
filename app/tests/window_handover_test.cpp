#include "ruvo/app/window_handover.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "command_line_fixture.h"
#include "ruvo/app/dropped_path.h"

namespace ruvo::app::testing {
namespace {

using documents::Operation;

TEST(HandoverMessageTest, ReadsBackExactlyWhatWasHandedOver) {
    const HandedDocuments cases[] = {
        {Operation::Encryption, {"/home/张三/报表.xlsx"}},
        {Operation::Decryption, {"C:\\季度报告\\a-加密-.txt", "b", "caf\xe9 with blanks .txt"}},
    };
    for (const HandedDocuments& documents : cases) {
        EXPECT_EQ(ReadHandoverMessage(HandoverMessage(documents)), documents);
    }
}

TEST(HandoverMessageTest, TakesNothingFromAMessageThatIsNotOne) {
    const QByteArray valid = HandoverMessage({Operation::Encryption, {"a.txt"}});
    const struct {
        const char* what;
        QByteArray message;
    } cases[] = {
        {"empty", {}},
        {"another program's", QByteArray("hello\n")},
        {"no operation", valid.left(valid.indexOf('\n') + 1)},
        {"no document", valid.left(valid.indexOf('\n') + 2)},
        {"cut inside a path", valid.chopped(1)},
        {"an empty path", valid + QByteArray(1, '\0')},
        {"an unknown operation", QByteArray(valid).replace(valid.indexOf('\n') + 1, 1, "X")},
    };
    for (const auto& refused : cases) {
        SCOPED_TRACE(refused.what);
        EXPECT_FALSE(ReadHandoverMessage(refused.message).has_value());
    }
}

class WindowHandoverTest : public CommandLineWindowTest {
protected:
    void SetUp() override {
        CommandLineWindowTest::SetUp();
        // The channel's folder on POSIX systems: the test's own, not the session's, where a
        // Ruvo of the user's may run.
        ASSERT_TRUE(runtime_.isValid());
        previousRuntime_ = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", runtime_.path().toLocal8Bit());
    }
    void TearDown() override {
        qputenv("XDG_RUNTIME_DIR", previousRuntime_);
        CommandLineWindowTest::TearDown();
    }

    // Runs a later start's hand-over on a thread of its own, as another process would, while
    // this thread's event loop lets the window take it.
    template <typename Work>
    static auto Meanwhile(Work work) {
        auto result = std::async(std::launch::async, work);
        EXPECT_TRUE(QTest::qWaitFor(
            [&result] {
                return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
            },
            kFlowTimeoutMs));
        return result.get();
    }

    static WindowCommandLine Start(const std::vector<std::string>& arguments) {
        return ParseWindowCommandLine(arguments);
    }

    QTemporaryDir runtime_;
    QByteArray previousRuntime_;
};

// The first start listens; a second start, with its own page, hands its documents over and
// ends; the window runs them after its own, each on the page its start asked for, and comes
// to the front.
TEST_F(WindowHandoverTest, ALaterStartsDocumentsRunInTheFirstWindowOnTheirOwnPage) {
    const std::string first = NativePath("报表.txt");
    const std::string second = NativePath("旧.txt");
    WriteDocument(first, "第一份");
    WriteDocument(second, "第二份");
    const documents::DocumentOutcome encrypted = documents::EncryptDocument(
        second, BuiltInDefaultPassword().toStdString(), documents::FlowOptions{});
    ASSERT_EQ(encrypted.end, documents::FlowEnd::CopyWritten);
    ASSERT_EQ(platform::DeleteDocument(second), platform::FileError::None);

    const WindowCommandLine firstStart = Start({"--encrypt", first});
    WindowStart started = HandOverOrListen(firstStart);
    ASSERT_FALSE(started.handedOver);
    ASSERT_NE(started.listener, nullptr);
    MainWindow& window = NewWindow();
    TakeHandedDocuments(*started.listener, window);
    OpenWindow(window, firstStart);

    const WindowStart later = Meanwhile([&] {
        return HandOverOrListen(Start({"--decrypt", encrypted.copyPath}));
    });
    EXPECT_TRUE(later.handedOver);
    EXPECT_EQ(later.listener, nullptr);

    ASSERT_TRUE(WaitForCopy(window, NativePath("旧_解密_.txt")));
    EXPECT_EQ(Read(PathText(NativePath("旧_解密_.txt"))), QByteArray("第二份"));
    EXPECT_TRUE(Exists(NativePath(EncryptedName("报表", ".txt"))));
    EXPECT_EQ(Control<QTabWidget>(window, "functionTabs")->currentIndex(), 2);
    EXPECT_TRUE(Control<QTabWidget>(window, "functionTabs")->isEnabled());
    EXPECT_EQ(shown_.size(), 1U);  // the welcome notice alone
}

// Starts that come while the window runs documents wait their turn, in the order they came;
// Esc drops them with the rest.
TEST_F(WindowHandoverTest, DocumentsHandedOverWhileOthersRunWaitTheirTurn) {
    const std::vector<std::string> names = {"一", "二", "三"};
    for (const std::string& name : names) {
        WriteDocument(NativePath(name + ".txt"), "内容");
    }
    MainWindow& window = Launch({"--encrypt", NativePath("一.txt")});
    window.RunDocuments(Operation::Encryption, {NativePath("二.txt")});
    window.RunDocuments(Operation::Encryption, {NativePath("三.txt")});
    ASSERT_TRUE(WaitForCopy(window, NativePath(EncryptedName("三", ".txt"))));
    for (const std::string& name : names) {
        EXPECT_TRUE(Exists(NativePath(EncryptedName(name, ".txt")))) << name;
    }
    EXPECT_EQ(shown_.size(), 1U);  // the welcome notice alone
}

// One window holds the channel at a time; once it is gone, even without having closed it (a
// killed window), the next start takes it over, and a start finds no window to hand to.
TEST_F(WindowHandoverTest, TheChannelHasOneHolderAndOutlivesAKilledOne) {
    std::unique_ptr<HandoverListener> holder = HandoverListener::Claim();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(HandoverListener::Claim(), nullptr);

    QByteArray received;
    QObject::connect(holder.get(), &HandoverListener::received,
                     [&received](const QByteArray& message) { received = message; });
    const QByteArray message = HandoverMessage({Operation::Decryption, {"a", "b"}});
    EXPECT_EQ(Meanwhile([&] { return DeliverToRunningWindow(message); }), HandoverDelivery::Taken);
    EXPECT_EQ(received, message);

    holder.reset();
    EXPECT_EQ(DeliverToRunningWindow(message), HandoverDelivery::NoWindow);
    EXPECT_NE(HandoverListener::Claim(), nullptr);
}

}  // namespace
}  // namespace ruvo::app::testing
