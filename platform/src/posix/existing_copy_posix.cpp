#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "leftover_record.h"
#include "posix_file.h"
#include "ruvo/platform/existing_copy.h"

namespace ruvo::platform {
namespace {

bool BelongsToUser(const struct stat& copy, int at, const std::string& documentName) {
    const uid_t user = ::geteuid();
    if (copy.st_uid == user) {
        return true;
    }
    struct stat document {};
    return user == 0 && ::fstatat(at, documentName.c_str(), &document, 0) == 0 &&
           document.st_uid == copy.st_uid;
}

// What holds copyName relative to the folder at (or AT_FDCWD).
CopyNameHolder FindHolder(int at, const std::string& copyName, const std::string& documentName) {
    // A name held by the empty file of a writer that was killed is free again.
    detail::RemoveLeftoversOfEndedWriters();
    struct stat info {};
    // A name that cannot be looked at is left to the write, which reports why.
    if (::fstatat(at, copyName.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        return CopyNameHolder::Nothing;
    }
    if (S_ISDIR(info.st_mode)) {
        return CopyNameHolder::Folder;
    }
    if (!S_ISREG(info.st_mode)) {
        return CopyNameHolder::OtherEntry;
    }
    if (!BelongsToUser(info, at, documentName)) {
        return CopyNameHolder::OtherUsersFile;
    }
    return detail::IsReadOnly(at, copyName.c_str(), info) ? CopyNameHolder::ReadOnlyFile
                                                          : CopyNameHolder::OwnFile;
}

}  // namespace

CopyNameHolder FindCopyNameHolder(const std::string& copyPath, const std::string& documentPath) {
    return FindHolder(AT_FDCWD, copyPath, documentPath);
}

CopyNameHolder FindCopyNameHolder(const Folder& folder, const std::string& copyName,
                                  const std::string& documentName) {
    return FindHolder(static_cast<int>(folder.native()), copyName, documentName);
}

}  // namespace ruvo::platform
