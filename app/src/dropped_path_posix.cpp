#include <QByteArray>
#include <QFile>

#include "ruvo/app/dropped_path.h"

namespace ruvo::app {

// A file name is bytes. The URL carries them percent-encoded, and decoding them into text
// (QUrl::toLocalFile) turns bytes that are not UTF-8, such as a Latin-1 name, into
// replacement characters that name no file; so the bytes are taken from the encoded path.
std::string DroppedPath(const QUrl& localFile) {
    QByteArray path =
        QByteArray::fromPercentEncoding(localFile.path(QUrl::FullyEncoded).toLatin1());
    // A host names a share, as toLocalFile gives it: //host/path.
    if (const QString host = localFile.host(); !host.isEmpty()) {
        path.prepend(QByteArray("//") + host.toUtf8());
    }
    return path.toStdString();
}

// Bytes of the locale's encoding; what does not decode is kept as QFile keeps it, so that the
// text names the same file again.
QString PathText(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

}  // namespace ruvo::app
