#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ruvo/documents/message.h"

namespace ruvo::documents {

// Documents are read, transformed and written in pieces of this many bytes, so that memory stays
// bounded whatever their size.
inline constexpr std::size_t kDefaultChunkSize = std::size_t{4} << 20;

// What a drop asks for. The flows read the file system through the platform layer; the
// caller (the window or the command-line tool) supplies what its controls hold.
struct DropRequest {
    std::string dropText;         // the text of the drop: one path, or paths each ending CR LF
    std::string password;         // the password box's text as GB18030 bytes
    bool deleteOriginal = false;  // the delete check box of this direction
    // Whether a plain file of the user's at the copy's name may be replaced. Without it such
    // a file is left alone and nothing is written. A read-only file, another user's file and
    // a folder are never replaced.
    bool replaceExisting = false;
    // Called now and then with bytes done and bytes in all while a document is transformed.
    std::function<void(std::int64_t done, std::int64_t total)> progress;
    // Bytes of the document held in memory at a time, rounded down to whole 8-byte blocks.
    std::size_t chunkSize = kDefaultChunkSize;
};

// Why a copy was not made, so that the user can act on it.
enum class FailureReason {
    None,
    CannotRead,     // missing, a folder, no rights, an I/O error
    WrongPassword,  // decryption rejected the content
    TooLarge,       // longer than the format can describe or memory can hold
    CannotWrite,    // the copy could not be written (folder, rights, space, name)
    CheckFailed,    // the copy read back did not match
    CopyExists,     // something already has the copy's name and was left alone
    Incomplete,     // the encrypted document's size cannot be a whole container
};

// What the window shows after a drop, and what happened on disk.
struct DropOutcome {
    std::string nameBox;                // base name of the dropped document
    std::string extensionBox;           // its extension
    std::optional<Message> refusal;     // the name was refused; nothing else happened
    std::vector<std::string> statuses;  // status texts (UTF-8) in the order they are shown
    std::string copyPath;               // the copy written, empty when none
    FailureReason failure = FailureReason::None;
    std::string failureDetail;  // a short reason (UTF-8) to show beside the failure
    bool originalDeleted = false;
};

[[nodiscard]] DropOutcome EncryptDroppedDocument(const DropRequest& request);
[[nodiscard]] DropOutcome DecryptDroppedDocument(const DropRequest& request);

// The copy a drop would replace: its path when a plain file the user may replace already has
// the copy's name; nothing for a free name, a refused drop, or a name held by something that
// is never replaced (the flow itself reports those).
[[nodiscard]] std::optional<std::string> EncryptedCopyToReplace(std::string_view dropText);
[[nodiscard]] std::optional<std::string> DecryptedCopyToReplace(std::string_view dropText);

}  // namespace ruvo::documents
