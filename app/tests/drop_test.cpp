#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTabBar>
#include <QTest>
#include <QUrl>
#include <QWindow>

#include "ruvo/app/drop_text.h"
#include "ruvo/app/function_tab_widget.h"
#include "window_fixture.h"

namespace ruvo::app::testing {
namespace {

class DropTest : public FolderWindowTest {
protected:
    QStringList FolderEntries() const {
        return QDir(folder_.path()).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    }

    QString Status(const MainWindow& window) const {
        return Control<QLabel>(window, "statusLabel")->text();
    }
};

TEST_F(DropTest, NothingIsTakenBeforeAPageArmsATarget) {
    MainWindow& window = StartWindow();
    const QString document = WriteFile(QStringLiteral("报表.txt"), "plain");

    const Answer answer = Drag(window, {document}, Centre(*Control<QLineEdit>(window, "nameEdit")));

    EXPECT_FALSE(answer.enterAccepted);
    EXPECT_FALSE(answer.dropAccepted);
    EXPECT_EQ(FolderEntries(), QStringList{QStringLiteral("报表.txt")});
    EXPECT_TRUE(Control<QLineEdit>(window, "nameEdit")->text().isEmpty());
}

TEST_F(DropTest, ArmedTargetTakesDropsAnywhereAndNeverAnswersMove) {
    MainWindow& window = StartWindow();
    const QString document = WriteFile(QStringLiteral("报表.txt"), "quarterly figures");
    const QString encrypted = folder_.filePath(QString::fromUtf8("报表-加密-.txt"));
    const QString decrypted = folder_.filePath(QString::fromUtf8("报表_解密_.txt"));

    // Encrypt, then wander to the settings page and drop on the name box: still encryption.
    ClickHeader(window, 1);
    ClickHeader(window, 3);
    const Answer encrypting = Drag(
        window, {document}, Centre(*Control<QLineEdit>(window, "nameEdit")), Qt::ShiftModifier);
    EXPECT_TRUE(encrypting.enterAccepted);
    EXPECT_FALSE(encrypting.dropAccepted);
    EXPECT_NE(encrypting.dropAction, Qt::MoveAction);
    EXPECT_TRUE(QFile::exists(document));
    EXPECT_TRUE(QFile::exists(encrypted));
    EXPECT_EQ(Status(window), QString::fromUtf8("加密文件成功....."));
    EXPECT_EQ(Control<QLineEdit>(window, "nameEdit")->text(), QString::fromUtf8("报表"));
    EXPECT_EQ(Control<QLineEdit>(window, "extensionEdit")->text(), QStringLiteral(".txt"));

    // Decrypt, dropping on the tab headers from the welcome page.
    ClickHeader(window, 2);
    ClickHeader(window, 0);
    auto* tabs = Control<FunctionTabWidget>(window, "functionTabs");
    Drag(window, {encrypted}, tabs->tabBar()->mapTo(&window, tabs->tabBar()->tabRect(2).center()));
    EXPECT_EQ(Read(decrypted), QByteArray("quarterly figures"));
    EXPECT_EQ(Status(window), QString::fromUtf8("解密文件成功....."));
    EXPECT_TRUE(shown_.size() == 1u) << "only the welcome notice";
}

TEST_F(DropTest, CtrlShiftDropDoesNothing) {
    MainWindow& window = StartWindow();
    const QString document = WriteFile(QStringLiteral("a.txt"), "x");
    ClickHeader(window, 1);

    Drag(window, {document}, Centre(window), Qt::ControlModifier | Qt::ShiftModifier);

    EXPECT_EQ(FolderEntries(), QStringList{QStringLiteral("a.txt")});
    EXPECT_TRUE(Control<QLineEdit>(window, "nameEdit")->text().isEmpty());
}

TEST_F(DropTest, RefusedDropShowsOwnedWarningAndKeepsStatus) {
    MainWindow& window = StartWindow();
    const QString plain = WriteFile(QStringLiteral("报表.xlsx"), "x");
    ClickHeader(window, 2);
    window.SetStatus(QString::fromUtf8("加密文件成功....."));

    Drag(window, {plain}, Centre(window));

    ASSERT_EQ(shown_.size(), 2u);
    const MessageBoxRequest& refusal = shown_.back().request;
    EXPECT_EQ(refusal.text, QString::fromUtf8("该文件未加密 不需要解密"));
    EXPECT_EQ(refusal.title, QString::fromUtf8("提示："));
    EXPECT_EQ(refusal.icon, MessageBoxRequest::Icon::Warning);
    EXPECT_EQ(refusal.owner, &window);
    EXPECT_EQ(Status(window), QString::fromUtf8("加密文件成功....."));
    EXPECT_EQ(Control<QLineEdit>(window, "nameEdit")->text(), QString::fromUtf8("报表"));
    EXPECT_EQ(FolderEntries(), QStringList{QStringLiteral("报表.xlsx")});
}

TEST_F(DropTest, FailureShowsItsReasonBesideTheFailureText) {
    MainWindow& window = StartWindow();
    const QString document = WriteFile(QStringLiteral("a.txt"), "content");
    ClickHeader(window, 1);
    Drag(window, {document}, Centre(window));
    const QString encrypted = folder_.filePath(QString::fromUtf8("a-加密-.txt"));
    ASSERT_TRUE(QFile::exists(encrypted));

    window.SetPassword("another password");
    ClickHeader(window, 2);
    Drag(window, {encrypted}, Centre(window));

    const QString failed = QString::fromUtf8("解密文件失败！");
    EXPECT_TRUE(Status(window).startsWith(failed + QLatin1Char(' ')))
        << Status(window).toStdString();
    EXPECT_GT(Status(window).size(), failed.size() + 1);
    EXPECT_FALSE(QFile::exists(folder_.filePath(QString::fromUtf8("a_解密_.txt"))));
}

TEST_F(DropTest, SeveralFilesAreTakenAsOneTextAndWriteNothing) {
    MainWindow& window = StartWindow();
    const QStringList documents = {WriteFile(QStringLiteral("a.txt"), "1"),
                                   WriteFile(QStringLiteral("b.txt"), "2"),
                                   WriteFile(QStringLiteral("c.txt"), "3")};
    ClickHeader(window, 1);

    Drag(window, documents, Centre(window));

    EXPECT_EQ(FolderEntries().size(), 3);
    EXPECT_EQ(Status(window), QString::fromUtf8("加密文件失败！ 一次只能拖放一个文件"));
    // The last document's extension keeps the line end of the joined text.
    EXPECT_EQ(Control<QLineEdit>(window, "extensionEdit")->text(), QStringLiteral(".txt\r\n"));

    // A last name the name rules refuse is refused as a single one is.
    const QStringList refused = {documents.front(),
                                 WriteFile(QString::fromUtf8("d-加密-.txt"), "4")};
    const std::size_t before = shown_.size();
    Drag(window, refused, Centre(window));
    ASSERT_EQ(shown_.size(), before + 1);
    EXPECT_EQ(shown_.back().request.text,
              QString::fromUtf8("该文件已加密 不需要在次加密 否则将导致文件损坏"));
    EXPECT_EQ(shown_.back().request.title, QString::fromUtf8("提示："));
    EXPECT_EQ(FolderEntries().size(), 4);
}

// A line end inside one name is part of that name: the flow gets the path as it is. The
// window tells it from a list of several by the list's own line ends, and runs no flow for a
// list.
TEST_F(DropTest, OneNameHoldingALineEndReachesTheFlowAsItIs) {
    MainWindow& window = StartWindow();
    const QString document = WriteFile(QStringLiteral("a\r\nb.txt"), "x");
    std::vector<FlowRunner::Request> received;
    RecordRequests(window, received);
    ClickHeader(window, 1);

    Drag(window, {document}, Centre(window));
    Drag(window, {document, document}, Centre(window));

    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].path, QFile::encodeName(document).toStdString());
    EXPECT_EQ(Status(window), QString::fromUtf8("加密文件失败！ 一次只能拖放一个文件"));
}

