#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ruvo/bytes.h"
#include "ruvo/platform/file_error.h"
#include "ruvo/platform/file_identity.h"
#include "ruvo/platform/folder.h"

namespace ruvo::platform {

struct ReadResult {
    Bytes data;
    FileError error = FileError::None;
    [[nodiscard]] bool ok() const { return error == FileError::None; }
};

// Reads a whole file. An empty document gives empty data and no error; a document that cannot
// be read (missing, a folder, no rights, an I/O error) gives an error, and one longer than
// maxSize gives TooLarge before it fills memory.
[[nodiscard]] ReadResult ReadWholeFile(const std::string& path, std::uint64_t maxSize = UINT64_MAX);

// Permission bits and owners in the POSIX sense, in types of their own so that this header
// carries no system's types; on POSIX systems they are mode_t, uid_t and gid_t.
using FileMode = std::uint32_t;
using UserId = std::uint32_t;
using GroupId = std::uint32_t;

struct WriteOptions {
    // The file's permission bits, before the umask when applyUmask is set (as creat() would
    // apply it). Set-id and sticky bits are never given.
    FileMode mode = 0666;
    bool applyUmask = true;
    // Whether an existing file at the target is replaced. Without it the write fails with
    // Exists and leaves whatever has the name alone, even when it appears while the file is
    // written.
    bool replaceExisting = true;
    // The owner and group the file is given, as a copy of another user's document made by
    // root belongs to that user; kKeepOwner leaves them the writer's. A writer that may not
    // give the file to the group takes the group's bits away instead.
    static constexpr UserId kKeepOwner = static_cast<UserId>(-1);
    static constexpr GroupId kKeepGroup = static_cast<GroupId>(-1);
    UserId owner = kKeepOwner;
    GroupId group = kKeepGroup;
};

// While it is written, a file has no name (on Linux) or a temporary one in the target's
// folder, `.<name>.ruvo-tmp-<6 random characters>` (the target's name cut between UTF-8
// characters to fit the file system's limit), and is readable by its owner only. A new file
// that must not replace anything, where it cannot be linked to its name from no name, first
// holds that name with an empty file of its own. Temporary files and name holders are noted
// in the user's leftover record ($XDG_STATE_HOME/ruvo) before anything is written into them,
// and every write, and every look at a copy's name, first removes what this user's killed
// writers left: only files that are still the ones noted, plain and the user's, a temporary
// file emptied before its name goes, a name holder only while it is empty. Where the file
// system keeps them, a temporary file also carries a mark no document can carry, and a write
// that may replace a file removes the marked files of that form that no live writer holds.
inline constexpr std::string_view kTemporaryNameInfix = ".ruvo-tmp-";

// Whether a file name (without its folder) has the form of those temporary files.
[[nodiscard]] bool IsTemporaryName(std::string_view name);

// Puts data at path atomically: a temporary file in the same folder, written, given its
// mode (and no ACL entries beyond it), flushed and synced, then named (or renamed over the
// target) and the folder synced.
// On any failure, a failed folder sync included, the temporary file is removed and an
// existing file at path stays as it was.
[[nodiscard]] FileError WriteWholeFile(const std::string& path, ByteView data,
                                       const WriteOptions& options = {});

// Deletes a document. Fails for a folder and for a read-only document, as on Windows.
[[nodiscard]] FileError DeleteDocument(const std::string& path);

// Deletes the document under name in the open folder, only while the name leads to the file
// read (not through a link): Replaced when it leads to another file now. A document that has
// other names too (hard links) is not deleted (OtherNames): its content would live on under
// them.
[[nodiscard]] FileError DeleteDocument(const Folder& folder, const std::string& name,
                                       const FileIdentity& read);

}  // namespace ruvo::platform
