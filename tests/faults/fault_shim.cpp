// Preloaded into the fault driver: counts the file calls the save makes, from every thread,
// and makes the nth call of one of them fail, read nothing or kill the process.
//
//   RUVO_FAULT_COUNTS=<file>          at the end of the save, writes "<call> <count>" lines
//   RUVO_FAULT="<call> <nth> <action>" action: an errno number, "zero" (read nothing), "lose"
//                                      (a write reports success but writes nothing) or "kill"
//                                      (SIGKILL before the call is made)
//   RUVO_FAULT_NO_TMPFILE=1           unnamed files (O_TMPFILE) are refused as by a file
//                                      system without them, so that named temporaries are used
//
// The save lies between the driver's access() calls on its two markers; only calls made in
// between are counted. The counts are process-wide, so that a call made on a helper thread is
// counted and faulted like one of the main thread.

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "fault_content.h"

namespace {

// The calls counted, in the order of their index.
enum Call : int {
    kOpen,
    kOpenat,
    kRead,
    kPread,
    kWrite,
    kPwrite,
    kFsync,
    kFdatasync,
    kClose,
    kRename,
    kRenameat,
    kRenameat2,
    kLink,
    kLinkat,
    kUnlink,
    kUnlinkat,
    kFlock,
    kFcntl,
    kFstat,
    kFstatat,
    kStat,
    kLstat,
    kFchmod,
    kLseek,
    kFadvise,
    kSyncFileRange,
    kFdopendir,
    kReaddir,
    kFtruncate,
    kFchown,
    kFsetxattr,
    kFgetxattr,
    kFremovexattr,
    kCallCount
};

constexpr std::array<const char*, kCallCount> kCallNames = {
    "open",          "openat",          "read",         "pread",    "write",     "pwrite",
    "fsync",         "fdatasync",       "close",        "rename",   "renameat",  "renameat2",
    "link",          "linkat",          "unlink",       "unlinkat", "flock",     "fcntl",
    "fstat",         "fstatat",         "stat",         "lstat",    "fchmod",    "lseek",
    "posix_fadvise", "sync_file_range", "fdopendir",    "readdir",  "ftruncate", "fchown",
    "fsetxattr",     "fgetxattr",       "fremovexattr",
};

enum class Action { None, Fail, Zero, Lose, Kill };

struct Plan {
    int call = -1;
    long nth = 0;
    Action action = Action::None;
    int error = 0;
};

std::atomic<bool> armed{false};
std::array<std::atomic<long>, kCallCount> counts{};

Plan ReadPlan() {
    Plan plan;
    const char* faultSetting = std::getenv("RUVO_FAULT");
    if (faultSetting == nullptr) {
        return plan;
    }
    char name[64] = {};
    char action[32] = {};
    if (std::sscanf(faultSetting, "%63s %ld %31s", name, &plan.nth, action) != 3) {
        return plan;
    }
    for (int call = 0; call < kCallCount; ++call) {
        if (std::strcmp(kCallNames[call], name) == 0) {
            plan.call = call;
        }
    }
    if (std::strcmp(action, "kill") == 0) {
        plan.action = Action::Kill;
    } else if (std::strcmp(action, "zero") == 0) {
        plan.action = Action::Zero;
    } else if (std::strcmp(action, "lose") == 0) {
        plan.action = Action::Lose;
    } else {
        plan.action = Action::Fail;
        plan.error = std::atoi(action);
    }
    return plan;
}

const Plan& ThePlan() {
    static const Plan plan = ReadPlan();
    return plan;
}

template <typename Function>
Function Real(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

// Counts a call; what the plan does to it, when it is the planned one.
Action Count(Call call, int& error) {
    if (!armed.load()) {
        return Action::None;
    }
    const long nth = ++counts[call];
    const Plan& plan = ThePlan();
    if (plan.call != call || plan.nth != nth) {
        return Action::None;
    }
    if (plan.action == Action::Kill) {
        ::kill(::getpid(), SIGKILL);
    }
    error = plan.error;
    return plan.action;
}

void WriteCounts() {
    const char* path = std::getenv("RUVO_FAULT_COUNTS");
    if (path == nullptr) {
        return;
    }
    if (FILE* out = std::fopen(path, "w")) {
        for (int call = 0; call < kCallCount; ++call) {
            std::fprintf(out, "%s %ld\n", kCallNames[call], counts[call].load());
        }
        std::fclose(out);
    }
}

// The body of a wrapper: the planned fault, or on to the real call. A lost write returns
// `lost`, the count it claims to have written.
#define RUVO_FAULT_POINT_OR_LOST(call, failed, lost) \
    do {                                             \
        int error_ = 0;                              \
        switch (Count(call, error_)) {               \
            case Action::Fail:                       \
                errno = error_;                      \
                return failed;                       \
            case Action::Zero:                       \
                return 0;                            \
            case Action::Lose:                       \
                return lost;                         \
            default:                                 \
                break;                               \
        }                                            \
    } while (false)
#define RUVO_FAULT_POINT(call, failed) RUVO_FAULT_POINT_OR_LOST(call, failed, failed)

mode_t ModeArgument(int flags, va_list args) {
    return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE
               ? static_cast<mode_t>(va_arg(args, unsigned int))
               : 0;
}

}  // namespace

extern "C" {

int access(const char* path, int mode) {
    static const auto real = Real<int (*)(const char*, int)>("access");
    const std::string_view name = path;
    if (name == ruvo::testing::kBeginMarker) {
        armed = true;
    } else if (name == ruvo::testing::kEndMarker) {
        armed = false;
        WriteCounts();
    }
    return real(path, mode);
}

int open(const char* path, int flags, ...) {
    static const auto real = Real<int (*)(const char*, int, ...)>("open");
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeArgument(flags, args);
    va_end(args);
    RUVO_FAULT_POINT(kOpen, -1);
    return real(path, flags, mode);
}

int openat(int folder, const char* path, int flags, ...) {
    static const auto real = Real<int (*)(int, const char*, int, ...)>("openat");
    static const bool noUnnamedFiles = std::getenv("RUVO_FAULT_NO_TMPFILE") != nullptr;
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeArgument(flags, args);
    va_end(args);
    RUVO_FAULT_POINT(kOpenat, -1);
    if (noUnnamedFiles && (flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return real(folder, path, flags, mode);
}

ssize_t read(int fd, void* buffer, size_t size) {
    static const auto real = Real<ssize_t (*)(int, void*, size_t)>("read");
    RUVO_FAULT_POINT(kRead, -1);
    return real(fd, buffer, size);
}

ssize_t pread(int fd, void* buffer, size_t size, off_t offset) {
    static const auto real = Real<ssize_t (*)(int, void*, size_t, off_t)>("pread");
    RUVO_FAULT_POINT(kPread, -1);
    return real(fd, buffer, size, offset);
}

ssize_t write(int fd, const void* buffer, size_t size) {
    static const auto real = Real<ssize_t (*)(int, const void*, size_t)>("write");
    RUVO_FAULT_POINT_OR_LOST(kWrite, -1, static_cast<ssize_t>(size));
    return real(fd, buffer, size);
}

ssize_t pwrite(int fd, const void* buffer, size_t size, off_t offset) {
    static const auto real = Real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    RUVO_FAULT_POINT_OR_LOST(kPwrite, -1, static_cast<ssize_t>(size));
    return real(fd, buffer, size, offset);
}

int fsync(int fd) {
    static const auto real = Real<int (*)(int)>("fsync");
    RUVO_FAULT_POINT(kFsync, -1);
    return real(fd);
}

int fdatasync(int fd) {
    static const auto real = Real<int (*)(int)>("fdatasync");
    RUVO_FAULT_POINT(kFdatasync, -1);
    return real(fd);
}

int close(int fd) {
    static const auto real = Real<int (*)(int)>("close");
    RUVO_FAULT_POINT(kClose, -1);
    return real(fd);
}

int rename(const char* from, const char* to) {
    static const auto real = Real<int (*)(const char*, const char*)>("rename");
    RUVO_FAULT_POINT(kRename, -1);
    return real(from, to);
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to) {
    static const auto real = Real<int (*)(int, const char*, int, const char*)>("renameat");
    RUVO_FAULT_POINT(kRenameat, -1);
    return real(fromFolder, from, toFolder, to);
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) {
    static const auto real =
        Real<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
    RUVO_FAULT_POINT(kRenameat2, -1);
    return real(fromFolder, from, toFolder, to, flags);
}

int link(const char* from, const char* to) {
    static const auto real = Real<int (*)(const char*, const char*)>("link");
    RUVO_FAULT_POINT(kLink, -1);
    return real(from, to);
}

int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
    static const auto real = Real<int (*)(int, const char*, int, const char*, int)>("linkat");
    RUVO_FAULT_POINT(kLinkat, -1);
    return real(fromFolder, from, toFolder, to, flags);
}

int unlink(const char* path) {
    static const auto real = Real<int (*)(const char*)>("unlink");
    RUVO_FAULT_POINT(kUnlink, -1);
    return real(path);
}

int unlinkat(int folder, const char* path, int flags) {
    static const auto real = Real<int (*)(int, const char*, int)>("unlinkat");
    RUVO_FAULT_POINT(kUnlinkat, -1);
    return real(folder, path, flags);
}

int flock(int fd, int operation) {
    static const auto real = Real<int (*)(int, int)>("flock");
    RUVO_FAULT_POINT(kFlock, -1);
    return real(fd, operation);
}

int fcntl(int fd, int command, ...) {
    static const auto real = Real<int (*)(int, int, ...)>("fcntl");
    va_list args;
    va_start(args, command);
    void* argument = va_arg(args, void*);
    va_end(args);
    RUVO_FAULT_POINT(kFcntl, -1);
    return real(fd, command, argument);
}

int fstat(int fd, struct stat* info) {
    static const auto real = Real<int (*)(int, struct stat*)>("fstat");
    RUVO_FAULT_POINT(kFstat, -1);
    return real(fd, info);
}

int fstatat(int folder, const char* path, struct stat* info, int flags) {
    static const auto real = Real<int (*)(int, const char*, struct stat*, int)>("fstatat");
    RUVO_FAULT_POINT(kFstatat, -1);
    return real(folder, path, info, flags);
}

int stat(const char* path, struct stat* info) {
    static const auto real = Real<int (*)(const char*, struct stat*)>("stat");
    RUVO_FAULT_POINT(kStat, -1);
    return real(path, info);
}

int lstat(const char* path, struct stat* info) {
    static const auto real = Real<int (*)(const char*, struct stat*)>("lstat");
    RUVO_FAULT_POINT(kLstat, -1);
    return real(path, info);
}

int fchmod(int fd, mode_t mode) {
    static const auto real = Real<int (*)(int, mode_t)>("fchmod");
    RUVO_FAULT_POINT(kFchmod, -1);
    return real(fd, mode);
}

off_t lseek(int fd, off_t offset, int whence) {
    static const auto real = Real<off_t (*)(int, off_t, int)>("lseek");
    RUVO_FAULT_POINT(kLseek, -1);
    return real(fd, offset, whence);
}

int posix_fadvise(int fd, off_t offset, off_t length, int advice) {
    static const auto real = Real<int (*)(int, off_t, off_t, int)>("posix_fadvise");
    int error = 0;
    // posix_fadvise gives its error as the result and leaves errno alone.
    if (Count(kFadvise, error) == Action::Fail) {
        return error;
    }
    return real(fd, offset, length, advice);
}

int sync_file_range(int fd, off_t offset, off_t length, unsigned flags) {
    static const auto real = Real<int (*)(int, off_t, off_t, unsigned)>("sync_file_range");
    RUVO_FAULT_POINT(kSyncFileRange, -1);
    return real(fd, offset, length, flags);
}

DIR* fdopendir(int fd) {
    static const auto real = Real<DIR* (*)(int)>("fdopendir");
    RUVO_FAULT_POINT(kFdopendir, nullptr);
    return real(fd);
}

struct dirent* readdir(DIR* folder) {
    static const auto real = Real<struct dirent* (*)(DIR*)>("readdir");
    RUVO_FAULT_POINT(kReaddir, nullptr);
    return real(folder);
}

int ftruncate(int fd, off_t length) {
    static const auto real = Real<int (*)(int, off_t)>("ftruncate");
    RUVO_FAULT_POINT(kFtruncate, -1);
    return real(fd, length);
}

int fchown(int fd, uid_t owner, gid_t group) {
    static const auto real = Real<int (*)(int, uid_t, gid_t)>("fchown");
    RUVO_FAULT_POINT(kFchown, -1);
    return real(fd, owner, group);
}

int fsetxattr(int fd, const char* name, const void* value, size_t size, int flags) {
    static const auto real = Real<int (*)(int, const char*, const void*, size_t, int)>("fsetxattr");
    RUVO_FAULT_POINT(kFsetxattr, -1);
    return real(fd, name, value, size, flags);
}

ssize_t fgetxattr(int fd, const char* name, void* value, size_t size) {
    static const auto real = Real<ssize_t (*)(int, const char*, void*, size_t)>("fgetxattr");
    RUVO_FAULT_POINT(kFgetxattr, -1);
    return real(fd, name, value, size);
}

int fremovexattr(int fd, const char* name) {
    static const auto real = Real<int (*)(int, const char*)>("fremovexattr");
    RUVO_FAULT_POINT(kFremovexattr, -1);
    return real(fd, name);
}

}  // extern "C"
