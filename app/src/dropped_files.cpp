/*
 * Collects the local paths a drop's URLs name, in their order, or nothing when the data holds no
 * URLs, an empty list, or any non-local URL.
 */
#include "ruvo/app/dropped_files.h"

#include <QList>
#include <QMimeData>
#include <QUrl>

#include "ruvo/app/dropped_path.h"

namespace ruvo::app {

std::optional<std::vector<std::string>> DroppedFiles(const QMimeData& data) {
    if (!data.hasUrls()) {
        return std::nullopt;
    }
    const QList<QUrl> urls = data.urls();
    if (urls.isEmpty()) {
        return std::nullopt;
    }
    std::vector<std::string> paths;
    paths.reserve(static_cast<std::size_t>(urls.size()));
    for (const QUrl& url : urls) {
        if (!url.isLocalFile()) {
            return std::nullopt;
        }
        // DroppedPath gives each name as this platform encodes it.
        paths.push_back(DroppedPath(url));
    }
    return paths;
}

}  // namespace ruvo::app
