#include "ruvo/cli/document_list.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace ruvo::cli {

namespace {

namespace fs = std::filesystem;

constexpr const char* kFolderRefused = "is a folder; add --recursive to handle the documents in it";

void AppendFolder(const std::string& folder, std::vector<DocumentItem>& items) {
    std::vector<DocumentItem> found;
    std::error_code error;
    fs::recursive_directory_iterator it(folder, fs::directory_options::none, error);
    if (error) {
        items.push_back({folder, "cannot list the folder: " + error.message()});
        return;
    }
    for (; it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (error) {
            break;
        }
        // symlink_status: a link is neither a regular file nor a folder to enter.
        std::error_code statusError;
        if (fs::is_regular_file(it->symlink_status(statusError))) {
            found.push_back({it->path().string(), {}});
        }
    }
    std::sort(found.begin(), found.end(),
              [](const DocumentItem& a, const DocumentItem& b) { return a.path < b.path; });
    items.insert(items.end(), found.begin(), found.end());
    if (error) {
        items.push_back({folder, "could not list the whole folder: " + error.message()});
    }
}

}  // namespace

std::vector<DocumentItem> ListDocuments(const std::vector<std::string>& paths, bool recursive) {
    std::vector<DocumentItem> items;
    for (const std::string& path : paths) {
        std::error_code error;
        if (!fs::is_directory(path, error)) {
            items.push_back({path, {}});  // the flow reports a missing or unreadable one
        } else if (!recursive) {
            items.push_back({path, kFolderRefused});
        } else {
            AppendFolder(path, items);
        }
    }
    return items;
}

}  // namespace ruvo::cli
