#include <blkid/blkid.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string_view>
#include <vector>

#include "posix/posix_file.h"
#include "volume_place.h"

namespace ruvo::platform::detail {
namespace {

constexpr const char* kMountTable = "/proc/self/mountinfo";
// The links udev keeps for every volume with a UUID, readable by every user.
constexpr const char* kUuidLinks = "/dev/disk/by-uuid/";
constexpr const char* kDevices = "/dev/";
constexpr std::string_view kByUuid = "uuid:";
constexpr std::string_view kBySource = "source:";
constexpr std::string_view kFuseTypes = "fuse.";
constexpr std::string_view kSmbShare = "//";
constexpr int kOctalEscapeLength = 4;  // a backslash and three octal digits
constexpr int kOctalBase = 8;

// A line of the mount table.
struct Mount {
    int id = 0;  // never given to another mount while the system runs
    dev_t device = 0;
    std::string root;  // the folder of its volume it shows, from the volume's root
    std::string point;
    std::string type;
    std::string source;
};

// The mount table writes a space, tab, newline or backslash in a field as \ and three octal
// digits.
std::string Unescaped(std::string_view field) {
    std::string text;
    for (std::size_t at = 0; at < field.size(); ++at) {
        if (field[at] == '\\' && at + kOctalEscapeLength <= field.size()) {
            int code = 0;
            for (std::size_t digit = at + 1; digit < at + kOctalEscapeLength; ++digit) {
                code = code * kOctalBase + (field[digit] - '0');
            }
            text += static_cast<char>(code);
            at += kOctalEscapeLength - 1;
        } else {
            text += field[at];
        }
    }
    return text;
}

std::vector<Mount> Mounts() {
    std::vector<Mount> mounts;
    std::ifstream table(kMountTable);
    std::string line;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string id, parent, numbers, root, point, word, type, source;
        fields >> id >> parent >> numbers >> root >> point;
        // The mount's options and optional fields, up to the separator.
        while (fields >> word && word != "-") {
        }
        fields >> type >> source;
        unsigned int major = 0;
        unsigned int minor = 0;
        if (std::sscanf(numbers.c_str(), "%u:%u", &major, &minor) == 2 && !type.empty()) {
            mounts.push_back({std::atoi(id.c_str()), ::makedev(major, minor), Unescaped(root),
                              Unescaped(point), Unescaped(type), Unescaped(source)});
        }
    }
    return mounts;
}

bool IsBlockDevice(const std::string& path, dev_t device) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISBLK(info.st_mode) && info.st_rdev == device;
}

std::string UuidFromLinks(dev_t device) {
    std::string uuid;
    const FileDescriptor links(::open(kUuidLinks, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (links.valid()) {
        ForEachEntry(links.get(), [&](const char* name) {
            if (uuid.empty() && IsBlockDevice(std::string(kUuidLinks) + name, device)) {
                uuid = name;
            }
        });
    }
    return uuid;
}

// What blkid reads of the volume's own superblock (an exFAT volume's serial number), where the
// user may read the device.
std::string ProbedUuid(const std::string& source, dev_t device) {
    if (!source.starts_with(kDevices) || !IsBlockDevice(source, device)) {
        return {};
    }
    blkid_probe probe = ::blkid_new_probe_from_filename(source.c_str());
    if (probe == nullptr) {
        return {};
    }
    std::string uuid;
    const char* value = nullptr;
    if (::blkid_probe_enable_superblocks(probe, 1) == 0 &&
        ::blkid_probe_set_superblocks_flags(probe, BLKID_SUBLKS_UUID) == 0 &&
        ::blkid_do_safeprobe(probe) == 0 &&
        ::blkid_probe_lookup_value(probe, "UUID", &value, nullptr) == 0 && value != nullptr) {
        uuid = value;
    }
    ::blkid_free_probe(probe);
    return uuid;
}

// The UUID of a mount's block device, read once per mount: a batch of copies onto a stick
// probes it once, and a stick plugged in again is another mount.
std::string UuidOf(const Mount& mount) {
    static std::mutex guard;
    static std::map<int, std::string> known;
    const std::lock_guard lock(guard);
    if (const auto found = known.find(mount.id); found != known.end()) {
        return found->second;
    }
    std::string uuid = UuidFromLinks(mount.device);
    if (uuid.empty()) {
        uuid = ProbedUuid(mount.source, mount.device);
    }
    known.emplace(mount.id, uuid);
    return uuid;
}

// What the mounted volume is known by, or nothing. A volume on a block device carries its
// UUID; a share is known by where it is mounted from (host:path, //server/share).
std::string VolumeOf(const Mount& mount, std::string_view wanted = {}) {
    const bool share = mount.type.starts_with(kFuseTypes) ||
                       mount.source.find(':') != std::string::npos ||
                       mount.source.starts_with(kSmbShare);
    if (::major(mount.device) != 0 && !wanted.starts_with(kBySource)) {
        if (const std::string uuid = UuidOf(mount); !uuid.empty()) {
            return std::string(kByUuid) + uuid;
        }
    }
    return share ? std::string(kBySource) + mount.type + " " + mount.source : std::string();
}

// Whether path is folder or lies within it.
bool IsWithin(const std::string& path, const std::string& folder) {
    return folder == "/" || (path.starts_with(folder) &&
                             (path.size() == folder.size() || path[folder.size()] == '/'));
}

// Joins a folder and the rest of a path, which is empty or starts with '/'.
std::string Joined(const std::string& folder, std::string_view rest) {
    if (rest.empty()) {
        return folder;
    }
    return (folder == "/" ? std::string() : folder) + std::string(rest);
}

// The path the system knows the open folder by, or path when it tells none.
std::string CanonicalPath(int folder, const std::string& path) {
    char found[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(folder);
    const ssize_t length = ::readlink(link.c_str(), found, sizeof found - 1);
    return length > 0 && found[0] == '/' ? std::string(found, static_cast<std::size_t>(length))
                                         : path;
}

}  // namespace

VolumePlace PlaceOf(int folder, const std::string& path) {
    struct stat info {};
    if (::fstat(folder, &info) != 0) {
        return {};
    }
    const std::string canonical = CanonicalPath(folder, path);
    const Mount* found = nullptr;
    const std::vector<Mount> mounts = Mounts();
    for (const Mount& mount : mounts) {
        if (mount.device == info.st_dev && IsWithin(canonical, mount.point) &&
            (found == nullptr || mount.point.size() > found->point.size())) {
            found = &mount;
        }
    }
    if (found == nullptr) {
        return {};
    }
    std::string volume = VolumeOf(*found);
    if (volume.empty()) {
        return {};
    }
    const std::string_view rest =
        std::string_view(canonical).substr(found->point == "/" ? 0 : found->point.size());
    return {std::move(volume), Joined(found->root, rest)};
}

std::string PathOf(const VolumePlace& place) {
    if (place.volume.empty()) {
        return {};
    }
    for (const Mount& mount : Mounts()) {
        if (IsWithin(place.within, mount.root) && VolumeOf(mount, place.volume) == place.volume) {
            return Joined(
                mount.point,
                std::string_view(place.within).substr(mount.root == "/" ? 0 : mount.root.size()));
        }
    }
    return {};
}

bool OnVolume(int folder, const VolumePlace& place) {
    struct stat info {};
    if (place.volume.empty() || ::fstat(folder, &info) != 0) {
        return false;
    }
    for (const Mount& mount : Mounts()) {
        if (mount.device == info.st_dev && VolumeOf(mount, place.volume) == place.volume) {
            return true;
        }
    }
    return false;
}

}  // namespace ruvo::platform::detail
