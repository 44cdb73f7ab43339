#pragma once

#include <sys/types.h>

namespace ruvo::platform::detail {

// Gives the file an access ACL of its owner, group and other bits alone, set to mode. A file
// created in a folder with a default ACL inherits entries for other users, which a later
// chmod would open up (the mask follows the group bits): a copy must not be readable by
// someone its document is closed to. True, changing nothing, where the file system keeps no
// ACLs or the file has none beyond its mode; otherwise false with errno set on failure.
[[nodiscard]] bool KeepOnlyModeBits(int file, mode_t mode);

}  // namespace ruvo::platform::detail
