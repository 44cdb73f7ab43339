// The window's question before a replacement, for a copy that belongs to another user: POSIX
// owners, given away as root.
#include <pwd.h>
#include <unistd.h>

#include <QFile>

#include "replace_question_fixture.h"

namespace ruvo::app::testing {
namespace {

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
