#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "leftover_record.h"

namespace ruvo::platform::detail {
namespace {

constexpr const char* kStateHomeVariable = "XDG_STATE_HOME";
constexpr const char* kStateUnderHome = "/.local/state";  // the XDG default
constexpr const char* kStateFolderName = "ruvo";
constexpr std::string_view kRecordPrefix = "writer-";
constexpr std::size_t kRecordRandomLength = 8;
constexpr int kRecordNameAttempts = 20;
constexpr mode_t kPrivateFolderMode = 0700;
constexpr mode_t kRecordMode = 0600;
constexpr mode_t kOthersBits = 077;
// Folders created above the state folder; ~/.local/state is two.
constexpr int kMaxFoldersCreated = 4;
// A record holds a writer's two or three notes; a larger file is none of ours.
constexpr std::size_t kMaxRecordSize = 64 * 1024;
constexpr std::size_t kPasswdBuffer = 16 * 1024;

// A note's fields, each ended by a zero byte, as Note writes them. Records begin with their
// format; those of writers that noted no volumes have no format and notes of kVolume fields.
enum Field {
    kKind,
    kDevice,
    kInode,
    kFolderDevice,
    kFolderInode,
    kFolderPath,
    kName,
    kVolume,
    kWithin,
    kSize,
    kModified,
    kUpTo,
    kFields
};
constexpr std::string_view kFormat{"ruvo-leftovers-2\0", 17};
constexpr std::int64_t kNanosecondsPerSecond = 1000000000;
// How far a file's time read after a remount may be from the one noted: FAT and exFAT keep
// times in steps of two seconds, and another driver may read them back more coarsely.
constexpr std::int64_t kTimeStepNs = 2 * kNanosecondsPerSecond;

bool IsOwn(const struct stat& info) {
    return info.st_uid == ::geteuid();
}

// Whether a noted file may still be removed: the user's, or for root any user's, as root's
// copies of another user's documents are given to that user before they are named.
bool IsOwnLeftover(const struct stat& info) {
    return IsOwn(info) || ::geteuid() == 0;
}

std::string PasswdHome() {
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(kPasswdBuffer);
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr || found->pw_dir == nullptr) {
        return {};
    }
    return found->pw_dir;
}

// Whether path leads to a folder of another user's.
bool IsOthersFolder(const char* path) {
    struct stat info {};
    return ::stat(path, &info) == 0 && !IsOwn(info);
}

// Where the state folder goes: $XDG_STATE_HOME, or ~/.local/state. A setting that leads into
// another user's folders (root run with another user's environment) gives way to the user's
// own home from the password database, looked up once.
std::string StateBase() {
    const char* state = std::getenv(kStateHomeVariable);
    if (state != nullptr && state[0] == '/' && !IsOthersFolder(state)) {
        return state;
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/' && !IsOthersFolder(home)) {
        return std::string(home) + kStateUnderHome;
    }
    static const std::string own = PasswdHome();
    return own.empty() ? std::string() : own + kStateUnderHome;
}

FileDescriptor OpenFolder(int at, const char* path, int flags) {
    return FileDescriptor(::openat(at, path, O_RDONLY | O_DIRECTORY | O_CLOEXEC | flags));
}

// The folder at path when it is the user's own; with create, made (0700) where missing, with
// missing folders above it, each only inside a folder of the user's own.
FileDescriptor OpenOwnFolder(const std::string& path, bool create, int depth = 0) {
    FileDescriptor folder = OpenFolder(AT_FDCWD, path.c_str(), 0);
    if (!folder.valid() && errno == ENOENT && create && depth < kMaxFoldersCreated) {
        const std::size_t slash = path.find_last_of('/');
        if (slash == std::string::npos || slash + 1 == path.size()) {
            return {};
        }
        const FileDescriptor parent =
            OpenOwnFolder(slash == 0 ? "/" : path.substr(0, slash), true, depth + 1);
        const std::string name = path.substr(slash + 1);
        if (!parent.valid() ||
            (::mkdirat(parent.get(), name.c_str(), kPrivateFolderMode) != 0 && errno != EEXIST)) {
            return {};
        }
        folder = OpenFolder(parent.get(), name.c_str(), O_NOFOLLOW);
    }
    struct stat info {};
    if (!folder.valid() || ::fstat(folder.get(), &info) != 0 || !IsOwn(info)) {
        return {};
    }
    return folder;
}

// The user's state folder: their own and private, or none.
FileDescriptor OpenStateFolder(bool create) {
    const std::string base = StateBase();
    const FileDescriptor parent = base.empty() ? FileDescriptor() : OpenOwnFolder(base, create);
    if (!parent.valid()) {
        return {};
    }
    FileDescriptor folder = OpenFolder(parent.get(), kStateFolderName, O_NOFOLLOW);
    if (!folder.valid() && errno == ENOENT && create &&
        ::mkdirat(parent.get(), kStateFolderName, kPrivateFolderMode) == 0) {
        folder = OpenFolder(parent.get(), kStateFolderName, O_NOFOLLOW);
    }
    struct stat info {};
    if (!folder.valid() || ::fstat(folder.get(), &info) != 0 || !IsOwn(info)) {
        return {};
    }
    // Ours, so ours to make private again; on a volume that keeps no permission bits (exFAT)
    // it stays open to all, and is no place for a record.
    if ((info.st_mode & kOthersBits) != 0 &&
        (::fchmod(folder.get(), kPrivateFolderMode) != 0 || ::fstat(folder.get(), &info) != 0 ||
         (info.st_mode & kOthersBits) != 0)) {
        return {};
    }
    return folder;
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t put = ::write(fd, data.data(), data.size());
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

bool ReadAll(int fd, std::string& data) {
    char buffer[4096];
    while (true) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0 || data.size() + static_cast<std::size_t>(got) > kMaxRecordSize) {
            return false;
        }
        if (got == 0) {
            return true;
        }
        data.append(buffer, static_cast<std::size_t>(got));
    }
}

