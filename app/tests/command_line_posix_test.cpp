// Documents named on the command line by names only POSIX systems hold.
#include <QLabel>

#include "command_line_fixture.h"

namespace ruvo::app::testing {
namespace {

// A name that is not text in the locale's encoding (Latin-1 here) is found as its bytes, and
// its copy bears the same bytes.
TEST_F(CommandLineWindowTest, FindsANameThatIsNotUtf8AsItsBytes) {
    const std::string document = NativePath("caf\xe9.txt");
    WriteDocument(document, "内容");
    const MainWindow& window = Launch({"--encrypt", document});

    ASSERT_TRUE(WaitForCopy(window, NativePath(EncryptedName("caf\xe9", ".txt"))));
    EXPECT_EQ(Control<QLabel>(window, "statusLabel")->accessibleName(), Row(Text::Encrypted));
    EXPECT_TRUE(Exists(document));
}

}  // namespace
}  // namespace ruvo::app::testing
