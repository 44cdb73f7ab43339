#include "ruvo/platform/locale_code_set.h"

namespace ruvo::platform {

// On Windows, text for a console goes out as UTF-16 (WriteConsoleW) and text for a pipe or a
// file as UTF-8, whatever the user's code page: no locale code set ever asks for converting.
std::optional<std::string> LocaleCodeSet() {
    return std::nullopt;
}

}  // namespace ruvo::platform
