#include <sys/stat.h>
#include <unistd.h>

#include "leftover_record.h"
#include "posix_file.h"
#include "ruvo/platform/existing_copy.h"

namespace ruvo::platform {
namespace {

bool BelongsToUser(const struct stat& copy, const std::string& documentPath) {
    const uid_t user = ::geteuid();
    if (copy.st_uid == user) {
        return true;
    }
    struct stat document {};
    return user == 0 && ::stat(documentPath.c_str(), &document) == 0 &&
           document.st_uid == copy.st_uid;
}

}  // namespace

CopyNameHolder FindCopyNameHolder(const std::string& copyPath, const std::string& documentPath) {
    // A name held by the empty file of a writer that was killed is free again.
    detail::RemoveLeftoversOfEndedWriters();
    struct stat info {};
    // A name that cannot be looked at is left to the write, which reports why.
    if (::lstat(copyPath.c_str(), &info) != 0) {
        return CopyNameHolder::Nothing;
    }
    if (S_ISDIR(info.st_mode)) {
        return CopyNameHolder::Folder;
    }
    if (!S_ISREG(info.st_mode)) {
        return CopyNameHolder::OtherEntry;
    }
    if (!BelongsToUser(info, documentPath)) {
        return CopyNameHolder::OtherUsersFile;
    }
    return detail::IsReadOnly(copyPath.c_str(), info) ? CopyNameHolder::ReadOnlyFile
                                                      : CopyNameHolder::OwnFile;
}

}  // namespace ruvo::platform
