#include "ruvo/platform/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace ruvo::platform {
namespace {

constexpr int kStandardStreams[] = {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO};
constexpr const char* kNullDevice = "/dev/null";

bool IsOpen(int fd) {
    return ::fcntl(fd, F_GETFD) != -1 || errno != EBADF;
}

}  // namespace

bool OpenStandardStreams() {
    for (const int stream : kStandardStreams) {
        if (IsOpen(stream)) {
            continue;
        }
        // The streams below this one are open by now, so the lowest free number, which open
        // hands out, is this one. Read and write, as a stream may be used either way; not
        // closed on exec, as a standard stream is passed on.
        const int opened = ::open(kNullDevice, O_RDWR);
        if (opened != stream) {
            if (opened >= 0) {
                ::close(opened);
            }
            return false;
        }
    }
    return true;
}

void IgnoreBrokenPipes() {
    std::signal(SIGPIPE, SIG_IGN);
}

// POSIX streams have no text mode.
void KeepStreamBytes() {}

}  // namespace ruvo::platform
