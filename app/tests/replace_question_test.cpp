/*
 * Checks the question the window asks before a drop would overwrite the file at a copy's name. The
 * first two tests stub the copy probes and record the requests handed to the flow, so only the
 * window's part is seen: a name reported as taken raises one Yes/No question, and its answer
 * becomes the request's replaceExisting. An empty probe result asks nothing. The other tests run
 * the real flows on files in the fixture's folder and check what is left on disk and on the status
 * line after 否 or 是. Copies that could not be replaced anyway are never asked about.
 */
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <algorithm>
#include <optional>
#include <string>

#include "replace_question_fixture.h"

namespace ruvo::app::testing {
namespace {

// The window's part alone: what it asks, of which probe, and what it hands the flow.
TEST_F(ReplaceQuestionTest, QuestionNamesTheCopyAndItsAnswerReachesTheFlow) {
    // Each row drops on one page, answers the question one way, and expects that answer as the
    // request's replaceExisting.
    const struct {
        int page;
        MessageBoxAnswer answer;
        bool replace;
    } cases[] = {
        {kEncryptionPage, MessageBoxAnswer::Yes, true},
        {kEncryptionPage, MessageBoxAnswer::No, false},
        {kDecryptionPage, MessageBoxAnswer::Yes, true},
        {kDecryptionPage, MessageBoxAnswer::No, false},
    };
    const QString document = Path(QString::fromUtf8("报表-加密-.xlsx"));
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "page " << c.page << " replace " << c.replace);
        MainWindow& window = StartWindow();
        std::vector<std::string> probed;
        std::vector<FlowRunner::Request> received;
        const auto probe = [&](const char* copyName) {
            return [&probed, copyName, this](const std::string& path) {
                probed.push_back(path);
                // Whatever path is probed, the stub reports the copy's name as taken, so a
                // question always follows.
                return std::optional<std::string>(Path(QString::fromUtf8(copyName)).toStdString());
            };
        };
        window.SetCopyProbes(probe("报表-加密-.xlsx"), probe("报表_解密_.xlsx"));
        RecordRequests(window, received);
        // Set before the drag, because the question box answers during the drop.
        questionAnswer_ = c.answer;
        // Boxes from the previous case and from this window's start must not count in Questions().
        shown_.clear();

        ClickHeader(window, c.page);
        Drag(window, {document}, Centre(window));

        // Both probes push into the same list, so a single entry shows that only the current
        // page's probe ran, and that it ran on the dropped document.
        ASSERT_EQ(probed, std::vector<std::string>{document.toStdString()});
        ASSERT_EQ(Questions().size(), 1u);
        const MessageBoxRequest question = Questions().front();
        const char* copyName = c.page == kEncryptionPage ? "报表-加密-.xlsx" : "报表_解密_.xlsx";
        EXPECT_EQ(question.text, ReplaceQuestion(copyName));
        EXPECT_EQ(question.title, Row(Text::ReplaceTitle));
        EXPECT_EQ(question.icon, MessageBoxRequest::Icon::Question);
        EXPECT_EQ(question.owner, &window);
        // The user sees which document the question is about.
        const auto asked = std::find_if(shown_.begin(), shown_.end(), [](const ShownBox& box) {
            return box.request.buttons == MessageBoxRequest::Buttons::YesNo;
        });
        ASSERT_NE(asked, shown_.end());
        // The box names the dropped document, not the copy. On the decryption page the copy is
        // 报表_解密_.xlsx, but the name shown is still 报表-加密-.
        EXPECT_EQ(asked->name, QString::fromUtf8("报表-加密-"));
        EXPECT_EQ(asked->extension, QStringLiteral(".xlsx"));
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received.front().options.replaceExisting, c.replace);
        CloseWindow(window);
    }
}

