#pragma once

#include <string>

#include "ruvo/platform/folder.h"

namespace ruvo::platform {

// What already has the name a copy of a document is to take.
enum class CopyNameHolder {
    Nothing,
    OwnFile,         // a plain file the user may replace
    ReadOnlyFile,    // a plain file the user may not write (the notion DeleteDocument uses)
    OtherUsersFile,  // a plain file of another user
    Folder,
    OtherEntry,  // a symbolic link, device, FIFO or socket
};

// Looks at copyPath without following a link there, once what this user's killed writers left
// is gone (an empty file that held the name for a copy is no copy). A file belongs to the user
// when the effective user owns it; root also counts a file of the document's owner as its
// own, so that it can work in a user's folder for them.
[[nodiscard]] CopyNameHolder FindCopyNameHolder(const std::string& copyPath,
                                                const std::string& documentPath);
// The same for names in an open folder.
[[nodiscard]] CopyNameHolder FindCopyNameHolder(const Folder& folder, const std::string& copyName,
                                                const std::string& documentName);

}  // namespace ruvo::platform