std::int64_t ModifiedNs(const struct stat& info) {
    return static_cast<std::int64_t>(info.st_mtim.tv_sec) * kNanosecondsPerSecond +
           info.st_mtim.tv_nsec;
}

struct Note {
    std::vector<std::string> fields;

    [[nodiscard]] bool Names(const struct stat& info, Field device, Field inode) const {
        return fields[device] == std::to_string(info.st_dev) &&
               fields[inode] == std::to_string(info.st_ino);
    }
    [[nodiscard]] bool Holds(LeftoverRecord::Kind kind) const {
        return fields[kKind] == std::string(1, static_cast<char>(kind));
    }
    [[nodiscard]] VolumePlace Place() const { return {fields[kVolume], fields[kWithin]}; }
    // Of the same file as another: a file noted again.
    [[nodiscard]] bool SameNoted(const Note& other) const {
        return fields[kKind] == other.fields[kKind] &&
               fields[kFolderPath] == other.fields[kFolderPath] &&
               fields[kName] == other.fields[kName];
    }

    // Whether the file is the one noted by its size and time, as a remount leaves them: a name
    // holder as made, a temporary file as noted before its latest write or grown by that
    // write, up to the most it was to make it.
    [[nodiscard]] bool Matches(const struct stat& info) const {
        const std::int64_t noted = Number(kModified);
        const std::int64_t modified = ModifiedNs(info);
        if (noted < 0 || Number(kSize) < 0 || modified < noted - kTimeStepNs) {
            return false;
        }
        if (Holds(LeftoverRecord::Kind::NameHolder)) {
            return info.st_size == 0 && Number(kSize) == 0 && modified <= noted + kTimeStepNs;
        }
        const std::int64_t upTo = std::max(Number(kUpTo), Number(kSize));
        return info.st_size >= Number(kSize) && info.st_size <= upTo;
    }

private:
    // A field written as a number; -1 where it is none.
    [[nodiscard]] std::int64_t Number(Field field) const {
        const std::string& text = fields[field];
        std::int64_t number = -1;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        return error == std::errc() && end == text.data() + text.size() ? number : -1;
    }
};

