#include <windows.h>
#include <winternl.h>

#include "ruvo/platform/existing_copy.h"
#include "ruvo/platform/windows/wide_text.h"
#include "windows_file.h"
#include "windows_security.h"

namespace ruvo::platform {
namespace {

// Whether the file's owner is the user this process runs as. A file owned by a group (the
// Administrators group owns what an elevated administrator creates on some systems) or by an
// owner that cannot be read counts as another user's: it is then never replaced.
bool BelongsToUser(const std::optional<detail::Security>& security) {
    std::optional<std::vector<unsigned char>> user = detail::CurrentUser();
    return security && user && security->owner != nullptr &&
           EqualSid(security->owner, detail::UserSid(*user)) != 0;
}

// What holds a name, open as entry (the name itself, not what a link there leads to).
CopyNameHolder HolderOf(const Handle& entry) {
    // A name that cannot be looked at is left to the write, which reports why.
    const std::optional<BY_HANDLE_FILE_INFORMATION> info =
        entry.valid() ? detail::InformationOf(entry.get()) : std::nullopt;
    if (!info) {
        return CopyNameHolder::Nothing;
    }
    const DWORD attributes = info->dwFileAttributes;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return CopyNameHolder::Folder;
    }
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        return CopyNameHolder::OtherEntry;
    }
    if (!BelongsToUser(detail::HandleSecurity(entry.get()))) {
        return CopyNameHolder::OtherUsersFile;
    }
    return (attributes & FILE_ATTRIBUTE_READONLY) != 0 ? CopyNameHolder::ReadOnlyFile
                                                       : CopyNameHolder::OwnFile;
}

constexpr ACCESS_MASK kLookAccess = FILE_READ_ATTRIBUTES | READ_CONTROL;

}  // namespace

// Windows leaves nothing of a killed writer (its temporary file is delete-pending), so there
// is nothing to clear first. Unlike root on Linux, no Windows user works in another user's
// folder for them: only the user's own files count as theirs.
CopyNameHolder FindCopyNameHolder(const std::string& copyPath, const std::string&) {
    const std::optional<std::wstring> wide = detail::LongPath(copyPath);
    return wide ? HolderOf(detail::OpenEntry(*wide, kLookAccess)) : CopyNameHolder::Nothing;
}

CopyNameHolder FindCopyNameHolder(const Folder& folder, const std::string& copyName,
                                  const std::string&) {
    const std::optional<std::wstring> wide = Utf8ToWide(copyName);
    if (!wide || folder.error() != FileError::None) {
        return CopyNameHolder::Nothing;
    }
    return HolderOf(detail::OpenRelative(detail::HandleOf(folder), *wide, kLookAccess, FILE_OPEN,
                                         FILE_OPEN_REPARSE_POINT));
}

}  // namespace ruvo::platform
