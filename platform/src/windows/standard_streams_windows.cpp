#include "ruvo/platform/standard_streams.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>

namespace ruvo::platform {
namespace {

constexpr int kStandardStreams[] = {0, 1, 2};
constexpr const wchar_t* kNullDevice = L"NUL";

bool IsOpen(int fd) {
    return _get_osfhandle(fd) != -1;
}

}  // namespace

// A program started without a console (the window) has no standard streams, and the C runtime
// would hand the numbers 0 to 2 to the next descriptor it opens (a document being read, for
// one). Each missing one is put on the null device first.
bool OpenStandardStreams() {
    for (const int stream : kStandardStreams) {
        if (IsOpen(stream)) {
            continue;
        }
        const int opened = _wopen(kNullDevice, _O_RDWR | _O_BINARY);
        if (opened < 0) {
            return false;
        }
        if (opened != stream) {
            const bool moved = _dup2(opened, stream) == 0;
            _close(opened);
            if (!moved) {
                return false;
            }
        }
    }
    return true;
}

// Windows sends no signal for a pipe whose reader has gone: the write fails with an error.
void IgnoreBrokenPipes() {}

void KeepStreamBytes() {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

}  // namespace ruvo::platform
