#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "ruvo/platform/settings_location.h"

namespace ruvo::platform {

namespace {

constexpr const char* kSettingsFolderName = "ruvo";
constexpr const char* kSettingsFileName = "RUVO.ini";
constexpr mode_t kSettingsFolderMode = 0700;

bool IsAbsolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

// The XDG base-directory rule: a relative XDG_CONFIG_HOME is invalid and ignored.
std::optional<std::string> ConfigHome() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); IsAbsolute(xdg)) {
        return std::string(xdg);
    }
    const char* home = std::getenv("HOME");
    if (!IsAbsolute(home)) {
        const passwd* entry = getpwuid(getuid());
        home = entry != nullptr ? entry->pw_dir : nullptr;
    }
    if (!IsAbsolute(home)) {
        return std::nullopt;
    }
    return std::string(home) + "/.config";
}

// Folder creation only needs to tell refusal from the rest; the settings file's failures are
// silent to the user.
FileError FromMkdirErrno(int error) {
    const bool refused = error == EACCES || error == EPERM || error == EROFS;
    return refused ? FileError::NoAccess : FileError::WriteFailed;
}

FileError ExistingFolder(const std::string& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) {
        return FromMkdirErrno(errno);
    }
    // A file where a folder should be: the folder does not exist.
    return S_ISDIR(info.st_mode) ? FileError::None : FileError::NotFound;
}

// Creates one folder unless it exists; anything else in its place is an error.
FileError CreateFolder(const std::string& folder) {
    if (ExistingFolder(folder) == FileError::None) {
        return FileError::None;
    }
    if (::mkdir(folder.c_str(), kSettingsFolderMode) != 0) {
        return errno == EEXIST ? ExistingFolder(folder) : FromMkdirErrno(errno);
    }
    // mkdir applies the umask; the folder is to be 0700 under any umask.
    return ::chmod(folder.c_str(), kSettingsFolderMode) == 0 ? FileError::None
                                                             : FromMkdirErrno(errno);
}

// Takes group and other users' rights from the settings file's own folder, which earlier
// versions or the user may have left open. Only a folder of this user's is changed, and never
// a shared one (sticky, as /tmp): those stay as they are, and the settings file in them is
// not trusted.
FileError TightenFolder(const std::string& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) {
        return FromMkdirErrno(errno);
    }
    const mode_t rights = info.st_mode & 07777;
    if (info.st_uid != ::geteuid() || (rights & S_ISVTX) != 0 || rights == (rights & S_IRWXU)) {
        return FileError::None;
    }
    return ::chmod(folder.c_str(), rights & S_IRWXU) == 0 ? FileError::None : FromMkdirErrno(errno);
}

}  // namespace

std::optional<std::string> UserSettingsPath() {
    const auto configHome = ConfigHome();
    if (!configHome) {
        return std::nullopt;
    }
    return *configHome + "/" + kSettingsFolderName + "/" + kSettingsFileName;
}

FileError CreateSettingsFolder(const std::string& settingsPath) {
    const auto lastSlash = settingsPath.rfind('/');
    if (lastSlash == std::string::npos || lastSlash == 0) {
        return FileError::None;  // the current folder or the root, which exist
    }
    // Every folder on the way, outermost first.
    for (auto slash = settingsPath.find('/', 1); slash != std::string::npos && slash <= lastSlash;
         slash = settingsPath.find('/', slash + 1)) {
        if (settingsPath[slash - 1] == '/') {
            continue;  // a doubled separator
        }
        if (const FileError error = CreateFolder(settingsPath.substr(0, slash));
            error != FileError::None) {
            return error;
        }
    }
    return TightenFolder(settingsPath.substr(0, lastSlash));
}

}  // namespace ruvo::platform
