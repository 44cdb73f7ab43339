#pragma once

#include "posix/posix_file.h"

namespace ruvo::platform::detail {

// What a kernel offers to write a file that has no name until it is complete, and to tell our
// own temporary files from a user's documents.

// A new file in the folder that no name leads to, readable and writable by its owner only.
// Invalid, with errno set, where the file system cannot make one: EOPNOTSUPP, EISDIR or
// EINVAL say that a named temporary file has to do instead.
[[nodiscard]] FileDescriptor OpenUnnamed(int folder);

// Gives a file opened by OpenUnnamed its first name; fails with EEXIST, leaving the name
// alone, when something already has it. 0 on success, otherwise -1 with errno set.
[[nodiscard]] int NameUnnamed(int file, int folder, const char* name);

// A mark no document can carry, set on the temporary files we create, so that a leftover of
// a killed writer is removed only when it is provably ours. Where the file system keeps no
// such marks, Mark fails and nothing is ever taken for a leftover.
[[nodiscard]] bool MarkAsTemporary(int file);
void ClearTemporaryMark(int file);
[[nodiscard]] bool HoldsTemporaryMark(int file);

}  // namespace ruvo::platform::detail
