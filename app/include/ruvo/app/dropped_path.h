#pragma once

#include <QString>
#include <QUrl>
#include <string>

namespace ruvo::app {

// The path a local file URL names, in the file system's encoding: byte for byte the name the
// file has, also when that name is not valid in the encoding of the user's locale.
[[nodiscard]] std::string DroppedPath(const QUrl& localFile);

// The text a path, or a part of one, shows as: the other way round, from the file system's
// encoding (UTF-8 on Windows, where Ruvo's paths are UTF-8 whatever the code page).
[[nodiscard]] QString PathText(const std::string& path);

}  // namespace ruvo::app
