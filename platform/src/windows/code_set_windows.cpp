#include "ruvo/platform/encoding.h"

namespace ruvo::platform {

// Windows has no iconv, and its programs never ask for a locale's code set (LocaleCodeSet
// gives none there): no code set is known.
std::optional<std::string> Utf8ToCodeSet(std::string_view, const std::string&) {
    return std::nullopt;
}

}  // namespace ruvo::platform
