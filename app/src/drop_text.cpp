/*
 * Turns a drop's local file URLs into paths and joins them as drop text: one path stands bare,
 * several each end in CRLF.
 */
#include "ruvo/app/drop_text.h"

#include <QMimeData>

#include "ruvo/app/dropped_path.h"

namespace ruvo::app {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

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
        // One non-local URL rejects the whole drop, never a partial list.
        if (!url.isLocalFile()) {
            return std::nullopt;
        }
        paths.push_back(DroppedPath(url));
    }
    return paths;
}

std::string JoinDropText(const std::vector<std::string>& paths) {
    if (paths.size() == 1) {
        return paths.front();
    }
    std::string text;
    for (const std::string& path : paths) {
        text += path;
        text += kLineEnd;
    }
    return text;
}

bool HoldsSeveralPaths(std::string_view dropText) {
    // Several paths need a final CRLF and an earlier one: "a\r\nb\r\n" has its first at 1, before
    // 4; "a\r\n" has it at 1, not before 1.
    return dropText.ends_with(kLineEnd) &&
           dropText.find(kLineEnd) < dropText.size() - kLineEnd.size();
}

}  // namespace ruvo::app
