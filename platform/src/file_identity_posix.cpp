/*
 * Identifies a file by the device and inode that stat reports after following links; nothing when
 * stat fails.
 */
#include <sys/stat.h>

#include "ruvo/platform/file_identity.h"

namespace ruvo::platform {

std::optional<FileIdentity> IdentifyFile(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return FileIdentity{.device = static_cast<std::uint64_t>(info.st_dev),
                        .inode = static_cast<std::uint64_t>(info.st_ino)};
}

}  // namespace ruvo::platform
