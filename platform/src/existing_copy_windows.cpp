#include <windows.h>

#include "ruvo/platform/existing_copy.h"
#include "windows_file.h"
#include "windows_security.h"

namespace ruvo::platform {
namespace {

// Whether the file's owner is the user this process runs as. A file owned by a group (the
// Administrators group owns what an elevated administrator creates on some systems) or by an
// owner that cannot be read counts as another user's: it is then never replaced.
bool BelongsToUser(const std::wstring& path) {
    const std::optional<detail::Security> security = detail::NamedSecurity(path);
    std::optional<std::vector<unsigned char>> user = detail::CurrentUser();
    return security && user && security->owner != nullptr &&
           EqualSid(security->owner, detail::UserSid(*user)) != 0;
}

}  // namespace

// Windows leaves nothing of a killed writer (its temporary file is delete-pending), so there
// is nothing to clear first. Unlike root on Linux, no Windows user works in another user's
// folder for them: only the user's own files count as theirs.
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
    if (!BelongsToUser(*wide)) {
        return CopyNameHolder::OtherUsersFile;
    }
    return (*attributes & FILE_ATTRIBUTE_READONLY) != 0 ? CopyNameHolder::ReadOnlyFile
                                                        : CopyNameHolder::OwnFile;
}

}  // namespace ruvo::platform
