#pragma once

#include <QUrl>
#include <string>

namespace ruvo::app {

// The path a local file URL names, in the file system's encoding: byte for byte the name the
// file has, also when that name is not valid in the encoding of the user's locale.
[[nodiscard]] std::string DroppedPath(const QUrl& localFile);

}  // namespace ruvo::app
