/*
 * Builds and recognizes the hidden names of temporary files. TemporaryName joins a dot, a cut-down
 * target name, the infix and random characters. IsTemporaryName checks a name against that same
 * shape from its end, so both must use the same infix and length constants.
 */
#include "temporary_name.h"

#include <algorithm>
#include <random>

#include "ruvo/platform/file_io.h"

namespace ruvo::platform {
namespace detail {
namespace {

// A UTF-8 continuation byte has the pattern 10xxxxxx, so masking the top two bits leaves 0x80.
bool IsUtf8Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

std::string RandomCharacters(std::size_t count) {
    // Seeded once for each thread, so threads never share generator state.
    thread_local std::minstd_rand generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, kRandomAlphabet.size() - 1);
    std::string characters;
    for (std::size_t i = 0; i < count; ++i) {
        characters += kRandomAlphabet[pick(generator)];
    }
    return characters;
}

bool HoldsControlCharacter(std::string_view path) {
    return std::any_of(path.begin(), path.end(), [](char c) {
        const auto code = static_cast<unsigned char>(c);
        return code >= 1 && code <= 31;
    });
}

std::string_view CutAtCharacter(std::string_view name, std::size_t limit) {
    if (name.size() <= limit) {
        return name;
    }
    // Example: name "aé" (61 C3 A9) with limit 2 lands on A9, a continuation byte, so it steps
    // back and keeps "a". A limit of 0 still keeps one byte.
    std::size_t cut = std::max<std::size_t>(limit, 1);
    while (cut > 1 && IsUtf8Continuation(name[cut])) {
        --cut;
    }
    return name.substr(0, cut);
}

std::string TemporaryName(const std::string& name, std::size_t keep) {
    return "." + std::string(CutAtCharacter(name, keep)) + std::string(kTemporaryNameInfix) +
           RandomCharacters(kTemporaryRandomLength);
}

}  // namespace detail

bool IsTemporaryName(std::string_view name) {
    const std::size_t fixed = kTemporaryNameInfix.size() + detail::kTemporaryRandomLength;
    // A dot, at least one byte of the target's name, the infix and the random characters.
    if (name.size() < 2 + fixed || name.front() != '.') {
        return false;
    }
    // The tail is the last infix-plus-six bytes; everything before it, past the dot, is the
    // target's name.
    const std::string_view tail = name.substr(name.size() - fixed);
    return tail.starts_with(kTemporaryNameInfix) &&
           tail.substr(kTemporaryNameInfix.size()).find_first_not_of(detail::kRandomAlphabet) ==
               std::string_view::npos;
}

}  // namespace ruvo::platform
