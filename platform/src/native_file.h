#pragma once

#include <cstdint>

namespace ruvo::platform::detail {

// Closes a file the system opened, as DocumentReader holds it (a descriptor on POSIX, a HANDLE
// on Windows); nothing for DocumentReader::kNoFile. Each family's file_io file has its own.
void CloseFile(std::intptr_t native);

}  // namespace ruvo::platform::detail
