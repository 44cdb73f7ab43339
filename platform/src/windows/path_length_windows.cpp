#include <cstddef>

#include "ruvo/platform/path_length.h"
#include "windows_file.h"

namespace ruvo::platform {
namespace {

constexpr std::size_t kLongestPath = 32767;

}  // namespace

// A path with no long form is left to the file functions, which say why.
bool PathTooLong(const std::string& path) {
    const std::optional<std::wstring> wide = detail::LongPath(path);
    return wide && wide->size() > kLongestPath;
}

}  // namespace ruvo::platform
