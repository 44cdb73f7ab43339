#include <fcntl.h>
#include <unistd.h>

#include "password_input.h"

namespace ruvo::cli {

// Opened by hand rather than as a document: a pipe such as <(pass show x) is welcome.
int OpenPasswordInput(const std::string& path) {
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
}

int StandardPasswordInput() {
    return STDIN_FILENO;
}

long ReadPasswordInput(int fd, char* buffer, std::size_t size) {
    return ::read(fd, buffer, size);
}

void ClosePasswordInput(int fd) {
    ::close(fd);
}

}  // namespace ruvo::cli
