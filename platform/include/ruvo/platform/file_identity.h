#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ruvo::platform {

// Which file a path leads to, as its file system numbers it: every name of one file (hard
// links, links to it, other spellings of its path) gives the same identity, and a file put in
// its place under the same name gives another. A FUSE volume that numbers files by name (exFAT,
// which ignores case) may give one file another number under another spelling of its name.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The identity of the file path leads to, through links; nothing when there is none to see.
[[nodiscard]] std::optional<FileIdentity> IdentifyFile(const std::string& path);

}  // namespace ruvo::platform
