#include <windows.h>

#include <limits>

#include "ruvo/platform/windows/wide_text.h"

namespace ruvo::platform {
namespace {

// Runs one of Windows' conversion functions twice, for the size and then the text; nothing when
// it refuses the input. `convert(in, inSize, out, outSize)` returns what the function returns.
template <typename Output, typename Input, typename Convert>
std::optional<Output> ConvertWhole(Input input, Convert convert) {
    if (input.empty()) {
        return Output();
    }
    if (input.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return std::nullopt;
    }
    const int inSize = static_cast<int>(input.size());
    const int size = convert(input.data(), inSize, nullptr, 0);
    if (size <= 0) {
        return std::nullopt;
    }
    Output output(static_cast<std::size_t>(size), typename Output::value_type{});
    if (convert(input.data(), inSize, output.data(), size) != size) {
        return std::nullopt;
    }
    return output;
}

}  // namespace

std::optional<std::wstring> Utf8ToWide(std::string_view utf8) {
    // MB_ERR_INVALID_CHARS: refuse invalid UTF-8 rather than put U+FFFD in its place.
    return ConvertWhole<std::wstring>(
        utf8, [](const char* in, int inSize, wchar_t* out, int outSize) {
            return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, in, inSize, out, outSize);
        });
}

std::optional<std::string> WideToUtf8(std::wstring_view wide) {
    return ConvertWhole<std::string>(
        wide, [](const wchar_t* in, int inSize, char* out, int outSize) {
            return WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, in, inSize, out, outSize,
                                       nullptr, nullptr);
        });
}

}  // namespace ruvo::platform
