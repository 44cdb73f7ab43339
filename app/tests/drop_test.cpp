#include <QCheckBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QUrl>
#include <QWindow>

#include "drop_fixture.h"
#include "ruvo/app/dropped_files.h"
#include "ruvo/app/function_tab_widget.h"

namespace ruvo::app::testing {
namespace {

TEST_F(DropTest, NothingIsTakenBeforeAPageArmsATarget) {
    MainWindow& window = StartWindow();
    const QString document = WriteFile(QStringLiteral("报表.txt"), "plain");

    const Answer answer = Drag(window, {document}, Centre(*Control<QLineEdit>(window, "nameEdit")));

    EXPECT_FALSE(answer.enterAccepted);
    EXPECT_FALSE(answer.dropAccepted);
    EXPECT_EQ(FolderEntries(), QStringList{QStringLiteral("报表.txt")});
    EXPECT_TRUE(Control<QLineEdit>(window, "nameEdit")->text().isEmpty());
}

TEST_F(DropTest, ArmedTargetTakesDropsAnywhere) {
    MainWindow& window = StartWindow();
    const QString document = WriteFile(QStringLiteral("报表.txt"), "quarterly figures");
    const QString encrypted = folder_.filePath(QString::fromUtf8("报表-加密-.txt"));
    const QString decrypted = folder_.filePath(QString::fromUtf8("报表_解密_.txt"));

    // Encrypt, then wander to the settings page and drop on the name box: still encryption.
    ClickHeader(window, 1);
    ClickHeader(window, 3);
    const Answer encrypting = Drag(
        window, {document}, Centre(*Control<QLineEdit>(window, "nameEdit")), Qt::ShiftModifier);
    EXPECT_TRUE(encrypting.dropAccepted);
    EXPECT_TRUE(QFile::exists(document));
    EXPECT_TRUE(QFile::exists(encrypted));
    EXPECT_EQ(Status(window), Row(Text::Encrypted));
    EXPECT_EQ(Control<QLineEdit>(window, "nameEdit")->text(), QString::fromUtf8("报表"));
    EXPECT_EQ(Control<QLineEdit>(window, "extensionEdit")->text(), QStringLiteral(".txt"));

    // Decrypt, dropping on the tab headers from the welcome page.
    ClickHeader(window, 2);
    ClickHeader(window, 0);
    auto* tabs = Control<FunctionTabWidget>(window, "functionTabs");
    Drag(window, {encrypted}, tabs->tabBar()->mapTo(&window, tabs->tabBar()->tabRect(2).center()));
    EXPECT_EQ(Read(decrypted), QByteArray("quarterly figures"));
    EXPECT_EQ(Status(window), Row(Text::Decrypted));
    EXPECT_TRUE(shown_.size() == 1u) << "only the welcome notice";
}

// A file manager told that a drop was a move deletes the document, even after the window has
// refused it. Whatever the keys, a drop the window takes is answered as a copy at every step,
// and one it does not take as refused.
TEST_F(DropTest, EveryDropIsAnsweredAsACopyOrAsRefused) {
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    const struct {
        const char* name;
        Qt::KeyboardModifiers keys;
        bool armed;
        bool taken;
    } cases[] = {
        {"no keys", Qt::NoModifier, true, true},
        {"Ctrl", Qt::ControlModifier, true, true},
        {"Shift", Qt::ShiftModifier, true, true},
        {"Alt+Shift", Qt::AltModifier | Qt::ShiftModifier, true, true},
        {"Ctrl+Shift", ctrlShift, true, false},
        {"Shift, nothing armed", Qt::ShiftModifier, false, false},
    };
    const QString document = WriteFile(QStringLiteral("a.txt"), "x");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindow& window = StartWindow();
        std::vector<FlowRunner::Request> received;
        RecordRequests(window, received);
        if (c.armed) {
            ClickHeader(window, 1);
        }

        const Answer answer = Drag(window, {document}, Centre(window), c.keys);

        // The window system answers a drag or drop that is not accepted as refused, whatever
        // action it carries.
        EXPECT_EQ(answer.moveAccepted, c.taken);
        EXPECT_EQ(answer.dropAccepted, c.taken);
        if (c.taken) {
            EXPECT_EQ(answer.enterAction, Qt::CopyAction);
            EXPECT_EQ(answer.moveAction, Qt::CopyAction);
            EXPECT_EQ(answer.dropAction, Qt::CopyAction);
        }
        EXPECT_EQ(received.size(), c.taken ? 1u : 0u);
        CloseWindow(window);
    }
}

// While an own password is being typed the box holds none or part of it: a drop then runs
// nothing, touches nothing and is answered as refused. Once the password is saved, drops run
// with it.
TEST_F(DropTest, NoDropRunsWhileAnOwnPasswordIsTyped) {
    MainWindow& window = StartWindow();
    const QString document = WriteFile(QString::fromUtf8("报表.txt"), "quarterly figures");
    auto* password = Control<QLineEdit>(window, "passwordEdit");
    auto* ownPassword = Control<QPushButton>(window, "ownPasswordButton");
    ClickHeader(window, 3);
    QTest::mouseClick(Control<QCheckBox>(window, "deleteAfterEncryptCheck"), Qt::LeftButton);
    QTest::mouseClick(ownPassword, Qt::LeftButton);
    const QString caption = ownPassword->text();

    for (const QString& typed : {QString(), QStringLiteral("half")}) {
        SCOPED_TRACE(typed.toStdString());
        QTest::keyClicks(password, typed);
        ClickHeader(window, 1);
        const std::size_t before = shown_.size();

        const Answer answer = Drag(window, {document}, Centre(window), Qt::ShiftModifier);

        EXPECT_FALSE(answer.dropAccepted);
        EXPECT_EQ(answer.dropAction, Qt::IgnoreAction);
        ASSERT_EQ(shown_.size(), before + 1);
        EXPECT_EQ(shown_.back().request.text, Row(Text::SaveOwnPasswordFirst));
        EXPECT_EQ(shown_.back().request.title, Row(Text::RefusalTitle));
        EXPECT_EQ(shown_.back().request.owner, &window);
        EXPECT_EQ(FolderEntries(), QStringList{QString::fromUtf8("报表.txt")});
        EXPECT_EQ(Read(document), QByteArray("quarterly figures"));
        EXPECT_TRUE(Control<QLineEdit>(window, "nameEdit")->text().isEmpty());
        EXPECT_EQ(ownPassword->text(), caption) << "entry goes on";
        ClickHeader(window, 3);
    }

    QTest::mouseClick(ownPassword, Qt::LeftButton);
    ClickHeader(window, 1);
    Drag(window, {document}, Centre(window));
    EXPECT_EQ(FolderEntries(), QStringList{QString::fromUtf8("报表-加密-.txt")});
    EXPECT_EQ(Status(window), Row(Text::OriginalDeleted));
    EXPECT_EQ(window.Password(), "half");
}

// File managers offer a file's path as text too. An edit box would take it as text, with
// the move that Shift asks for; the window takes the drop wherever it lands, as a copy.
TEST_F(DropTest, EditBoxesTakeNoDropOfTheirOwn) {
    MainWindow& window = StartWindow();
    const QString document = WriteFile(QStringLiteral("a.txt"), "x");
    std::vector<FlowRunner::Request> received;
    RecordRequests(window, received);
    ClickHeader(window, 1);
    ClickHeader(window, 3);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(document)});
    data.setText(document);

    for (const char* name : {"passwordEdit", "extensionEdit"}) {
        SCOPED_TRACE(name);
        auto* box = Control<QLineEdit>(window, name);
        box->setText(QStringLiteral("kept"));

        const Answer answer = DragData(window, data, Centre(*box), Qt::ShiftModifier);
        WaitForFlow(window);

        EXPECT_TRUE(answer.dropAccepted);
        EXPECT_EQ(answer.dropAction, Qt::CopyAction);
        EXPECT_FALSE(box->text().contains(document));
    }
    EXPECT_EQ(received.size(), 2u);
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
    window.SetStatus(Row(Text::Encrypted));

    Drag(window, {plain}, Centre(window));

    ASSERT_EQ(shown_.size(), 2u);
    const MessageBoxRequest& refusal = shown_.back().request;
    EXPECT_EQ(refusal.text, Row(Text::NotEncrypted));
    EXPECT_EQ(refusal.title, Row(Text::RefusalTitle));
    EXPECT_EQ(refusal.icon, MessageBoxRequest::Icon::Warning);
    EXPECT_EQ(refusal.owner, &window);
    EXPECT_EQ(Status(window), Row(Text::Encrypted));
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

    const QString failed = Row(Text::DecryptFailed);
    EXPECT_TRUE(Status(window).startsWith(failed + QLatin1Char(' ')))
        << Status(window).toStdString();
    EXPECT_GT(Status(window).size(), failed.size() + 1);
    EXPECT_FALSE(QFile::exists(folder_.filePath(QString::fromUtf8("a_解密_.txt"))));
}

