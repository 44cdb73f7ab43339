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

// The folder a path lies in; "/" for the root's entries.
std::string FolderOf(const std::string& path) {
    const auto lastSlash = path.rfind('/');
    return lastSlash == 0 || lastSlash == std::string::npos ? "/" : path.substr(0, lastSlash);
}

}  // namespace

bool InOtherUsersFolder(const std::string& settingsPath) {
    // From the file's own folder outwards to the first that exists. stat follows links: what
    // counts is the folder in which entries would be made.
    std::string folder = FolderOf(settingsPath);
    for (bool ownFolder = true;; ownFolder = false) {
        struct stat info {};
        if (::stat(folder.c_str(), &info) == 0) {
            if (info.st_uid == ::geteuid()) {
                return false;
            }
            return ownFolder || (info.st_mode & S_ISVTX) == 0;
        }
        // Any other failure (no search right, a file in the way) is the creation's to report.
        if (errno != ENOENT || folder == "/") {
            return false;
        }
        folder = FolderOf(folder);
    }
}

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
    // Folders of ours in another user's home would break that user's own programs, which
    // could no longer make their folders there.
    if (InOtherUsersFolder(settingsPath)) {
        return FileError::NoAccess;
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
