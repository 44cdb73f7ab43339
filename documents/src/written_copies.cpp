/*
 * Remembers the copies a run has written and tells whether a given path leads to one of them. Add
 * records a copy's file identity, its folder's identity and its name lowered in ASCII, but only
 * while the copy can still be identified. Holds matches a path either by the same file identity or
 * by the same folder identity and lowered name, so hard links, other spellings of the folder and
 * names differing in ASCII case all match. The list is shared between threads under the mutex.
 */
#include "written_copies.h"

#include <algorithm>

#include "ruvo/platform/path_style.h"

namespace ruvo::documents {
namespace {

std::size_t FileNameStart(std::string_view path) {
    return platform::FindFileName(path, platform::NativePathStyle());
}

std::optional<platform::FileIdentity> IdentifyFolder(std::string_view path) {
    const std::string folder(path.substr(0, FileNameStart(path)));
    // A path with no folder part is looked up in the working folder.
    return platform::IdentifyFile(folder.empty() ? std::string(".") : folder);
}

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string CaselessFileName(std::string_view path) {
    std::string name(path.substr(FileNameStart(path)));
    std::transform(name.begin(), name.end(), name.begin(), AsciiLower);
    return name;
}

void WrittenCopies::Add(const std::string& copyPath) {
    // A copy already gone again can be replaced by nothing of ours.
    if (const std::optional<platform::FileIdentity> file = platform::IdentifyFile(copyPath)) {
        Copy copy{*file, IdentifyFolder(copyPath), CaselessFileName(copyPath)};
        const std::lock_guard lock(mutex_);
        copies_.push_back(std::move(copy));
    }
}

bool WrittenCopies::Holds(const std::string& path) const {
    const std::optional<platform::FileIdentity> file = platform::IdentifyFile(path);
    const std::optional<platform::FileIdentity> folder = IdentifyFolder(path);
    const std::string name = CaselessFileName(path);
    const std::lock_guard lock(mutex_);
    return std::any_of(copies_.begin(), copies_.end(), [&](const Copy& copy) {
        return (file && copy.file == *file) ||
               (folder && copy.folder == folder && copy.name == name);
    });
}

}  // namespace ruvo::documents
