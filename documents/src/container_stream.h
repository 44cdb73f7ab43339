#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "flow_workspace.h"
#include "ruvo/documents/cancel_token.h"
#include "ruvo/documents/document_outcome.h"
#include "ruvo/documents/strong_keys.h"
#include "ruvo/platform/file_error.h"
#include "ruvo/platform/file_stream.h"

// Documents and their copies move through memory one piece at a time, so that a document
// of any size the format allows needs only a few pieces' worth of memory. The bytes written
// are exactly those of EncryptData and DecryptData on the whole document.
namespace ruvo::documents {

// A stream stops with the flow's own failure (see document_outcome.h): ReadFailed and
// WriteFailed with the file error, CheckFailed where a copy read back does not hold its
// document, Cancelled once the caller's token is set. Fault::None when the copy is in place;
// CopyMoved when it was named, but its path no longer leads to it.
[[nodiscard]] inline bool Stopped(const FlowFailure& result) {
    return result.fault != Fault::None && result.fault != Fault::CopyMoved;
}

// The failure of a read of the document. One too large to be opened is too large, not
// unreadable; memory short while it was opened or read is the work's own failure.
[[nodiscard]] FlowFailure ReadFailure(platform::FileError error);

// Called after every piece with the bytes of the source handled so far.
using StreamProgress = std::function<void(std::uint64_t done)>;

// Pieces are whole 8-byte blocks; a requested size is rounded down to them, and to one block
// at least. A document smaller than a piece gets pieces of its own size, taken from the
// workspace's buffers.
[[nodiscard]] std::size_t PieceSize(std::size_t requested);

// Where a copy goes and how it is written.
struct CopyTarget {
    const platform::Folder& folder;  // the document's, held while the flow runs
    std::string name;                // in that folder
    platform::WriteOptions options;
    // Whether the copy is read back and checked as it is written (see copy_check.h), as it
    // must be before its document may go. A checked copy that does not pass is never named:
    // the stream stops with CheckFailed. One whose name, once given, does not lead to the file
    // checked ends the stream with CopyMoved.
    bool readBack = false;
};

// What a codec's stream works on and with.
struct Stream {
    platform::DocumentReader& source;  // the document, or the encrypted document
    std::string_view password;         // the GB18030 bytes the user typed
    StrongKeys* keys;                  // the run's, for the strong format
    std::size_t pieceSize;             // asked for; each codec rounds it to pieces of its own
    FlowWorkspace& workspace;
    StreamProgress progress;
    const CancelToken* cancel;  // looked at after every piece and before the copy is named
};

// Enciphers the document into a container and puts it in place at the copy's path atomically.
// A stream cancelled on the way never names its copy.
[[nodiscard]] FlowFailure EncipherToCopy(const Stream& stream, const CopyTarget& copy);

// Deciphers an encrypted document into a copy. The document's size and the length in its
// first block are checked before the copy is created.
[[nodiscard]] FlowFailure DecipherToCopy(const Stream& stream, const CopyTarget& copy);

// Deciphers an encrypted document through and writes nothing.
[[nodiscard]] FlowFailure VerifyContainer(const Stream& stream);

}  // namespace ruvo::documents
