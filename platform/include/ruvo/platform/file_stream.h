#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "ruvo/bytes.h"
#include "ruvo/platform/document_place.h"
#include "ruvo/platform/file_error.h"
#include "ruvo/platform/file_identity.h"
#include "ruvo/platform/file_io.h"

namespace ruvo::platform {

namespace detail {
class AtomicFile;

// Which file, and the state of its content and attributes, as the system reports them.
struct FileStamp {
    FileIdentity identity;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;  // the content, in nanoseconds since the epoch
    std::int64_t changedNs = 0;   // the content or the attributes
    bool operator==(const FileStamp&) const = default;
};
}  // namespace detail

// A document read piece by piece, so that memory stays bounded whatever its size. Opening
// refuses what ReadWholeFile refuses: a missing document, a folder, a device, missing rights,
// and a document longer than maxSize.
class DocumentReader {
public:
    [[nodiscard]] static DocumentReader Open(const std::string& path,
                                             std::uint64_t maxSize = UINT64_MAX);
    // The document of a place, in its folder opened by OpenPlaceFolder: through a link at its
    // name only when the user named it, and only when it is the document noted at the place,
    // if one was (otherwise it fails as Replaced).
    [[nodiscard]] static DocumentReader Open(const Folder& folder, const DocumentPlace& place,
                                             std::uint64_t maxSize = UINT64_MAX);

    DocumentReader(DocumentReader&& other) noexcept;
    DocumentReader& operator=(DocumentReader&& other) noexcept;
    DocumentReader(const DocumentReader&) = delete;
    DocumentReader& operator=(const DocumentReader&) = delete;
    ~DocumentReader();

    // None when the document is open.
    [[nodiscard]] FileError error() const { return error_; }
    // Its size when it was opened; another program may still change it afterwards.
    [[nodiscard]] std::uint64_t size() const { return size_; }
    // How a copy of the document is written so that it is never more open than the
    // document: its permission bits under the umask, as cp gives them, and its owner and
    // group; an existing file at the copy's name is replaced only when asked.
    [[nodiscard]] WriteOptions CopyOptions(bool replaceExisting) const;

    struct Piece {
        std::size_t count = 0;  // bytes placed at the start of the buffer
        FileError error = FileError::None;
    };
    // Fills the buffer, or as much of it as the document still holds: a short count means
    // the end was reached.
    [[nodiscard]] Piece Read(std::span<std::uint8_t> buffer);
    // Fills the buffer from the document's start, as far as it goes, before the first Read:
    // the next Read still starts at the beginning. It tells which format a document is in.
    [[nodiscard]] Piece Peek(std::span<std::uint8_t> buffer);

    // Whether neither its content nor its attributes have changed since it was opened,
    // wherever it is now: what was read of it is what it holds.
    [[nodiscard]] bool Unchanged() const;
    // Whether a name in the folder it was opened in still leads to the file open here (through
    // a link only when it was opened through one), and whether it is also Unchanged.
    [[nodiscard]] bool OpenIn(const Folder& folder, const std::string& name) const;
    [[nodiscard]] bool UnchangedIn(const Folder& folder, const std::string& name) const;
    // Which file is open.
    [[nodiscard]] const FileIdentity& identity() const { return opened_.identity; }

    // What the reader holds of its document, as the system knows it, when none is open.
    static constexpr std::intptr_t kNoFile = -1;

private:
    DocumentReader(std::intptr_t native, std::uint64_t size, FileError error);
    // The reader of a document just opened, its descriptor or HANDLE given (invalid when the
    // open failed, the system's last error saying why): plain documents of at most maxSize
    // bytes only.
    [[nodiscard]] static DocumentReader FromOpened(std::intptr_t native, std::uint64_t maxSize);
    // This reader when it has the document noted at the place, if one was; otherwise a
    // failure as Replaced.
    [[nodiscard]] DocumentReader Expect(const DocumentPlace& place) &&;

    // The open document, as the system knows it: a descriptor on POSIX, a HANDLE on Windows.
    std::intptr_t native_ = kNoFile;
    std::uint64_t size_ = 0;
    FileError error_ = FileError::None;
    WriteOptions copyOptions_;  // all but whether to replace
    detail::FileStamp opened_;
    bool throughLink_ = true;  // whether a link at its name led to it
};

// A file written piece by piece and put in place atomically, as WriteWholeFile does it: the
// pieces go to a temporary file beside the target; Commit syncs it, renames it over the
// target and syncs the folder. Until Commit succeeds an existing file at the target stays
// as it was, and a writer dropped without a successful Commit removes its temporary file.
class AtomicFileWriter {
public:
    [[nodiscard]] static AtomicFileWriter Create(const std::string& path,
                                                 const WriteOptions& options = {});
    // The file under name in an open folder, which must outlive the writer.
    [[nodiscard]] static AtomicFileWriter Create(const Folder& folder, const std::string& name,
                                                 const WriteOptions& options = {});

    AtomicFileWriter(AtomicFileWriter&& other) noexcept;
    AtomicFileWriter& operator=(AtomicFileWriter&& other) noexcept;
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
    ~AtomicFileWriter();

    // None while the writer can take pieces; after a failure, the first error.
    [[nodiscard]] FileError error() const { return error_; }
    [[nodiscard]] FileError Append(ByteView data);
    // Fills the buffer with the file's bytes from offset, as the system now gives them back,
    // until Commit: a short count means the file ends sooner. May run on another thread while
    // Append runs, even one that fails.
    [[nodiscard]] DocumentReader::Piece ReadBack(std::uint64_t offset,
                                                 std::span<std::uint8_t> buffer) const;
    [[nodiscard]] FileError Commit();
    // After a successful Commit: whether name in the folder leads to the file that was
    // written, holding as many bytes as were appended.
    [[nodiscard]] bool NamedIn(const Folder& folder, const std::string& name) const;

private:
    AtomicFileWriter();
    // A writer of the system's own file for the target (a path, or a folder and a name).
    template <typename... Target>
    [[nodiscard]] static AtomicFileWriter Created(const Target&... target);
    FileError Fail(FileError error);

    std::unique_ptr<detail::AtomicFile> file_;  // none once committed or failed
    FileError error_ = FileError::None;
    std::uint64_t written_ = 0;
    std::optional<detail::FileStamp> committed_;  // the file as it was named
};

}  // namespace ruvo::platform
