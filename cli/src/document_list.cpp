#include "ruvo/cli/document_list.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "ruvo/platform/path_length.h"

namespace ruvo::cli {

namespace {

namespace fs = std::filesystem;

using wording::Text;

// Paths are UTF-8 inside Ruvo. A char8_t string is read as UTF-8 on every system (on Windows a
// char string would be read in the ANSI code page); on Linux its bytes pass as they are, so
// names that are not UTF-8 keep working there.
fs::path PathOf(const std::string& utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8Of(const fs::path& path) {
    const std::u8string utf8 = path.u8string();
    return std::string(utf8.begin(), utf8.end());
}

// A part of a folder that cannot be walked, told as a document that cannot be read.
Refusal Unwalked(Text reason, const std::error_code& error = {}) {
    return {reason, Text::ClassCannotRead, error ? error.message() : std::string()};
}

// What one folder holds: its documents and refusals, and the subfolders still to walk.
struct FolderContent {
    std::vector<DocumentItem> items;
    std::vector<std::string> subfolders;
};

// Sorts one entry of a folder. Symbolic links are never followed, so that a walk stays below
// the folders given; links and special files are not documents and are passed over.
void AddEntry(const fs::path& entry, FolderContent& content) {
    const std::string path = Utf8Of(entry);
    if (platform::PathTooLong(path)) {
        content.items.push_back({path, Unwalked(Text::PathTooLong)});
        return;
    }
    std::error_code error;
    const fs::file_status status = fs::symlink_status(entry, error);
    if (error) {
        content.items.push_back({path, Unwalked(Text::KindUnknown, error)});
    } else if (fs::is_regular_file(status)) {
        content.items.push_back({path});
    } else if (fs::is_directory(status)) {
        content.subfolders.push_back(path);
    }
}

// Lists one folder. The listing is read whole and closed before any subfolder is opened, so
// that a deep tree never holds more than one folder open.
FolderContent ReadFolder(const std::string& folder) {
    FolderContent content;
    if (platform::PathTooLong(folder)) {
        content.items.push_back({folder, Unwalked(Text::PathTooLong)});
        return content;
    }
    std::error_code error;
    fs::directory_iterator it(PathOf(folder), error);
    if (error) {
        content.items.push_back({folder, Unwalked(Text::FolderUnlisted, error)});
        return content;
    }
    for (; it != fs::directory_iterator(); it.increment(error)) {
        AddEntry(it->path(), content);
    }
    if (error) {
        content.items.push_back({folder, Unwalked(Text::FolderPartlyListed, error)});
    }
    return content;
}

// Every regular file below folder, and a refusal for every part of it that could not be
// walked; one unreadable part never stops the rest.
void AppendFolder(const std::string& folder, std::vector<DocumentItem>& items) {
    std::vector<DocumentItem> found;
    std::vector<std::string> pending = {folder};
    while (!pending.empty()) {
        const std::string next = std::move(pending.back());
        pending.pop_back();
        FolderContent content = ReadFolder(next);
        found.insert(found.end(), content.items.begin(), content.items.end());
        pending.insert(pending.end(), content.subfolders.begin(), content.subfolders.end());
    }
    std::sort(found.begin(), found.end(),
              [](const DocumentItem& a, const DocumentItem& b) { return a.path < b.path; });
    items.insert(items.end(), found.begin(), found.end());
}

}  // namespace

std::vector<DocumentItem> ListDocuments(const std::vector<std::string>& paths, bool recursive) {
    std::vector<DocumentItem> items;
    for (const std::string& path : paths) {
        std::error_code error;
        if (!fs::is_directory(PathOf(path), error)) {
            items.push_back({path});  // the flow reports a missing or unreadable one
        } else if (!recursive) {
            items.push_back({path, Refusal{Text::FolderNotRecursive, Text::ClassFolder}});
        } else {
            AppendFolder(path, items);
        }
    }
    return items;
}

}  // namespace ruvo::cli
