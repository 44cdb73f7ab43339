#include "ruvo/platform/locale_code_set.h"

#include <langinfo.h>
#include <locale.h>

#include <string_view>

namespace ruvo::platform {
namespace {

// Code sets that need no conversion, as glibc's nl_langinfo(CODESET) names them: UTF-8, and the
// C locale's ASCII.
constexpr std::string_view kUnconverted[] = {"UTF-8", "ANSI_X3.4-1968"};

}  // namespace

std::optional<std::string> LocaleCodeSet() {
    // A locale object of its own rather than setlocale, which would change the whole program's
    // locale under its threads.
    const locale_t user = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (user == static_cast<locale_t>(nullptr)) {
        return std::nullopt;
    }
    const std::string codeSet = ::nl_langinfo_l(CODESET, user);
    ::freelocale(user);
    for (const std::string_view unconverted : kUnconverted) {
        if (codeSet == unconverted) {
            return std::nullopt;
        }
    }
    return codeSet;
}

}  // namespace ruvo::platform
