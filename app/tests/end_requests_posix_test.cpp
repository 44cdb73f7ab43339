// A logout, a shutdown or Ctrl+C ends the window's process with a signal: the run ends as a
// close ends it, the password in the settings file and no copy left half-written.

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <string>

#include "ruvo/password/password_store.h"
#include "ruvo/platform/encoding.h"
#include "ruvo/testing/child_process.h"
#include "window_fixture.h"

namespace ruvo::app::testing {
namespace {

using ruvo::testing::ChildCall;
using ruvo::testing::ChildEnd;

class EndRequestsTest : public FolderWindowTest {
protected:
    static ChildEnd RunChild(std::vector<std::string> args) {
        ChildCall call;
        call.args = std::move(args);
        call.environment = {{"QT_QPA_PLATFORM", "offscreen"}};
        call.timeout = std::chrono::seconds(60);
        return ruvo::testing::RunProgram(RUVO_WINDOW_CHILD_PATH, call);
    }

    [[nodiscard]] std::string SavedPassword() const {
        const password::SavedPassword saved =
            password::LoadSavedPassword(SettingsFile().toStdString());
        return saved.status == password::SavedPasswordStatus::Found ? saved.password
                                                                    : "<none saved>";
    }
};

TEST_F(EndRequestsTest, RandomPasswordDrawnBeforeSigtermIsInTheSettingsFile) {
    const ChildEnd end = RunChild({"random"});

    ASSERT_TRUE(end.ok()) << "status " << end.ShellStatus() << "\n" << end.err;
    const std::string drawn = end.out.substr(0, end.out.find('\n'));
    EXPECT_EQ(drawn.size(), 38u);
    EXPECT_EQ(SavedPassword(), drawn);
}

// Typing changes the password without saving it; the signal's end saves it as a close does.
TEST_F(EndRequestsTest, TypedPasswordIsSavedWhenSigtermEndsTheRun) {
    const ChildEnd end = RunChild({"typed", "typed 密码"});

    ASSERT_TRUE(end.ok()) << "status " << end.ShellStatus() << "\n" << end.err;
    EXPECT_EQ(SavedPassword(), platform::Utf8ToGb18030("typed 密码").value());
}

TEST_F(EndRequestsTest, SigtermDuringAFlowCancelsItAndKeepsTheDocument) {
    // Several pieces, so that the signal comes while the copy is being written.
    const QByteArray content(20 << 20, 'r');
    const QString document = WriteFile(QStringLiteral("报表.txt"), content);

    const ChildEnd end = RunChild({"flow", FileSystemPath(document)});

    ASSERT_TRUE(end.ok()) << "status " << end.ShellStatus() << "\n" << end.err;
    EXPECT_EQ(Read(document), content);
    // Nothing beside the document: no copy, named or not.
    EXPECT_EQ(
        QDir(folder_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList{QStringLiteral("报表.txt")});
    EXPECT_EQ(SavedPassword(), std::string(password::kBuiltInDefaultPassword));
}

}  // namespace
}  // namespace ruvo::app::testing
