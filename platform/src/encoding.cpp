#include "ruvo/platform/encoding.h"

namespace ruvo::platform {

std::optional<std::string> Utf8ToGb18030(std::string_view utf8) {
    return std::string(utf8);
}

std::optional<std::string> Gb18030ToUtf8(std::string_view gb18030) {
    return std::string(gb18030);
}

}  // namespace ruvo::platform
