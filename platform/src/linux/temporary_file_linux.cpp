#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "temporary_file.h"

namespace ruvo::platform::detail {
namespace {

// In the user namespace, which any owner may set on a plain file and no document arrives
// with from elsewhere unless it was one of ours.
constexpr const char* kMarkName = "user.ruvo.temporary";
constexpr char kMarkValue[] = "1";
constexpr mode_t kUnnamedMode = 0600;

}  // namespace

FileDescriptor OpenUnnamed(int folder) {
    // Without /proc (a bare chroot, some containers) an unnamed file could never get its name:
    // such a system counts as one without unnamed files.
    static const bool canName = ::access("/proc/self/fd", X_OK) == 0;
    if (!canName) {
        errno = EOPNOTSUPP;
        return FileDescriptor();
    }
    // Readable too, so that what was written can be read back before the file is named.
    return FileDescriptor(::openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, kUnnamedMode));
}

int NameUnnamed(int file, int folder, const char* name) {
    // Linking by the descriptor itself (AT_EMPTY_PATH) needs a capability; its entry under
    // /proc does not, and linkat never replaces an existing name.
    const std::string self = "/proc/self/fd/" + std::to_string(file);
    return ::linkat(AT_FDCWD, self.c_str(), folder, name, AT_SYMLINK_FOLLOW);
}

bool MarkAsTemporary(int file) {
    return ::fsetxattr(file, kMarkName, kMarkValue, sizeof kMarkValue - 1, 0) == 0;
}

void ClearTemporaryMark(int file) {
    (void)::fremovexattr(file, kMarkName);
}

bool HoldsTemporaryMark(int file) {
    char value[sizeof kMarkValue] = {};
    return ::fgetxattr(file, kMarkName, value, sizeof value) == sizeof kMarkValue - 1 &&
           value[0] == kMarkValue[0];
}

}  // namespace ruvo::platform::detail
