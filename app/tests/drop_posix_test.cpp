// Drops of names only POSIX systems hold: bytes that are not UTF-8.
#include <fcntl.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QUrl>

#include "drop_fixture.h"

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

}  // namespace
}  // namespace ruvo::app::testing
