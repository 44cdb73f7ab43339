/*
 * Gives the identity of the file a path leads to, following links; nothing when stat fails.
 */
#include <sys/stat.h>

#include "posix_file.h"
#include "ruvo/platform/file_identity.h"

namespace ruvo::platform {

std::optional<FileIdentity> IdentifyFile(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return detail::IdentityOf(info);
}

}  // namespace ruvo::platform
