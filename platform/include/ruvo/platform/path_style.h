#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ruvo::platform {

// How paths are spelled: the separator and the way bytes group into characters.
// Windows: `\`, and a byte of 0x80 or more starts a two-byte character (GBK): names as a
// Chinese Windows system's ANSI functions spell them, which is how names are exchanged.
// Posix: `/`, and characters are UTF-8 sequences.
// WindowsUtf8: Windows paths as Ruvo holds them inside on Windows: `\` (and `/`, which Windows
// takes as well), and characters are UTF-8 sequences.
enum class PathStyle { Windows, Posix, WindowsUtf8 };

// The style of the paths this build's file system hands out.
[[nodiscard]] PathStyle NativePathStyle();

[[nodiscard]] constexpr char Separator(PathStyle style) {
    return style == PathStyle::Posix ? '/' : '\\';
}

// Whether a byte that starts a character separates folders in the style.
[[nodiscard]] constexpr bool IsSeparator(char c, PathStyle style) {
    return c == Separator(style) || (style == PathStyle::WindowsUtf8 && c == '/');
}

// The number of bytes of the character that starts at byte `at` (at < text.size()).
[[nodiscard]] std::size_t CharacterSize(std::string_view text, std::size_t at, PathStyle style);

// Byte-exact searches that try a match only where a character starts. Each gives the 0-based
// byte offset of the first (or last) match, or nothing; an empty `what` never matches.
[[nodiscard]] std::optional<std::size_t> FindFirst(std::string_view text, std::string_view what,
                                                   PathStyle style);
[[nodiscard]] std::optional<std::size_t> FindLast(std::string_view text, std::string_view what,
                                                  PathStyle style);

// The offset where the file-name part of a path starts: after the last separator that is
// followed by something other than a separator. A path that ends in a separator keeps that
// component with its separator (`D:\` is all file-name part).
[[nodiscard]] std::size_t FindFileName(std::string_view path, PathStyle style);

// The offset of the last separator of a path, or nothing when it has none.
[[nodiscard]] std::optional<std::size_t> FindLastSeparator(std::string_view path, PathStyle style);

// A name in a folder: the folder's path and the name with one separator between them (none
// added after a path that ends in one); the name alone for no folder.
[[nodiscard]] std::string JoinPath(const std::string& folder, const std::string& name,
                                   PathStyle style);

// The offset of the extension of a path: the last dot of its file-name part with no
// separator after it, or path.size() when there is none. In the Posix style a dot that
// starts the file-name part marks a hidden file, not an extension.
[[nodiscard]] std::size_t FindExtension(std::string_view path, PathStyle style);

}  // namespace ruvo::platform
