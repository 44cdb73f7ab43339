#include "posix/posix_file.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace ruvo::platform::detail {
namespace {

// What the system's errors mean to the flows. The system running short (memory, descriptors,
// the file size limit) is told as such, never as the document's size or a bare failure.
TEST(FromErrnoTest, EachErrorNamesItsCause) {
    struct Case {
        int error;
        FileError meaning;
    };
    const Case cases[] = {
        {EFBIG, FileError::TooLargeForPlace},  {ENOMEM, FileError::OutOfMemory},
        {EMFILE, FileError::TooManyOpenFiles}, {ENFILE, FileError::TooManyOpenFiles},
        {EOVERFLOW, FileError::TooLarge},      {ENOSPC, FileError::NoSpace},
        {EDQUOT, FileError::NoSpace},          {EROFS, FileError::NoAccess},
        {ENOTDIR, FileError::NotFound},        {EIO, FileError::ReadFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(FromErrno(c.error, FileError::ReadFailed), c.meaning);
    }
}

}  // namespace
}  // namespace ruvo::platform::detail
