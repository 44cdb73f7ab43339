/*
 * Converts text between UTF-8 and GB18030 one character at a time: the source encoding's `Next`
 * decodes a character and the target encoding's `Append` writes it. A single bad sequence or
 * unencodable character makes the whole call return nothing rather than a partial string.
 */
#include "ruvo/platform/encoding.h"

#include "gb18030.h"
#include "utf8.h"

namespace ruvo::platform {
namespace {

// Reads characters with `next` and writes them with `append`; nothing when either refuses one.
template <typename NextCharacter, typename AppendCharacter>
std::optional<std::string> Transcode(std::string_view input, NextCharacter next,
                                     AppendCharacter append) {
    std::string output;
    // The input length is only a first guess at the output size; the string still grows as needed
    // when the target code is longer.
    output.reserve(input.size());
    for (std::size_t at = 0; at < input.size();) {
        // The loop ends only because `next` moves `at` past each character it yields; a failure
        // returns before `at` is used again.
        const std::optional<char32_t> character = next(input, at);
        if (!character || !append(*character, output)) {
            return std::nullopt;
        }
    }
    return output;
}

}  // namespace

std::optional<std::string> Utf8ToGb18030(std::string_view utf8) {
    return Transcode(utf8, utf8::Next, gb18030::Append);
}

std::optional<std::string> Gb18030ToUtf8(std::string_view gb18030) {
    return Transcode(gb18030, gb18030::Next, utf8::Append);
}

}  // namespace ruvo::platform
