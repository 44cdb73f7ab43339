#include <gtest/gtest.h>

#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <string>
#include <vector>

#include "command_line_fixture.h"
#include "ruvo/app/dropped_path.h"
#include "ruvo/documents/document_flow.h"
#include "ruvo/testing/child_process.h"

namespace ruvo::app::testing {
namespace {

using Action = WindowCommandLine::Action;
using documents::Operation;

struct ParseCase {
    const char* what;
    std::vector<std::string> arguments;
    Action action;
    Operation operation = Operation::Encryption;
    std::vector<std::string> paths = {};
    Text error = Text::UnknownOption;
    std::string faultyArgument = {};
};

TEST(WindowCommandLineTest, ReadsWhatTheArgumentsAskFor) {
    const ParseCase cases[] = {
        {"no arguments", {}, Action::OpenWindow},
        {"one document",
         {"--encrypt", "报表.txt"},
         Action::RunDocuments,
         Operation::Encryption,
         {"报表.txt"}},
        {"several in order, the option anywhere",
         {"a-加密-x.txt", "--decrypt", "b-加密-x.txt"},
         Action::RunDocuments,
         Operation::Decryption,
         {"a-加密-x.txt", "b-加密-x.txt"}},
        {"a name that is not UTF-8 stays bytes",
         {"--encrypt", "caf\xe9.txt"},
         Action::RunDocuments,
         Operation::Encryption,
         {"caf\xe9.txt"}},
        {"names after -- are names",
         {"--encrypt", "--", "-platform", "--help", "-"},
         Action::RunDocuments,
         Operation::Encryption,
         {"-platform", "--help", "-"}},
        {"the option twice",
         {"--decrypt", "a", "--decrypt", "b"},
         Action::RunDocuments,
         Operation::Decryption,
         {"a", "b"}},
        {"help beside anything", {"--encrypt", "a", "--bogus", "-h"}, Action::Help},
        {"long help", {"--help"}, Action::Help},
        {"unknown option",
         {"--encrypt", "a", "--bogus"},
         Action::UsageError,
         Operation::Encryption,
         {},
         Text::UnknownOption,
         "--bogus"},
        {"an option's value is not taken",
         {"--encrypt=a"},
         Action::UsageError,
         Operation::Encryption,
         {},
         Text::UnknownOption,
         "--encrypt=a"},
        {"no document",
         {"--decrypt"},
         Action::UsageError,
         Operation::Encryption,
         {},
         Text::NoDocumentGiven},
        {"documents without an operation",
         {"报表.txt"},
         Action::UsageError,
         Operation::Encryption,
         {},
         Text::WindowOperationMissing},
        {"both operations",
         {"--encrypt", "a", "--decrypt", "b"},
         Action::UsageError,
         Operation::Encryption,
         {},
         Text::WindowOperationsMixed},
    };
    for (const ParseCase& expected : cases) {
        SCOPED_TRACE(expected.what);
        const WindowCommandLine parsed = ParseWindowCommandLine(expected.arguments);
        EXPECT_EQ(parsed.action, expected.action);
        if (expected.action == Action::RunDocuments) {
            EXPECT_EQ(parsed.operation, expected.operation);
            EXPECT_EQ(parsed.paths, expected.paths);
        }
        if (expected.action == Action::UsageError) {
            EXPECT_EQ(parsed.error, expected.error);
            EXPECT_EQ(parsed.faultyArgument, expected.faultyArgument);
        }
    }
}

// The program itself, as a file manager or a shell starts it: help and usage errors need no
// display and open no window.
TEST(WindowProgramTest, AnswersHelpAndWrongArgumentsWithoutAWindow) {
    ruvo::testing::ChildCall call;
    // Chinese, the table's own words, in UTF-8: a Windows program under Wine takes its language
    // from LANG alone, and on Linux a Chinese locale that is not installed speaks UTF-8.
    call.environment = {{"LANG", "zh_CN.UTF-8"}, {"LC_ALL", ""},  {"LC_MESSAGES", ""},
                        {"LANGUAGE", ""},        {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""},
                        {"QT_QPA_PLATFORM", ""}};
    call.args = {"--help"};
    const ruvo::testing::ChildEnd help = ruvo::testing::RunProgram(RUVO_WINDOW_PATH, call);
    EXPECT_TRUE(help.ok()) << help.err;
    EXPECT_EQ(help.out, Row(Text::WindowHelp).toStdString() + "\n");
    EXPECT_EQ(help.err, "");

    // A hostile name cannot drive the terminal it is echoed to.
    call.args = {"--encrypt", "a", "--\x1b[31mred"};
    const ruvo::testing::ChildEnd wrong = ruvo::testing::RunProgram(RUVO_WINDOW_PATH, call);
    EXPECT_EQ(wrong.code, kExitUsage);
    EXPECT_EQ(wrong.out, "");
    EXPECT_NE(wrong.err.find("'--'$'\\033''[31mred'"), std::string::npos) << wrong.err;
    EXPECT_EQ(wrong.err.find('\x1b'), std::string::npos);
}

TEST_F(CommandLineWindowTest, DecryptsACopyOnTheDecryptionPage) {
    const std::string content = "季度报表\n第二行\n";
    const std::string document = NativePath("报表.txt");
    WriteDocument(document, content);
    const documents::DocumentOutcome encrypted = documents::EncryptDocument(
        document, BuiltInDefaultPassword().toStdString(), documents::FlowOptions{});
    ASSERT_EQ(encrypted.end, documents::FlowEnd::CopyWritten);
    ASSERT_EQ(platform::DeleteDocument(document), platform::FileError::None);

    const MainWindow& window = Launch({"--decrypt", encrypted.copyPath});

    const std::string decrypted = NativePath("报表_解密_.txt");
    ASSERT_TRUE(WaitForCopy(window, decrypted));
    EXPECT_EQ(Read(PathText(decrypted)), QByteArray::fromStdString(content));
    // The page, title and status as after a click on its header and a drop.
    EXPECT_EQ(Control<QTabWidget>(window, "functionTabs")->currentIndex(), 2);
    EXPECT_EQ(window.windowTitle(), Row(Text::DecryptionChosen));
    EXPECT_EQ(Control<QLabel>(window, "statusLabel")->accessibleName(), Row(Text::Decrypted));
    // Start-up went its usual way first.
    ASSERT_FALSE(shown_.empty());
    EXPECT_FALSE(shown_.front().windowVisible);
}

// Each document runs alone, as its own drop: a refused one does not stop the ones after it.
TEST_F(CommandLineWindowTest, RunsSeveralDocumentsOneAfterAnother) {
    const std::string names[] = {"报表.txt", "旧-加密-.txt", "第三份.txt"};
    for (const std::string& name : names) {
        WriteDocument(NativePath(name), "内容");
    }
    MainWindow& window =
        Launch({"--encrypt", NativePath(names[0]), NativePath(names[1]), NativePath(names[2])});

    ASSERT_TRUE(WaitForCopy(window, NativePath(EncryptedName("第三份", ".txt"))));
    EXPECT_TRUE(Exists(NativePath(EncryptedName("报表", ".txt"))));
    ASSERT_EQ(shown_.size(), 2U);  // the welcome notice, then the one refusal
    EXPECT_EQ(shown_[1].request.text, Row(Text::AlreadyEncrypted));
    EXPECT_EQ(shown_[1].name, QStringLiteral("旧-加密-"));
    EXPECT_EQ(Control<QLabel>(window, "statusLabel")->accessibleName(), Row(Text::Encrypted));
    EXPECT_TRUE(Control<QTabWidget>(window, "functionTabs")->isEnabled());
}

// Closed, or Esc pressed, while the first outcome is shown and the second document waits its
// turn: the second is left as it is, and after Esc the window takes input again.
TEST_F(CommandLineWindowTest, ClosingOrEscLeavesTheDocumentsNotYetStarted) {
    for (const bool byClosing : {true, false}) {
        SCOPED_TRACE(byClosing ? "closed" : "Esc");
        const std::string first = byClosing ? "一" : "三";
        const std::string second = byClosing ? "二" : "四";
        WriteDocument(NativePath(first + ".txt"), "内容");
        WriteDocument(NativePath(second + ".txt"), "内容");
        MainWindow& window =
            Launch({"--encrypt", NativePath(first + ".txt"), NativePath(second + ".txt")});
        // Shortcuts go to the active window; a bare X server has no window manager to
        // activate it.
        if (!byClosing) {
            ASSERT_TRUE(ActivateWindow(window));
        }
        const auto* status = Control<QLabel>(window, "statusLabel");
        ASSERT_TRUE(QTest::qWaitFor(
            [status] { return status->accessibleName() == Row(Text::Encrypted); }, kFlowTimeoutMs));
        if (byClosing) {
            window.close();
        } else {
            QTest::keyClick(&window, Qt::Key_Escape);
            EXPECT_TRUE(Control<QTabWidget>(window, "functionTabs")->isEnabled());
        }

        QTest::qWait(1500);
        EXPECT_FALSE(Exists(NativePath(EncryptedName(second, ".txt"))));
    }
}

}  // namespace
}  // namespace ruvo::app::testing
