#pragma once

namespace ruvo::platform {

// Why a file operation failed; None when it succeeded.
enum class FileError {
    None,
    NotFound,     // the file or a folder on its path does not exist
    IsFolder,     // a folder where a document was expected
    NoAccess,     // refused by permissions, a read-only file system, or an immutable file
    InvalidName,  // empty, holding a character of code 1 to 31, or not storable there
    NameTooLong,  // a name or path longer than the file system allows
    NoSpace,      // the file system is full
    ReadFailed,   // an I/O error while reading
    WriteFailed,  // an I/O error while writing, syncing or renaming
    TooLarge,     // larger than the process can hold or the format can describe
    NotRegular,   // a symbolic link, device or other entry that is not a plain document
    Exists,       // something has the name a new file was to take, and was left alone
    Replaced,     // something other than what was found earlier has the name now
    OtherNames,   // a document with names beside this one (hard links), which keep its content
};

}  // namespace ruvo::platform
