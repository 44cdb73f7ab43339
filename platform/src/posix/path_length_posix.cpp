/*
 * Flags a path as too long when it, with its ending zero byte, exceeds PATH_MAX.
 */
#include <climits>

#include "ruvo/platform/path_length.h"

namespace ruvo::platform {

bool PathTooLong(const std::string& path) {
    return path.size() >= PATH_MAX;
}

}  // namespace ruvo::platform
