// Drops of names only POSIX systems hold: bytes that are not UTF-8, line ends.
#include <fcntl.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QUrl>
#include <vector>

#include "drop_fixture.h"
#include "ruvo/app/flow_runner.h"

namespace ruvo::app::testing {
namespace {

// A file name is bytes. One that is not UTF-8 (Latin-1 here, as older systems and archives
// leave them) is found, and its copy bears the same bytes.
TEST_F(DropTest, NameThatIsNotUtf8IsFoundAndKeptAsItsBytes) {
    const QByteArray folder = QFile::encodeName(folder_.path());
    const QByteArray document = folder + "/caf\xe9.txt";
    ASSERT_EQ(::close(::open(document.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600)), 0);
    MainWindow& window = StartWindow();
    ClickHeader(window, 1);
    const QUrl url = QUrl::fromEncoded("file://" + document.toPercentEncoding("/"));

    DragUrls(window, {url}, Centre(window));
    WaitForFlow(window);

    EXPECT_EQ(Status(window), Row(Text::Encrypted));
    const QByteArray copy = folder + "/caf\xe9" + QByteArray("-加密-") + ".txt";
    EXPECT_EQ(::access(copy.constData(), F_OK), 0);
    EXPECT_EQ(::access(document.constData(), F_OK), 0);
}

// A line end inside one name is part of that name: the flow gets the path as it is. A list of
// several, the same name twice here, runs no flow.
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
    EXPECT_EQ(Status(window), FailureLine(Text::EncryptFailed, Text::SeveralDocuments));
}

// A POSIX name is bytes, whatever they are; the URL carries them percent-encoded.
TEST(DroppedFilesTest, PathsAreTheBytesOfTheNames) {
    ExpectPaths({
        {"file:///d/caf%E9.txt", "/d/caf\xe9.txt"},
        {"file:///d/%C3%28%FF%FE", "/d/\xc3(\xff\xfe"},
    });
}

}  // namespace
}  // namespace ruvo::app::testing
