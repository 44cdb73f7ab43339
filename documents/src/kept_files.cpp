/*
 * Records each kept file by its identity, its folder's identity and its ASCII-lowercased name, all
 * under one mutex so workers can add and ask at once. Holds finds a path either by the same file
 * identity or by the same folder plus the same caseless name.
 */
#include "kept_files.h"

#include <algorithm>

#include "ruvo/platform/path_style.h"

namespace ruvo::documents {
namespace {

std::size_t FileNameStart(std::string_view path) {
    return platform::FindFileName(path, platform::NativePathStyle());
}

// A path with no folder part, such as "a.txt", gives an empty folder, so the current folder "." is
// identified instead.
std::optional<platform::FileIdentity> IdentifyFolder(std::string_view path) {
    const std::string folder(path.substr(0, FileNameStart(path)));
    return platform::IdentifyFile(folder.empty() ? std::string(".") : folder);
}

// Only bytes A to Z change, so "A.TXT" becomes "a.txt".
char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string CaselessFileName(std::string_view path) {
    std::string name(path.substr(FileNameStart(path)));
    std::transform(name.begin(), name.end(), name.begin(), AsciiLower);
    return name;
}

KeptFiles::KeptFiles(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        Add(path);
    }
}

void KeptFiles::Add(const std::string& path) {
    // A file that is not there, or gone again, can be replaced by nothing of ours.
    if (const std::optional<platform::FileIdentity> file = platform::IdentifyFile(path)) {
        // Identified before the lock, so file system calls never hold up other workers; an entry
        // whose folder is unknown matches only by file identity.
        Kept kept{*file, IdentifyFolder(path), CaselessFileName(path)};
        const std::lock_guard lock(mutex_);
        files_.push_back(std::move(kept));
    }
}

bool KeptFiles::Holds(const std::string& path) const {
    // A path that does not exist has no identity, yet can still match by folder and name.
    const std::optional<platform::FileIdentity> file = platform::IdentifyFile(path);
    const std::optional<platform::FileIdentity> folder = IdentifyFolder(path);
    const std::string name = CaselessFileName(path);
    const std::lock_guard lock(mutex_);
    return std::any_of(files_.begin(), files_.end(), [&](const Kept& kept) {
        return (file && kept.file == *file) ||
               (folder && kept.folder == folder && kept.name == name);
    });
}

}  // namespace ruvo::documents
