/*
 * Replaces a file's extended access ACL with one made from its mode bits alone, using libacl. A
 * file system without ACL support counts as success.
 */
#include <acl/libacl.h>
#include <sys/acl.h>

#include <cerrno>

#include "access_acl.h"

namespace ruvo::platform::detail {
namespace {

bool WithoutAcls(int error) {
    return error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS;
}

}  // namespace

bool KeepOnlyModeBits(int file, mode_t mode) {
    const int extended = ::acl_extended_fd(file);
    // acl_extended_fd gives 0 when the ACL holds nothing beyond what the mode bits express.
    if (extended == 0 || (extended < 0 && WithoutAcls(errno))) {
        return true;
    }
    if (extended < 0) {
        return false;
    }
    const acl_t minimal = ::acl_from_mode(mode);
    if (minimal == nullptr) {
        return false;
    }
    const bool set = ::acl_set_fd(file, minimal) == 0;
    // errno is saved around acl_free, so the caller sees acl_set_fd's error rather than one left
    // by freeing.
    const int error = errno;
    ::acl_free(minimal);
    errno = error;
    return set || WithoutAcls(error);
}

}  // namespace ruvo::platform::detail
