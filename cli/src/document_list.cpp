#include "ruvo/cli/document_list.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

#include "ruvo/platform/folder.h"
#include "ruvo/platform/path_length.h"
#include "ruvo/platform/path_style.h"

namespace ruvo::cli {

namespace {

namespace fs = std::filesystem;

using platform::DocumentPlace;
using platform::FolderEntry;
using platform::FolderStep;
using wording::Text;

using Steps = std::shared_ptr<const std::vector<FolderStep>>;

// Paths are UTF-8 inside Ruvo. A char8_t string is read as UTF-8 on every system (on Windows a
// char string would be read in the ANSI code page); on Linux its bytes pass as they are, so
// names that are not UTF-8 keep working there.
fs::path PathOf(const std::string& utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

// A part of a folder that cannot be walked, told as a document that cannot be read.
Refusal Unwalked(Text reason, const std::error_code& error = {}) {
    return {reason, Text::ClassCannotRead, error ? error.message() : std::string()};
}

// A folder of the walk: where it is shown, and the way down to it from the folder given.
struct Pending {
    std::string path;
    Steps steps;
};

// One walk below a folder the user named. Every folder is opened from that one down, one at a
// time and never through a link, and must be the folder listed there before: a folder swapped
// for a link to somewhere else, or another folder moved in, is never entered. A folder is read
// whole and closed before the next is opened, so that a deep tree holds few open.
class Walk {
public:
    Walk(const std::string& root, const platform::FileIdentity& identity)
        : root_(root), identity_(identity) {}

    void Run(std::vector<DocumentItem>& found) {
        std::vector<Pending> pending = {{root_, std::make_shared<std::vector<FolderStep>>()}};
        while (!pending.empty()) {
            const Pending next = std::move(pending.back());
            pending.pop_back();
            ReadFolder(next, found, pending);
        }
    }

private:
    void ReadFolder(const Pending& folder, std::vector<DocumentItem>& found,
                    std::vector<Pending>& pending) const {
        if (platform::PathTooLong(folder.path)) {
            found.push_back({folder.path, {}, Unwalked(Text::PathTooLong)});
            return;
        }
        const platform::Folder open = platform::OpenPlaceFolder(PlaceIn(folder, {}));
        if (open.error() != platform::FileError::None) {
            found.push_back({folder.path, {}, Unwalked(Text::FolderUnlisted, open.systemError())});
            return;
        }
        const platform::FolderListing listing = open.List();
        for (const FolderEntry& entry : listing.entries) {
            AddEntry(folder, entry, found, pending);
        }
        if (listing.error) {
            const Text reason =
                listing.entries.empty() ? Text::FolderUnlisted : Text::FolderPartlyListed;
            found.push_back({folder.path, {}, Unwalked(reason, listing.error)});
        }
    }

    // Sorts one entry of a folder. Links and special files are not documents and are passed
    // over: a walk stays below the folders given.
    void AddEntry(const Pending& folder, const FolderEntry& entry, std::vector<DocumentItem>& found,
                  std::vector<Pending>& pending) const {
        std::string path = platform::JoinPath(folder.path, entry.name, platform::NativePathStyle());
        if (platform::PathTooLong(path)) {
            found.push_back({std::move(path), {}, Unwalked(Text::PathTooLong)});
        } else if (entry.error) {
            found.push_back({std::move(path), {}, Unwalked(Text::KindUnknown, entry.error)});
        } else if (entry.kind == FolderEntry::Kind::Document) {
            DocumentPlace place = PlaceIn(folder, entry.name);
            place.path = path;
            place.identity = entry.identity;
            found.push_back({std::move(path), std::move(place)});
        } else if (entry.kind == FolderEntry::Kind::Folder) {
            auto steps = std::make_shared<std::vector<FolderStep>>(*folder.steps);
            steps->push_back({entry.name, entry.identity});
            pending.push_back({std::move(path), std::move(steps)});
        }
    }

    // A name in one of the walk's folders, which a walk never reaches through a link.
    [[nodiscard]] DocumentPlace PlaceIn(const Pending& folder, const std::string& name) const {
        return {.path = {},
                .start = root_,
                .startIdentity = identity_,
                .below = folder.steps,
                .name = name,
                .identity = {},
                .named = false};
    }

    const std::string& root_;
    const platform::FileIdentity identity_;
};

// Every regular file below folder, and a refusal for every part of it that could not be
// walked; one unreadable part never stops the rest.
void AppendFolder(const std::string& folder, std::vector<DocumentItem>& items) {
    const platform::Folder root = platform::Folder::Open(folder);
    if (root.error() != platform::FileError::None) {
        items.push_back({folder, {}, Unwalked(Text::FolderUnlisted, root.systemError())});
        return;
    }
    std::vector<DocumentItem> found;
    Walk(folder, root.identity()).Run(found);
    std::sort(found.begin(), found.end(),
              [](const DocumentItem& a, const DocumentItem& b) { return a.path < b.path; });
    items.insert(items.end(), std::make_move_iterator(found.begin()),
                 std::make_move_iterator(found.end()));
}

}  // namespace

std::vector<DocumentItem> ListDocuments(const std::vector<std::string>& paths, bool recursive) {
    std::vector<DocumentItem> items;
    for (const std::string& path : paths) {
        std::error_code error;
        if (!fs::is_directory(PathOf(path), error)) {
            // The flow reports a missing or unreadable one.
            items.push_back({path, platform::NotedPlaceOfPath(path)});
        } else if (!recursive) {
            items.push_back({path, {}, Refusal{Text::FolderNotRecursive, Text::ClassFolder}});
        } else {
            AppendFolder(path, items);
        }
    }
    return items;
}

}  // namespace ruvo::cli
