#include <cerrno>

#include "temporary_file.h"

// Kernels without unnamed files, one-step renames without replacing, or marks on files:
// named temporary files, a link and an unlink, and no leftover is ever taken for ours.
namespace ruvo::platform::detail {

FileDescriptor OpenUnnamed(int /*folder*/) {
    errno = EOPNOTSUPP;
    return FileDescriptor();
}

int NameUnnamed(int /*file*/, int /*folder*/, const char* /*name*/) {
    errno = EOPNOTSUPP;
    return -1;
}

int RenameWithoutReplacing(int /*folder*/, const char* /*from*/, const char* /*to*/) {
    errno = ENOSYS;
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
