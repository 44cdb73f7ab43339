/*
 * Maps the errno value of a failed file call onto a FileError kind, giving the caller's own
 * fallback kind when no case fits.
 */
#include "posix_file.h"

#include <cerrno>

namespace ruvo::platform::detail {

FileError FromErrno(int error, FileError otherwise) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return FileError::NotFound;
        case EISDIR:
            return FileError::IsFolder;
        case EACCES:
        case EPERM:
        case EROFS:
        case ETXTBSY:
            return FileError::NoAccess;
        case ENAMETOOLONG:
            return FileError::NameTooLong;
        case ENOSPC:
        case EDQUOT:
            return FileError::NoSpace;
        // A file past a size limit, a value too big for its type and memory running out are all
        // reported alike as too large.
        case EFBIG:
        case EOVERFLOW:
        case ENOMEM:
            return FileError::TooLarge;
        case ELOOP:
            return FileError::NotRegular;
        default:
            return otherwise;
    }
}

}  // namespace ruvo::platform::detail
