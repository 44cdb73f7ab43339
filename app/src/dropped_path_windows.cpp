#include "ruvo/app/dropped_path.h"

namespace ruvo::app {

// Windows names files in UTF-16, which a URL carries whole as UTF-8; Ruvo's paths are UTF-8
// there too, and take '/' as a separator as Windows does (a share as //host/path).
std::string DroppedPath(const QUrl& localFile) {
    return localFile.toLocalFile().toStdString();
}

// QFile::decodeName would read the ANSI code page here, which turns a UTF-8 name into nonsense.
QString PathText(const std::string& path) {
    return QString::fromStdString(path);
}

}  // namespace ruvo::app
