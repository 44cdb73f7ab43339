#include <pwd.h>
#include <unistd.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "window_fixture.h"

namespace ruvo::app::testing {
namespace {

constexpr int kEncryptionPage = 1;
constexpr int kDecryptionPage = 2;

// The question the window asks before it replaces the file at a copy's name.
QString ReplaceQuestion(const char* copyName) {
    return Row(Text::ReplaceQuestion).arg(QString::fromUtf8(copyName));
}

class ReplaceQuestionTest : public FolderWindowTest {
protected:
    // Sorted by code point.
    QStringList Entries() const {
        QStringList entries =
            QDir(folder_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        entries.sort();
        return entries;
    }

    // The status line's whole text; a long one is shown shortened, with the whole in the first
    // line of its tip (a copy's path follows on the next).
    QString Status(const MainWindow& window) const {
        return Control<QLabel>(window, "statusLabel")->toolTip().section(u'\n', 0, 0);
    }

    std::vector<MessageBoxRequest> Questions() const {
        std::vector<MessageBoxRequest> questions;
        for (const ShownBox& box : shown_) {
            if (box.request.buttons == MessageBoxRequest::Buttons::YesNo) {
                questions.push_back(box.request);
            }
        }
        return questions;
    }

    // "a.txt" holding "new plain" and its encrypted copy made with the window's password,
    // then the copy's own decrypted copy "a_解密_.txt", edited by the user since.
    void PrepareEditedDecryptedCopy(MainWindow& window) {
        WriteFile(QStringLiteral("a.txt"), "new plain");
        ClickHeader(window, kEncryptionPage);
        Drag(window, {Path(QStringLiteral("a.txt"))}, Centre(window));
        ASSERT_TRUE(QFile::exists(Path(QString::fromUtf8("a-加密-.txt"))));
        WriteFile(QString::fromUtf8("a_解密_.txt"), "the user's edits");
        ClickHeader(window, kDecryptionPage);
    }

    // Encrypts "a.txt" while "a-加密-.txt" is held as hold makes it, the user ready to say 是.
    void ExpectNotAskedAbout(const char* what, const std::function<bool(const QString&)>& hold) {
        SCOPED_TRACE(what);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString document = folder.filePath(QStringLiteral("a.txt"));
        const QString copy = folder.filePath(QString::fromUtf8("a-加密-.txt"));
        for (const QString& path : {document, copy}) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("kept");
        }
        ASSERT_TRUE(hold(copy));
        const QByteArray held = Read(copy);
        questionAnswer_ = MessageBoxAnswer::Yes;
        shown_.clear();
        MainWindow& window = StartWindow();
        ClickHeader(window, kEncryptionPage);

        Drag(window, {document}, Centre(window));

        EXPECT_TRUE(Questions().empty());
        EXPECT_TRUE(Status(window).startsWith(Row(Text::EncryptFailed) + QLatin1Char(' ')))
            << Status(window).toStdString();
        EXPECT_EQ(Read(copy), held);
        EXPECT_EQ(Read(document), QByteArray("kept"));
        CloseWindow(window);
    }
};

// The window's part alone: what it asks, of which probe, and what it hands the flow.
TEST_F(ReplaceQuestionTest, QuestionNamesTheCopyAndItsAnswerReachesTheFlow) {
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
                return std::optional<std::string>(
                    QFile::encodeName(Path(QString::fromUtf8(copyName))).toStdString());
            };
        };
        window.SetCopyProbes(probe("报表-加密-.xlsx"), probe("报表_解密_.xlsx"));
        RecordRequests(window, received);
        questionAnswer_ = c.answer;
        shown_.clear();

        ClickHeader(window, c.page);
        Drag(window, {document}, Centre(window));

        ASSERT_EQ(probed, std::vector<std::string>{QFile::encodeName(document).toStdString()});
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
        EXPECT_EQ(Entries(), (QStringList{QString::fromUtf8("a-加密-.txt"), QStringLiteral("a.txt"),
                                          QString::fromUtf8("a_解密_.txt")}));
        CloseWindow(window);
    }
}

TEST_F(ReplaceQuestionTest, NoLeavesEverythingAsItWasEvenWithDeleteTicked) {
    MainWindow& window = StartWindow();
    const QString document = WriteFile(QStringLiteral("a.txt"), "plain");
    WriteFile(QString::fromUtf8("a-加密-.txt"), "an older copy");
    Control<QCheckBox>(window, "deleteAfterEncryptCheck")->setChecked(true);
    ClickHeader(window, kEncryptionPage);

    Drag(window, {document}, Centre(window));

    EXPECT_EQ(Questions().size(), 1u);
    EXPECT_EQ(Read(document), QByteArray("plain"));
    EXPECT_EQ(Read(Path(QString::fromUtf8("a-加密-.txt"))), QByteArray("an older copy"));
    EXPECT_EQ(Status(window), FailureLine(Text::EncryptFailed, Text::CopyExists));
}

// A read-only copy, another user's copy and a folder are never replaced, so nothing is asked;
// the flow refuses them with reasons of their own.
TEST_F(ReplaceQuestionTest, ReadOnlyCopyAndFolderAreNotAskedAbout) {
    ExpectNotAskedAbout("read-only", [](const QString& copy) {
        return QFile::setPermissions(copy, QFile::ReadOwner | QFile::ReadGroup);
    });
    ExpectNotAskedAbout(
        "folder", [](const QString& copy) { return QFile::remove(copy) && QDir().mkdir(copy); });
}

TEST_F(ReplaceQuestionTest, AnotherUsersCopyIsNotAskedAbout) {
    const passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || nobody == nullptr) {
        GTEST_SKIP() << "giving a file to another user needs root and the user nobody";
    }
    ExpectNotAskedAbout("another user's", [nobody](const QString& copy) {
        return ::chown(QFile::encodeName(copy).constData(), nobody->pw_uid, nobody->pw_gid) == 0;
    });
}

}  // namespace
}  // namespace ruvo::app::testing
