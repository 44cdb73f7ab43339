#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "ruvo/platform/file_error.h"
#include "ruvo/platform/file_identity.h"

namespace ruvo::platform {

// One entry of a folder, as the folder lists it; a link is never followed to tell its kind.
struct FolderEntry {
    enum class Kind {
        Document,  // a plain file
        Folder,
        Other,  // a link, device, FIFO or socket
    };
    std::string name;
    Kind kind = Kind::Other;
    FileIdentity identity;
    std::error_code error = {};  // set when what the entry is could not be told
};

struct FolderListing {
    std::vector<FolderEntry> entries;
    std::error_code error = {};  // set when the listing stopped before its end
};

// An open folder. What is read, written and removed through it is found in this folder,
// wherever its path leads meanwhile: a folder renamed, or one put in its place, changes
// nothing for a file found through it.
class Folder {
public:
    // The folder at path, through the links in it, as the user who named it meant them.
    [[nodiscard]] static Folder Open(const std::string& path);

    Folder(Folder&& other) noexcept;
    Folder& operator=(Folder&& other) noexcept;
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    ~Folder();

    // The subfolder of that name, never through a link (a link or a file there fails as
    // NotRegular); its path is this one's with the name joined on.
    [[nodiscard]] Folder Child(const std::string& name) const;
    // This folder when it is the one noted earlier, or nothing was; otherwise, and when a
    // link or a file was found where the folder was, a failure as Replaced.
    [[nodiscard]] Folder Expect(const std::optional<FileIdentity>& noted) &&;
    // Every entry but the folder itself and its parent, in the system's order.
    [[nodiscard]] FolderListing List() const;

    // None when the folder is open.
    [[nodiscard]] FileError error() const { return error_; }
    // The system's own words for the error, for messages.
    [[nodiscard]] const std::error_code& systemError() const { return systemError_; }
    [[nodiscard]] const FileIdentity& identity() const { return identity_; }
    // The path it was opened by: for messages and for the record of leftovers, never to find
    // it again.
    [[nodiscard]] const std::string& path() const { return path_; }
    // The system's own: a descriptor on POSIX, a HANDLE on Windows; for the platform layer.
    [[nodiscard]] std::intptr_t native() const { return native_; }

    // What native() gives for a folder that is not open.
    static constexpr std::intptr_t kNoFolder = -1;

private:
    // Takes an open folder's descriptor or handle, or kNoFolder.
    Folder(std::intptr_t native, std::string path);
    static Folder Failed(std::string path, FileError error, std::error_code systemError);
    [[nodiscard]] std::string JoinedPath(const std::string& name) const;
    void Close() noexcept;

    std::intptr_t native_;
    std::string path_;
    FileError error_ = FileError::None;
    std::error_code systemError_;
    FileIdentity identity_;
};

}  // namespace ruvo::platform