std::vector<Note> ParseNotes(std::string_view data) {
    // A record without its format was written before notes named volumes.
    const bool formatted = data.starts_with(kFormat);
    const std::size_t perNote = formatted ? kFields : kVolume;
    if (formatted) {
        data.remove_prefix(kFormat.size());
    }
    std::vector<Note> notes;
    Note note;
    for (std::size_t end = data.find('\0'); end != std::string_view::npos; end = data.find('\0')) {
        note.fields.emplace_back(data.substr(0, end));
        data.remove_prefix(end + 1);
        if (note.fields.size() < perNote) {
            continue;
        }
        note.fields.resize(kFields);
        // A file noted again is known by its latest note.
        std::erase_if(notes, [&note](const Note& earlier) { return earlier.SameNoted(note); });
        notes.push_back(std::move(note));
        note = {};
    }
    return notes;
}

// The folder a note names, when it is there and the one noted: by the place of a volume known
// by what survives a remount, or else by its path, device and inode.
struct NotedFolder {
    FileDescriptor folder;
    bool gone = false;  // its volume is mounted without it: nothing is left in it
};

NotedFolder OpenNotedFolder(const Note& note) {
    const VolumePlace place = note.Place();
    struct stat info {};
    if (!place.volume.empty()) {
        const std::string path = PathOf(place);
        if (path.empty()) {
            return {};
        }
        FileDescriptor folder = OpenFolder(AT_FDCWD, path.c_str(), 0);
        if (!folder.valid()) {
            return {.folder = FileDescriptor(), .gone = errno == ENOENT || errno == ENOTDIR};
        }
        return OnVolume(folder.get(), place) ? NotedFolder{std::move(folder)} : NotedFolder{};
    }
    FileDescriptor folder = OpenFolder(AT_FDCWD, note.fields[kFolderPath].c_str(), 0);
    if (!folder.valid() || ::fstat(folder.get(), &info) != 0 ||
        !note.Names(info, kFolderDevice, kFolderInode)) {
        return {};
    }
    return {std::move(folder)};
}