TEST_F(ReplaceQuestionTest, FreeNameAsksNothing) {
    MainWindow& window = StartWindow();
    std::vector<FlowRunner::Request> received;
    RecordRequests(window, received);
    // An empty result means no file holds the copy's name.
    window.SetCopyProbes([](const std::string&) { return std::optional<std::string>(); },
                         [](const std::string&) { return std::optional<std::string>(); });
    ClickHeader(window, kEncryptionPage);

    Drag(window, {WriteFile(QStringLiteral("a.txt"), "x")}, Centre(window));

    EXPECT_TRUE(Questions().empty());
    ASSERT_EQ(received.size(), 1u);
    EXPECT_FALSE(received.front().options.replaceExisting);
}

// With the real flows: 否 leaves the user's edited copy and says why; 是 replaces it.
TEST_F(ReplaceQuestionTest, EditedCopyIsReplacedOnlyOnYes) {
    const struct {
        MessageBoxAnswer answer;
        QByteArray copy;
        QString status;
    } cases[] = {
        {MessageBoxAnswer::No, "the user's edits",
         FailureLine(Text::DecryptFailed, Text::CopyExists)},
        {MessageBoxAnswer::Yes, "new plain", Row(Text::Decrypted)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status.toStdString());
        // Each case starts from an empty folder, so the three entries checked below are only the
        // ones this case made.
        for (const QString& entry : Entries()) {
            QFile::remove(Path(entry));
        }
        shown_.clear();
        MainWindow& window = StartWindow();
        PrepareEditedDecryptedCopy(window);
        questionAnswer_ = c.answer;

        Drag(window, {Path(QString::fromUtf8("a-加密-.txt"))}, Centre(window));

        ASSERT_EQ(Questions().size(), 1u);
        EXPECT_EQ(Questions().front().text, ReplaceQuestion("a_解密_.txt"));
        EXPECT_EQ(Read(Path(QString::fromUtf8("a_解密_.txt"))), c.copy);
        EXPECT_EQ(Status(window), c.status);
        // Entries() sorts by code point: '-' comes before '.', which comes before '_', which gives
        // this order.
        EXPECT_EQ(Entries(), (QStringList{QString::fromUtf8("a-加密-.txt"), QStringLiteral("a.txt"),
                                          QString::fromUtf8("a_解密_.txt")}));
        CloseWindow(window);
    }
}

TEST_F(ReplaceQuestionTest, NoLeavesEverythingAsItWasEvenWithDeleteTicked) {
    MainWindow& window = StartWindow();
    const QString document = WriteFile(QStringLiteral("a.txt"), "plain");
    WriteFile(QString::fromUtf8("a-加密-.txt"), "an older copy");
    // The original is set to be deleted after encrypting, yet 否 must still leave it in place.
    Control<QCheckBox>(window, "deleteAfterEncryptCheck")->setChecked(true);
    ClickHeader(window, kEncryptionPage);

    Drag(window, {document}, Centre(window));

    EXPECT_EQ(Questions().size(), 1u);
    EXPECT_EQ(Read(document), QByteArray("plain"));
    EXPECT_EQ(Read(Path(QString::fromUtf8("a-加密-.txt"))), QByteArray("an older copy"));
    // This is the same failure line the decryption flow gives on 否, with its encrypt counterpart.
    EXPECT_EQ(Status(window), FailureLine(Text::EncryptFailed, Text::CopyExists));
}

// A read-only copy, another user's copy and a folder are never replaced, so nothing is asked;
// the flow refuses them with reasons of their own.
TEST_F(ReplaceQuestionTest, ReadOnlyCopyAndFolderAreNotAskedAbout) {
    // Owner and group may only read, so the copy cannot be replaced and no question is expected.
    ExpectNotAskedAbout("read-only", [](const QString& copy) {
        return QFile::setPermissions(copy, QFile::ReadOwner | QFile::ReadGroup);
    });
    // The copy's file is swapped for a folder of the same name, which a file cannot replace.
    ExpectNotAskedAbout(
        "folder", [](const QString& copy) { return QFile::remove(copy) && QDir().mkdir(copy); });
}

}  // namespace
}  // namespace ruvo::app::testing
