#include <windows.h>

#include "ruvo/platform/file_identity.h"
#include "windows_file.h"

namespace ruvo::platform {

std::optional<FileIdentity> IdentifyFile(const std::string& path) {
    const std::optional<std::wstring> wide = detail::LongPath(path);
    if (!wide) {
        return std::nullopt;
    }
    // Through links, as the identity is of the file the path leads to; no access is asked
    // for, so that a file this user may not read still has its identity.
    const Handle file(CreateFileW(wide->c_str(), 0,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!file.valid() || GetFileInformationByHandle(file.get(), &info) == 0) {
        return std::nullopt;
    }
    return detail::IdentityOf(info);
}

}  // namespace ruvo::platform
