#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "posix_file.h"
#include "linux/volume_place.h"

namespace ruvo::platform::detail {

// What a writer made under a name in a document's folder and a kill would leave there: the
// temporary file a copy is written into where it cannot be unnamed, and the empty file that
// holds a new copy's name until the copy is put over it. Each writer notes them in a record
// file of its own, in the user's state folder ($XDG_STATE_HOME/ruvo, by default
// ~/.local/state/ruvo, 0700), before anything is written into them, and holds that record
// locked while it lives. A record nobody holds was left by a writer that is gone; the next
// writer of the same user removes what it names, and only a file that is still the one noted,
// plain and the user's; a name-holding file only while it is still empty. A temporary file is
// emptied before its name is removed, so that a removal that fails (a full NTFS volume) leaves
// no content behind.
//
// Where the folder's volume is known by what survives a remount (see volume_place.h), a file
// is the one noted when it has its random name in that folder of that volume and its size
// and time are as noted: a name holder's size 0 and the times it was made with; a temporary
// file's size between the one noted before its latest write and the most that write was to
// make it, and its time no earlier than noted. FUSE volumes and shares number devices and
// files afresh at each mount, so these are what find the leftovers of a writer killed before
// the volume was taken away. Elsewhere (a tmpfs, which nothing survives) a file is the one
// noted when it has its name, device and inode.
//
// Records in a folder or file that another user owns or could write are never read.
class LeftoverRecord {
public:
    enum class Kind : char {
        Temporary = 't',
        NameHolder = 'n',
    };

    LeftoverRecord() = default;
    ~LeftoverRecord() = default;
    LeftoverRecord(const LeftoverRecord&) = delete;
    LeftoverRecord& operator=(const LeftoverRecord&) = delete;

    // Creates the record file, empty and locked; false where there is no state folder of
    // the user's own to keep it in. Made before the first file it is to name, so that noting
    // that file is one write.
    [[nodiscard]] bool Open();
    // Notes a file made under name in the folder at folderPath, at place, as it is now and
    // holding at most upTo bytes until noted again, and syncs the note: one write and one
    // sync. False when it could not be noted: the file then stays unrecorded. A file noted
    // again is known by its latest note.
    [[nodiscard]] bool Note(Kind kind, const struct stat& folder, const std::string& folderPath,
                            const VolumePlace& place, const std::string& name,
                            const struct stat& file, std::uint64_t upTo);
    // Removes the record: nothing it names is left.
    void Remove();
    // Ends the writer's hold on a record that still names something left behind, so that
    // the next writer removes it.
    void Leave();

private:
    FileDescriptor folder_;  // the state folder
    FileDescriptor file_;
    std::string name_;  // within the state folder
};

// Removes what this user's writers that are gone left behind, as their records name it.
// Nothing fails: what cannot be removed now stays recorded for a later writer.
void RemoveLeftoversOfEndedWriters();

// Removes name when it still leads to the file open as ours, emptying the file first unless
// another name leads to it too. True when name no longer leads to it.
bool EmptyAndRemove(int folder, const std::string& name, int ours);

}  // namespace ruvo::platform::detail
