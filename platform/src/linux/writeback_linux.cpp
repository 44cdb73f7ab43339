/*
 * Hands the range to sync_file_range with only its write flag, starting writeback unwaited;
 * failures are ignored.
 */
#include <fcntl.h>

#include "writeback.h"

namespace ruvo::platform::detail {

void StartWriteback(int fd, std::uint64_t offset, std::uint64_t length) noexcept {
    (void)::sync_file_range(fd, static_cast<off64_t>(offset), static_cast<off64_t>(length),
                            SYNC_FILE_RANGE_WRITE);
}

}  // namespace ruvo::platform::detail
