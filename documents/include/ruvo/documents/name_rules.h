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

// The name is the only sign of an encrypted document: the encryption marker preceded by at
// least one byte.
[[nodiscard]] bool CountsAsEncrypted(std::string_view baseName, PathStyle style);

}  // namespace ruvo::documents