// The name boxes and the name rules see the list as one text, every path followed by CR LF.
TEST_F(DropTest, SeveralFilesAreTakenAsOneTextAndWriteNothing) {
    MainWindow& window = StartWindow();
    const QStringList documents = {WriteFile(QStringLiteral("a.txt"), "1"),
                                   WriteFile(QStringLiteral("b.txt"), "2"),
                                   WriteFile(QStringLiteral("c.txt"), "3")};
    ClickHeader(window, 1);

    Drag(window, documents, Centre(window));

    EXPECT_EQ(FolderEntries().size(), 3);
    EXPECT_EQ(Status(window), FailureLine(Text::EncryptFailed, Text::SeveralDocuments));
    // The last document's name, its extension keeping the line end of the joined text.
    EXPECT_EQ(Control<QLineEdit>(window, "nameEdit")->text(), QStringLiteral("c"));
    EXPECT_EQ(Control<QLineEdit>(window, "extensionEdit")->text(), QStringLiteral(".txt\r\n"));

    // A last name the name rules refuse is refused as a single one is.
    const QStringList refused = {documents.front(),
                                 WriteFile(QString::fromUtf8("d-加密-.txt"), "4")};
    const std::size_t before = shown_.size();
    Drag(window, refused, Centre(window));
    ASSERT_EQ(shown_.size(), before + 1);
    EXPECT_EQ(shown_.back().request.text, Row(Text::AlreadyEncrypted));
    EXPECT_EQ(shown_.back().request.title, Row(Text::RefusalTitle));
    EXPECT_EQ(FolderEntries().size(), 4);
}

TEST(DroppedFilesTest, OnlyLocalFileListsCount) {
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

// The names as the URL list carries them, percent-encoded.
TEST(DroppedFilesTest, PathsAreTheNamesTheUrlsCarry) {
    ExpectPaths({
        {"file:///d/%E6%8A%A5%E8%A1%A8.xlsx", "/d/报表.xlsx"},
        {"file:///d/a%20b%25c%23.txt", "/d/a b%c#.txt"},
        {"file://server/share/a.txt", "//server/share/a.txt"},
    });
}

}  // namespace
}  // namespace ruvo::app::testing
