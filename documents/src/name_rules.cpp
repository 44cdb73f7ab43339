#include "ruvo/documents/name_rules.h"

namespace ruvo::documents {
namespace {

// -加密- and _解密_; the GBK bytes bind wherever names are exchanged with Windows systems.
constexpr std::string_view kEncryptionMarkerGbk = "\x2D\xBC\xD3\xC3\xDC\x2D";
constexpr std::string_view kDecryptionMarkerGbk = "\x5F\xBD\xE2\xC3\xDC\x5F";
constexpr std::string_view kEncryptionMarkerUtf8 = "-加密-";
constexpr std::string_view kDecryptionMarkerUtf8 = "_解密_";

std::string_view FileNamePart(std::string_view path, PathStyle style) {
    return path.substr(platform::FindFileName(path, style));
}

}  // namespace

std::string_view EncryptionMarker(PathStyle style) {
    return style == PathStyle::Windows ? kEncryptionMarkerGbk : kEncryptionMarkerUtf8;
}

std::string_view DecryptionMarker(PathStyle style) {
    return style == PathStyle::Windows ? kDecryptionMarkerGbk : kDecryptionMarkerUtf8;
}

std::string GetExtension(std::string_view path, PathStyle style) {
    return std::string(path.substr(platform::FindExtension(path, style)));
}

std::string GetBaseName(std::string_view path, PathStyle style) {
    const std::string_view name = FileNamePart(path, style);
    // The last byte alone decides, so a two-byte character ending in 0x5C counts too.
    if (name.empty() || platform::IsSeparator(name.back(), style)) {
        return {};
    }
    return std::string(name.substr(0, name.size() - GetExtension(name, style).size()));
}

std::string GetFolderPart(std::string_view path, PathStyle style) {
    const auto last = platform::FindLastSeparator(path, style);
    return last ? std::string(path.substr(0, *last + 1)) : std::string();
}

std::string GetTextBeforeMarker(std::string_view text, std::string_view marker, PathStyle style) {
    const auto first = platform::FindFirst(text, marker, style);
    return first ? std::string(text.substr(0, *first)) : std::string();
}

std::string GetEncryptedPrefix(std::string_view baseName, PathStyle style) {
    const std::string_view marker = EncryptionMarker(style);
    if (!baseName.starts_with(marker)) {
        return GetTextBeforeMarker(baseName, marker, style);
    }
    // From the second character on, so that a marker sharing the leading one's last hyphen
    // counts too.
    const std::size_t second = platform::CharacterSize(baseName, 0, style);
    const auto next = platform::FindFirst(baseName.substr(second), marker, style);
    return next ? std::string(baseName.substr(0, second + *next)) : std::string();
}

bool CountsAsEncrypted(std::string_view baseName, PathStyle style) {
    return !GetEncryptedPrefix(baseName, style).empty();
}

}  // namespace ruvo::documents