// Removes what one note names when it is still that file, plain and the user's. True when
// nothing of it is left to remove; false when it cannot be told now (a volume that is not
// plugged in), so that a later writer tries again.
bool RemoveNoted(const Note& note) {
    const auto [folder, gone] = OpenNotedFolder(note);
    struct stat folderInfo {};
    if (!folder.valid() || ::fstat(folder.get(), &folderInfo) != 0) {
        return gone;
    }
    const char* name = note.fields[kName].c_str();
    struct stat info {};
    if (::fstatat(folder.get(), name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno == ENOENT;
    }
    const bool noted = note.Place().volume.empty()
                           ? note.Names(info, kDevice, kInode)
                           : info.st_dev == folderInfo.st_dev && note.Matches(info);
    if (!S_ISREG(info.st_mode) || !IsOwnLeftover(info) || !noted) {
        return true;  // the name leads to another file now
    }
    if (note.Holds(LeftoverRecord::Kind::NameHolder)) {
        // A name holder that is no longer empty was taken over by someone: not ours to remove.
        return info.st_size != 0 || ::unlinkat(folder.get(), name, 0) == 0 || errno == ENOENT;
    }
    const FileDescriptor file(
        ::openat(folder.get(), name, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat opened {};
    if (!file.valid() || ::fstat(file.get(), &opened) != 0) {
        return false;
    }
    return !SameFile(opened, info) || EmptyAndRemove(folder.get(), name, file.get());
}

// One record: when its writer is gone (nobody holds it locked), what it names goes, and
// then the record.
void RemoveRecorded(int state, const char* recordName) {
    const FileDescriptor record(
        ::openat(state, recordName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (!record.valid() || ::fstat(record.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        !IsOwn(info) || (info.st_mode & kOthersBits) != 0 || info.st_nlink != 1 ||
        !LockExclusively(record.get(), LOCK_NB)) {
        return;
    }
    std::string data;
    if (!ReadAll(record.get(), data)) {
        return;
    }
    bool allGone = true;
    for (const Note& note : ParseNotes(data)) {
        allGone = RemoveNoted(note) && allGone;
    }
    if (allGone) {
        ::unlinkat(state, recordName, 0);
    }
}

}  // namespace

bool LeftoverRecord::Open() {
    FileDescriptor state = OpenStateFolder(true);
    if (!state.valid()) {
        return false;
    }
    for (int attempt = 0; attempt < kRecordNameAttempts; ++attempt) {
        std::string name = std::string(kRecordPrefix) + RandomCharacters(kRecordRandomLength);
        FileDescriptor file = CreateNewFile(state.get(), name.c_str(), kRecordMode);
        if (!file.valid()) {
            if (errno == EEXIST) {
                continue;
            }
            return false;
        }
        // A writer cleaning up may have taken the new, empty record for an ended one's and
        // removed it before we held it.
        struct stat info {};
        if (!LockExclusively(file.get(), LOCK_NB) || ::fstat(file.get(), &info) != 0 ||
            info.st_nlink == 0) {
            continue;
        }
        // Synced with the first note.
        if (!WriteAll(file.get(), kFormat)) {
            ::unlinkat(state.get(), name.c_str(), 0);
            return false;
        }
        // The record's name lasts before any file it is to name is made.
        if (::fsync(state.get()) != 0 && errno != EINVAL) {
            ::unlinkat(state.get(), name.c_str(), 0);
            return false;
        }
        folder_ = std::move(state);
        file_ = std::move(file);
        name_ = std::move(name);
        return true;
    }
    return false;
}

bool LeftoverRecord::Note(Kind kind, const struct stat& folder, const std::string& folderPath,
                          const VolumePlace& place, const std::string& name,
                          const struct stat& file, std::uint64_t upTo) {
    if (!file_.valid()) {
        return false;
    }
    std::string note;
    for (const std::string& field :
         {std::string(1, static_cast<char>(kind)), std::to_string(file.st_dev),
          std::to_string(file.st_ino), std::to_string(folder.st_dev), std::to_string(folder.st_ino),
          folderPath, name, place.volume, place.within, std::to_string(file.st_size),
          std::to_string(ModifiedNs(file)), std::to_string(upTo)}) {
        note += field;
        note += '\0';
    }
    return WriteAll(file_.get(), note) && ::fdatasync(file_.get()) == 0;
}

void LeftoverRecord::Remove() {
    if (file_.valid()) {
        ::unlinkat(folder_.get(), name_.c_str(), 0);
    }
    Leave();
}

void LeftoverRecord::Leave() {
    file_.Reset();
    folder_.Reset();
}

void RemoveLeftoversOfEndedWriters() {
    const FileDescriptor state = OpenStateFolder(false);
    if (!state.valid()) {
        return;
    }
    ForEachEntry(state.get(), [&](const char* name) {
        if (std::string_view(name).starts_with(kRecordPrefix)) {
            RemoveRecorded(state.get(), name);
        }
    });
}

bool EmptyAndRemove(int folder, const std::string& name, int ours) {
    struct stat named {};
    struct stat opened {};
    if (::fstat(ours, &opened) != 0) {
        return false;
    }
    if (::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno == ENOENT;
    }
    if (!SameFile(named, opened)) {
        return true;
    }
    // A file with another name too (a copy linked to its own name before its temporary name
    // went) keeps its content.
    if (named.st_nlink == 1) {
        (void)::ftruncate(ours, 0);
    }
    return ::unlinkat(folder, name.c_str(), 0) == 0 || errno == ENOENT;
}

}  // namespace ruvo::platform::detail
