#include <windows.h>

#include "ruvo/platform/existing_copy.h"
#include "windows_file.h"

namespace ruvo::platform {

// Windows leaves nothing of a killed writer (its temporary file is delete-pending), so there
// is nothing to clear first. Whether the file is another user's is its access list's to say:
// a file this user may not replace fails at the rename; its owner is not looked at yet.
CopyNameHolder FindCopyNameHolder(const std::string& copyPath, const std::string&) {
    const std::optional<std::wstring> wide = detail::LongPath(copyPath);
    // A name that cannot be looked at is left to the write, which reports why.
    const std::optional<DWORD> attributes = wide ? detail::AttributesOf(*wide) : std::nullopt;
    if (!attributes) {
        return CopyNameHolder::Nothing;
    }
    if ((*attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return CopyNameHolder::Folder;
    }
    if ((*attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        return CopyNameHolder::OtherEntry;
    }
    return (*attributes & FILE_ATTRIBUTE_READONLY) != 0 ? CopyNameHolder::ReadOnlyFile
                                                        : CopyNameHolder::OwnFile;
}

}  // namespace ruvo::platform
