#pragma once

#include <QList>
#include <QUrl>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QMimeData;

namespace ruvo::app {

// The local paths a drag carries, in the file system's encoding, in the order the drag lists
// them; nothing when it carries no file list (text, links, web content, remote URLs).
[[nodiscard]] std::optional<std::vector<std::string>> DroppedFiles(const QMimeData& data);

// The text of a drop: one path as it is; two or more each followed by CR LF; none, empty.
[[nodiscard]] std::string JoinDropText(const std::vector<std::string>& paths);

// Whether a drop's text lists several paths, each ended by CR LF. A single name that merely
// holds CR LF is one path (with control characters, which the flow refuses as any other).
[[nodiscard]] bool HoldsSeveralPaths(std::string_view dropText);

}  // namespace ruvo::app