TEST(DropTextTest, JoinsPathsAsTheDropDelivers) {
    const struct {
        std::vector<std::string> paths;
        std::string text;
    } cases[] = {
        {{}, ""},
        {{"/d/报表.xlsx"}, "/d/报表.xlsx"},
        {{"/d/folder/"}, "/d/folder/"},
        {{"/d/a\r\nb.txt"}, "/d/a\r\nb.txt"},
        {{"/d/a", "/d/b", "/d/c"}, "/d/a\r\n/d/b\r\n/d/c\r\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JoinDropText(c.paths), c.text);
    }
}

TEST(DropTextTest, OnlyLocalFileListsCount) {
    QMimeData text;
    text.setText(QStringLiteral("/tmp/a.txt"));
    QMimeData web;
    web.setUrls({QUrl(QStringLiteral("https://example.org/a.txt"))});
    QMimeData mixed;
    mixed.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt")),
                   QUrl(QStringLiteral("https://example.org/b.txt"))});
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QString::fromUtf8("/tmp/报表.txt"))});

    EXPECT_FALSE(DroppedFiles(text));
    EXPECT_FALSE(DroppedFiles(web));
    EXPECT_FALSE(DroppedFiles(mixed));
    ASSERT_TRUE(DroppedFiles(files));
    EXPECT_EQ(*DroppedFiles(files), std::vector<std::string>{"/tmp/报表.txt"});
}

}  // namespace
}  // namespace ruvo::app::testing
