#include <cerrno>

#include "temporary_file.h"

// Kernels without unnamed files or marks on files: named temporary files, and only the
// leftover record tells a leftover ours.
namespace ruvo::platform::detail {

FileDescriptor OpenUnnamed(int /*folder*/) {
    errno = EOPNOTSUPP;
    return FileDescriptor();
}

int NameUnnamed(int /*file*/, int /*folder*/, const char* /*name*/) {
    errno = EOPNOTSUPP;
    return -1;
}

bool MarkAsTemporary(int /*file*/) {
    return false;
}

void ClearTemporaryMark(int /*file*/) {}

bool HoldsTemporaryMark(int /*file*/) {
    return false;
}

}  // namespace ruvo::platform::detail
