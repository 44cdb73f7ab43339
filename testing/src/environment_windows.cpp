#include <windows.h>

#include <vector>

#include "ruvo/platform/windows/wide_text.h"
#include "ruvo/testing/scoped_env.h"

namespace ruvo::testing::detail {

namespace {

std::wstring Wide(const char* utf8) {
    return platform::Utf8ToWide(utf8).value_or(std::wstring());
}

}  // namespace

// Windows' own variables, which its calls (and the child processes) see, as UTF-16; the C
// runtime's copy is left aside.
std::optional<std::string> GetVariable(const char* name) {
    const std::wstring wideName = Wide(name);
    const DWORD size = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
    if (size == 0) {
        return std::nullopt;
    }
    std::wstring value(size, L'\0');
    value.resize(GetEnvironmentVariableW(wideName.c_str(), value.data(), size));
    return platform::WideToUtf8(value).value_or(std::string());
}

void SetVariable(const char* name, const char* value) {
    SetEnvironmentVariableW(Wide(name).c_str(), value != nullptr ? Wide(value).c_str() : nullptr);
}

}  // namespace ruvo::testing::detail
