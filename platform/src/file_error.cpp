/*
 * Turns each FileError into a short lowercase phrase for messages, such as "access denied" for
 * NoAccess.
 */
#include "ruvo/platform/file_error.h"

namespace ruvo::platform {

const char* Describe(FileError error) {
    switch (error) {
        case FileError::None:
            return "no error";
        case FileError::NotFound:
            return "not found";
        case FileError::IsFolder:
            return "is a folder";
        case FileError::NoAccess:
            return "access denied";
        case FileError::InvalidName:
            return "invalid file name";
        case FileError::NameTooLong:
            return "file name too long";
        case FileError::NoSpace:
            return "no space left";
        case FileError::ReadFailed:
            return "read failed";
        case FileError::WriteFailed:
            return "write failed";
        case FileError::TooLarge:
            return "too large";
        case FileError::NotRegular:
            return "not a regular file";
        case FileError::Exists:
            return "already exists";
    }
    // Reached only by a value that has no case above, for example one cast from an integer or an
    // enumerator not listed here, so every FileError still gets some text.
    return "unknown error";
}

}  // namespace ruvo::platform
