// The parts of an open folder that are the same on every system; opening, listing and closing
// are in folder_<family>.cpp.
#include "ruvo/platform/folder.h"

#include <utility>

#include "ruvo/platform/path_style.h"

namespace ruvo::platform {

// A Folder that holds no native folder yet keeps its path, so messages can still name it.
Folder Folder::Failed(std::string path, FileError error, std::error_code systemError) {
    Folder folder(kNoFolder, std::move(path));
    folder.error_ = error;
    folder.systemError_ = systemError;
    return folder;
}

// An empty path or "." yields the bare name, e.g. "notes.txt" rather than "./notes.txt".
std::string Folder::JoinedPath(const std::string& name) const {
    if (path_.empty() || path_ == ".") {
        return name;
    }
    return JoinPath(path_, name, NativePathStyle());
}

// Without a noted identity the folder is returned as is. With one, the folder becomes Replaced
// when the opened folder's identity differs from the noted one, or when the open reported
// NotRegular.
Folder Folder::Expect(const std::optional<FileIdentity>& noted) && {
    const bool elsewhere = error_ == FileError::NotRegular ||
                           (error_ == FileError::None && noted && identity_ != *noted);
    if (!noted || !elsewhere) {
        return std::move(*this);
    }
    return Failed(path_, FileError::Replaced, {});
}

// The source is left holding kNoFolder, so only this Folder keeps the native folder.
Folder::Folder(Folder&& other) noexcept
    : native_(std::exchange(other.native_, kNoFolder)),
      path_(std::move(other.path_)),
      error_(other.error_),
      systemError_(other.systemError_),
      identity_(other.identity_) {}

Folder& Folder::operator=(Folder&& other) noexcept {
    if (this != &other) {
        // Close runs on this Folder's own native folder before the other's is taken over.
        Close();
        native_ = std::exchange(other.native_, kNoFolder);
        path_ = std::move(other.path_);
        error_ = other.error_;
        systemError_ = other.systemError_;
        identity_ = other.identity_;
    }
    return *this;
}

Folder::~Folder() {
    Close();
}

}  // namespace ruvo::platform
