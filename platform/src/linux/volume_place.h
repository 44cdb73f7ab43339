#pragma once

#include <string>

namespace ruvo::platform::detail {

// Where a folder is, told so that it is found again after its volume was unmounted and mounted
// again, perhaps elsewhere: a USB stick's FUSE driver and a network share number devices and
// files afresh at each mount, so neither tells the folder then. The volume is known by what it
// carries itself (the file system's UUID or serial, as blkid reads it) or, for a share, by
// what it is mounted from (sshfs's host:path); the folder by its path from the volume's root.
struct VolumePlace {
    std::string volume;  // empty where the volume has nothing to be known by
    std::string within;  // from the volume's root, starting with '/'
};

// The place of the open folder, whose path from the root is path. Nothing (an empty volume)
// where its volume cannot be told apart from others: a tmpfs, a volume without a UUID.
[[nodiscard]] VolumePlace PlaceOf(int folder, const std::string& path);

// The path from the root the place has where its volume is mounted now; empty when it is not.
[[nodiscard]] std::string PathOf(const VolumePlace& place);

// Whether the open folder is on the place's volume.
[[nodiscard]] bool OnVolume(int folder, const VolumePlace& place);

}  // namespace ruvo::platform::detail
