/*
 * Walks paths one character at a time, where a character is a whole UTF-8 sequence on POSIX or a
 * high byte with its follower on Windows, so searches for separators, dots and substrings match
 * only at character starts. CharacterSize sets each step, ForEachCharacterStart drives every walk,
 * and the finders keep the first or last start that matches.
 */
#include "ruvo/platform/path_style.h"

#include <cstdint>

namespace ruvo::platform {
namespace {

constexpr std::uint8_t kFirstNonAscii = 0x80;

bool IsUtf8Continuation(std::uint8_t byte) {
    // Continuation bytes look like 10xxxxxx: 0xA9 & 0xC0 gives 0x80.
    return (byte & 0xC0) == 0x80;
}

// The length a UTF-8 lead byte announces; 1 for ASCII and for bytes that cannot lead.
std::size_t Utf8AnnouncedSize(std::uint8_t lead) {
    // 0xC0 and 0xC1 are left out, as they could only encode ASCII overlong; they count as single
    // bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 1;
}

std::uint8_t ByteAt(std::string_view text, std::size_t at) {
    return static_cast<std::uint8_t>(text[at]);
}

// Calls visit(offset) at every character start, in order, until it returns true.
template <typename Visit>
void ForEachCharacterStart(std::string_view text, PathStyle style, Visit visit) {
    // CharacterSize returns at least 1, so the loop always moves forward and ends.
    for (std::size_t at = 0; at < text.size(); at += CharacterSize(text, at, style)) {
        if (visit(at)) {
            return;
        }
    }
}

enum class Occurrence { First, Last };

std::optional<std::size_t> Find(std::string_view text, std::string_view what, PathStyle style,
                                Occurrence occurrence) {
    std::optional<std::size_t> found;
    if (what.empty()) {
        return found;
    }
    ForEachCharacterStart(text, style, [&](std::size_t at) {
        if (text.substr(at).starts_with(what)) {
            found = at;
        }
        // For Last the walk never stops, so found ends at the last match; for First it stops at
        // the first.
        return occurrence == Occurrence::First && found.has_value();
    });
    return found;
}

}  // namespace

std::size_t CharacterSize(std::string_view text, std::size_t at, PathStyle style) {
    const std::size_t left = text.size() - at;
    const std::uint8_t lead = ByteAt(text, at);
    if (style == PathStyle::Windows) {
        // A high byte that is the text's last byte stands alone.
        return lead >= kFirstNonAscii && left >= 2 ? 2 : 1;
    }
    // Only real continuation bytes join a sequence, so a malformed name never hides a
    // separator inside a character.
    const std::size_t announced = Utf8AnnouncedSize(lead);
    std::size_t size = 1;
    while (size < announced && size < left && IsUtf8Continuation(ByteAt(text, at + size))) {
        ++size;
    }
    // A broken sequence counts as one byte: 0xE2 followed by 0x41 gives 1, so 0x41 is seen on its
    // own.
    return size == announced ? size : 1;
}

std::optional<std::size_t> FindFirst(std::string_view text, std::string_view what,
                                     PathStyle style) {
    return Find(text, what, style, Occurrence::First);
}

std::optional<std::size_t> FindLast(std::string_view text, std::string_view what, PathStyle style) {
    return Find(text, what, style, Occurrence::Last);
}

std::size_t FindFileName(std::string_view path, PathStyle style) {
    std::size_t start = 0;
    ForEachCharacterStart(path, style, [&](std::size_t at) {
        // A trailing separator starts no name: "a/b/" gives 2, so the name is "b/".
        const bool followedByName = at + 1 < path.size() && !IsSeparator(path[at + 1], style);
        if (IsSeparator(path[at], style) && followedByName) {
            start = at + 1;
        }
        return false;
    });
    return start;
}

std::optional<std::size_t> FindLastSeparator(std::string_view path, PathStyle style) {
    std::optional<std::size_t> last;
    ForEachCharacterStart(path, style, [&](std::size_t at) {
        if (IsSeparator(path[at], style)) {
            last = at;
        }
        return false;
    });
    return last;
}

std::size_t FindExtension(std::string_view path, PathStyle style) {
    const std::size_t nameStart = FindFileName(path, style);
    const std::string_view name = path.substr(nameStart);
    std::size_t extension = path.size();
    ForEachCharacterStart(name, style, [&](std::size_t at) {
        // The name may end in a separator, which drops an earlier dot: "a.b/" gives 4, no
        // extension.
        if (IsSeparator(name[at], style)) {
            extension = path.size();
        } else if (name[at] == '.' && !(style == PathStyle::Posix && at == 0)) {
            extension = nameStart + at;
        }
        return false;
    });
    return extension;
}

std::string JoinPath(const std::string& folder, const std::string& name, PathStyle style) {
    if (folder.empty()) {
        return name;
    }
    // A separator is added only where the folder lacks one at its end.
    return IsSeparator(folder.back(), style) ? folder + name : folder + Separator(style) + name;
}

}  // namespace ruvo::platform
