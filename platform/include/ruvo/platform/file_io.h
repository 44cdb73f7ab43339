#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "ruvo/bytes.h"
#include "ruvo/platform/file_error.h"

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

struct WriteOptions {
    mode_t mode = 0666;  // before the umask, as creat() would apply it
    bool applyUmask = true;
};

// Temporary files of WriteWholeFile are named `.<name>.ruvo-tmp-<6 random characters>` in
// the target's folder, so that leftovers of a killed process can be recognised. Each write
// removes the leftovers it finds in its folder: our own plain files of such a name that no
// live writer holds locked.
inline constexpr std::string_view kTemporaryNameInfix = ".ruvo-tmp-";

// Whether a file name (without its folder) has the form of those temporary files.
[[nodiscard]] bool IsTemporaryName(std::string_view name);

// Replaces the file at path with data, atomically: a temporary file in the same folder,
// written, flushed and synced, then renamed over the target and the folder synced. On any
// failure, a failed folder sync included, the temporary file is removed and an existing file
// at path stays as it was.
[[nodiscard]] FileError WriteWholeFile(const std::string& path, ByteView data,
                                       const WriteOptions& options = {});

// Deletes a document. Fails for a folder and for a read-only document, as on Windows.
[[nodiscard]] FileError DeleteDocument(const std::string& path);

}  // namespace ruvo::platform
