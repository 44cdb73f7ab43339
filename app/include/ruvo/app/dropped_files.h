#pragma once

#include <optional>
#include <string>
#include <vector>

class QMimeData;

namespace ruvo::app {

// The local paths a drag carries, in the file system's encoding, in the order the drag lists
// them; one at least. Nothing when it carries no file list (text, links, web content, remote
// URLs).
[[nodiscard]] std::optional<std::vector<std::string>> DroppedFiles(const QMimeData& data);

}  // namespace ruvo::app
