#pragma once

#include <cstddef>
#include <string>

namespace ruvo::cli {

// The password sources other than the terminal, read as bytes through the C runtime's
// descriptors: a named file (a pipe such as <(pass show x) too) and the standard input.

// path (UTF-8) opened for reading: its descriptor, or -1 with errno set.
[[nodiscard]] int OpenPasswordInput(const std::string& path);

// The standard input's descriptor, giving the bytes as they came (no line ends changed).
[[nodiscard]] int StandardPasswordInput();

// Up to size bytes into buffer: how many, 0 at end of input, -1 with errno set.
[[nodiscard]] long ReadPasswordInput(int fd, char* buffer, std::size_t size);

void ClosePasswordInput(int fd);

}  // namespace ruvo::cli
