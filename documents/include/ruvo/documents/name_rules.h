#pragma once

#include <string>
#include <string_view>

#include "ruvo/platform/path_style.h"

namespace ruvo::documents {

using platform::PathStyle;

// The markers in the encoding of the style's names: GBK bytes for Windows, UTF-8 for Posix.
[[nodiscard]] std::string_view EncryptionMarker(PathStyle style);  // -加密-
[[nodiscard]] std::string_view DecryptionMarker(PathStyle style);  // _解密_

// The name parts of a path. Each gives a new text; a missing part is the empty text.
[[nodiscard]] std::string GetExtension(std::string_view path, PathStyle style);
[[nodiscard]] std::string GetBaseName(std::string_view path, PathStyle style);
// Up to and including the last separator.
[[nodiscard]] std::string GetFolderPart(std::string_view path, PathStyle style);
// The text before the first marker; empty without a marker and when the marker comes first.
[[nodiscard]] std::string GetTextBeforeMarker(std::string_view text, std::string_view marker,
                                              PathStyle style);

// The text before the encryption marker that makes a base name an encrypted document's: before
// its first marker, or, when the name begins with one, before the next marker found from its
// second character on. A name that begins with the marker is encrypted to a name that holds it
// twice (`-加密-报表` to `-加密-报表-加密-`, `-加密` to `-加密-加密-`), and that copy must decrypt
// again. Empty when the name does not count as encrypted.
[[nodiscard]] std::string GetEncryptedPrefix(std::string_view baseName, PathStyle style);

// The name is the only sign of an encrypted document: a non-empty encrypted prefix. Encryption
// refuses exactly the names that decryption takes.
[[nodiscard]] bool CountsAsEncrypted(std::string_view baseName, PathStyle style);

}  // namespace ruvo::documents
