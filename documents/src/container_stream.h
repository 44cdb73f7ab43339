#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "flow_workspace.h"
#include "ruvo/platform/file_error.h"
#include "ruvo/platform/file_stream.h"

// Documents and their copies move through memory one piece at a time, so that a document
// of any size the format allows needs only a few pieces' worth of memory. The bytes written
// are exactly those of EncryptData and DecryptData on the whole document.
namespace ruvo::documents {

// Where a stream stopped.
enum class StreamStop {
    Done,
    ReadFailed,     // the document could not be read; see the file error
    WriteFailed,    // the copy could not be written; see the file error
    Changed,        // the document changed size while it was read
    NotAContainer,  // the length in the first block does not fit the size: a wrong password
    Incomplete,     // the size is not that of any container: not a whole number of blocks
    TooLarge,       // longer than the format can describe
    Mismatch,       // a copy read back does not hold its document
};

struct StreamResult {
    StreamStop stop = StreamStop::Done;
    platform::FileError error = platform::FileError::None;
    [[nodiscard]] bool ok() const { return stop == StreamStop::Done; }
};

// Called after every piece with the bytes of the source handled so far.
using StreamProgress = std::function<void(std::uint64_t done)>;

// Pieces are whole 8-byte blocks; a requested size is rounded down to them, and to one block
// at least. A document smaller than a piece gets pieces of its own size, taken from the
// workspace's buffers.
[[nodiscard]] std::size_t PieceSize(std::size_t requested);

// Where a copy goes and how it is written.
struct CopyTarget {
    std::string path;
    platform::WriteOptions options;
    // Whether the copy is read back and checked as it is written (see copy_check.h), as it
    // must be before its document may go. A checked copy that does not pass is never named:
    // the stream stops with Mismatch, as it does when the name, once given, does not lead to
    // the file checked.
    bool readBack = false;
};

// Enciphers the document into a container and puts it in place at the copy's path atomically.
[[nodiscard]] StreamResult EncipherToCopy(platform::DocumentReader& document,
                                          const CopyTarget& copy, std::string_view password,
                                          std::size_t pieceSize, FlowWorkspace& workspace,
                                          const StreamProgress& progress);

// Deciphers an encrypted document into a copy. The document's size and the length in its
// first block are checked before the copy is created.
[[nodiscard]] StreamResult DecipherToCopy(platform::DocumentReader& encrypted,
                                          const CopyTarget& copy, std::string_view password,
                                          std::size_t pieceSize, FlowWorkspace& workspace,
                                          const StreamProgress& progress);

}  // namespace ruvo::documents
