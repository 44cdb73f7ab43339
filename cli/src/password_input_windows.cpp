#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <optional>

#include "password_input.h"
#include "wide_text.h"

namespace ruvo::cli {

// Binary: text mode would drop carriage returns inside the password and stop at a Ctrl+Z, so
// that the same file would key another password than on Linux.
int OpenPasswordInput(const std::string& path) {
    const std::optional<std::wstring> wide = platform::Utf8ToWide(path);
    if (!wide) {
        errno = ENOENT;  // no name on Windows is spelt so
        return -1;
    }
    return _wopen(wide->c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

int StandardPasswordInput() {
    constexpr int kStandardInput = 0;
    _setmode(kStandardInput, _O_BINARY);
    return kStandardInput;
}

long ReadPasswordInput(int fd, char* buffer, std::size_t size) {
    return _read(fd, buffer, static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)));
}

void ClosePasswordInput(int fd) {
    _close(fd);
}

}  // namespace ruvo::cli
