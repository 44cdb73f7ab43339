#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ruvo/platform/file_identity.h"

namespace ruvo::documents {

// The file name of a path as a file system that ignores ASCII case compares names, as the FAT
// and exFAT of USB sticks do: `a_解密_.TXT` and `a_解密_.txt` are one file there.
[[nodiscard]] std::string CaselessFileName(std::string_view path);

// The files a batch never replaces, whatever its options allow: those its caller runs on (a
// password file named like a copy) and the copies it has written itself, for two encrypted
// versions of one document decrypt to one name, and with the first one's original deleted its
// copy is the only one left. A file is known by what it is, whatever name leads there, and
// also by its folder and caseless name, because a FUSE volume that ignores case gives one file
// another inode number under each spelling of its name. Shared by the batch's workers.
class KeptFiles {
public:
    explicit KeptFiles(const std::vector<std::string>& paths = {});

    void Add(const std::string& path);
    // Whether path leads to one of the files, or names one of them in its folder.
    [[nodiscard]] bool Holds(const std::string& path) const;

private:
    struct Kept {
        platform::FileIdentity file;
        std::optional<platform::FileIdentity> folder;
        std::string name;  // caseless
    };

    mutable std::mutex mutex_;
    std::vector<Kept> files_;
};

}  // namespace ruvo::documents
