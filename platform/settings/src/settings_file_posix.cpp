/*
 * Judges the settings file before any read. Its stat must show a regular file, the file and its
 * folder must belong to the effective user, neither may be writable by group or others, and its
 * size must be within the limit. ReadSettingsFile repeats that check, opens the file, and reads
 * only if the opened file is still the one checked, through a capped read. On any status but
 * Found, no text is returned.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "posix/posix_file.h"
#include "ruvo/platform/settings_file.h"
#include "settings_folder_posix.h"

namespace ruvo::platform {

namespace {

constexpr mode_t kWritableByOthers = S_IWGRP | S_IWOTH;

// ENOTDIR means a file sits where a folder on the path should be, so no settings file can be there
// either.
SettingsStatus FromStatErrno(int error) {
    return error == ENOENT || error == ENOTDIR ? SettingsStatus::Missing
                                               : SettingsStatus::Unreadable;
}

SettingsStatus KindOf(const struct stat& info) {
    if (S_ISREG(info.st_mode)) {
        return SettingsStatus::Found;
    }
    if (S_ISDIR(info.st_mode)) {
        return SettingsStatus::IsFolder;
    }
    if (S_ISFIFO(info.st_mode)) {
        return SettingsStatus::IsFifo;
    }
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) {
        return SettingsStatus::IsDevice;
    }
    return SettingsStatus::NotRegular;
}

// The folder is judged before the file, and the first rule broken is the answer: a folder of mode
// 0775 gives FolderWritableByOthers even when the file itself passes.
SettingsStatus TrustOf(const struct stat& file, const struct stat& folder) {
    const uid_t self = ::geteuid();
    if (folder.st_uid != self) {
        return SettingsStatus::FolderNotOwned;
    }
    if ((folder.st_mode & kWritableByOthers) != 0) {
        return SettingsStatus::FolderWritableByOthers;
    }
    if (file.st_uid != self) {
        return SettingsStatus::FileNotOwned;
    }
    if ((file.st_mode & kWritableByOthers) != 0) {
        return SettingsStatus::FileWritableByOthers;
    }
    return SettingsStatus::Found;
}

// The file's status, and its stat when it is there.
SettingsStatus Check(const std::string& path, struct stat& file) {
    // stat follows links, so a link is judged by the file it leads to.
    if (::stat(path.c_str(), &file) != 0) {
        return FromStatErrno(errno);
    }
    if (const SettingsStatus kind = KindOf(file); kind != SettingsStatus::Found) {
        return kind;
    }
    struct stat folder {};
    if (::stat(detail::SettingsFolderOf(path).c_str(), &folder) != 0) {
        return SettingsStatus::Unreadable;
    }
    if (const SettingsStatus trust = TrustOf(file, folder); trust != SettingsStatus::Found) {
        return trust;
    }
    return static_cast<std::uint64_t>(file.st_size) > kSettingsFileSizeLimit
               ? SettingsStatus::TooLarge
               : SettingsStatus::Found;
}

// Reads at most one byte past the limit, to tell a file that grew beyond it.
SettingsStatus ReadCapped(int fd, std::string& text) {
    char buffer[4096];
    // For a file exactly at the limit, the last read leaves the size equal to it, the loop goes
    // on, and the next read returns 0, giving Found.
    while (text.size() <= kSettingsFileSizeLimit) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // A read interrupted by a signal is retried rather than reported.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return SettingsStatus::Unreadable;
        }
        if (got == 0) {
            return SettingsStatus::Found;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return SettingsStatus::TooLarge;
}

}  // namespace

SettingsStatus CheckSettingsFile(const std::string& path) {
    struct stat file {};
    return Check(path, file);
}

SettingsText ReadSettingsFile(const std::string& path) {
    SettingsText result;
    struct stat checked {};
    result.status = Check(path, checked);
    if (result.status != SettingsStatus::Found) {
        return result;
    }
    // Non-blocking: should a FIFO have taken the file's place since the check, the open
    // returns at once and the comparison below refuses it.
    const detail::FileDescriptor file(
        ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat opened {};
    if (file.get() < 0) {
        // The file may have gone since the check; a missing file then reads as Missing, as at the
        // check.
        result.status = FromStatErrno(errno);
    } else if (::fstat(file.get(), &opened) != 0 || !detail::SameFile(checked, opened)) {
        result.status = SettingsStatus::Unreadable;
    } else {
        result.status = ReadCapped(file.get(), result.text);
    }
    if (result.status != SettingsStatus::Found) {
        // A failed read may have appended part of the file; clearing it means text comes only with
        // Found.
        result.text.clear();
    }
    return result;
}

namespace detail {

// Only the last separator counts: "conf/ruvo/RUVO.ini" gives "conf/ruvo".
std::string SettingsFolderOf(const std::string& path) {
    const auto lastSlash = path.rfind('/');
    if (lastSlash == std::string::npos) {
        return ".";
    }
    return lastSlash == 0 ? "/" : path.substr(0, lastSlash);
}

}  // namespace detail

}  // namespace ruvo::platform
