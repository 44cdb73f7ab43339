#pragma once

#include <cstdint>
#include <string>

#include "ruvo/platform/existing_copy.h"
#include "ruvo/platform/file_error.h"

// What a document flow did, as values: the front ends choose the words.
namespace ruvo::documents {

// A verification reads an encrypted document through and writes nothing: it tells whether the
// password opens it and whether it holds together.
enum class Operation { Encryption, Decryption, Verification };

// The two formats a copy can be in. The exchange format is what other programs read and what
// Ruvo writes unless asked otherwise; the strong format (docs/format.md) only Ruvo reads, and it
// resists a determined attacker and shows any change. A decryption tells them apart by the
// strong format's magic.
enum class Format { Exchange, Strong };

// How a flow ended.
enum class FlowEnd {
    Refused,      // the name rules turned the document away; no file was touched
    Failed,       // no copy was made; see the failure
    CopyWritten,  // the copy is in place; see the deletion
    Verified,     // a verification read the document through and every check held
};

// Why the name rules turned a document away.
enum class NameRefusal {
    None,
    AlreadyEncrypted,  // its name carries the encryption marker
    NotEncrypted,      // its name carries no encryption marker
};

// Why a copy was not made, or why its document was not deleted after all.
enum class Fault {
    None,
    ReadFailed,        // the document could not be read; see the file error
    TooLarge,          // longer than the format can describe
    OutOfMemory,       // memory for the work could not be had; see the file error, if any
    ChangedWhileRead,  // its size changed while it was read
    WrongPassword,     // the length in the first block does not fit the size
    Incomplete,        // the encrypted document's size cannot be a whole container
    CopyNameHeld,      // something the flow may not replace has the copy's name; see holder
    WriteFailed,       // the copy could not be written; see the file error
    CheckFailed,       // the copy read back did not match; it was dropped, the document kept
    Cancelled,         // the caller's token stopped the flow before its copy was named
    // The copy was checked and named, but its path no longer leads to it: it or its folder
    // was moved or replaced meanwhile. The document was kept (see Deletion).
    CopyMoved,
    // The strong format's own refusals. A wrong password or a file that ends too soon are the
    // faults above.
    Damaged,         // a header field, the commitment or bytes after the last chunk are wrong
    DamagedAt,       // a chunk's seal failed; see at
    NewerVersion,    // made by a newer Ruvo
    KeyOutOfMemory,  // the key derivation's memory could not be had
    UnfitPassword,   // the password has no stable form to key with (see strong_password.h)
};

struct FlowFailure {
    Fault fault = Fault::None;
    platform::FileError error = platform::FileError::None;                // ReadFailed, WriteFailed
    platform::CopyNameHolder holder = platform::CopyNameHolder::Nothing;  // CopyNameHeld
    std::uint64_t at = 0;  // DamagedAt: the offset in the file of the chunk that failed
};

// What became of the document once its copy was written.
// A copy read back and right whose document stays says why: the document goes only while it
// is still what was read, where it was read.
enum class Deletion {
    NotAsked,
    Deleted,
    DocumentChanged,  // its content or attributes changed while it was handled
    DocumentMoved,    // its path leads to another file or none: moved, renamed or replaced
    FolderMoved,      // its folder was moved meanwhile; the copy is in that folder beside it
    CopyMoved,        // the copy's name leads to another file or none since it was given
    DeleteFailed,     // the copy is right but the document could not go; see deleteError
};

struct DocumentOutcome {
    Operation operation = Operation::Encryption;
    // The copy's format for an encryption; the document's for a decryption or a verification
    // that got as far as its first bytes.
    Format format = Format::Exchange;
    FlowEnd end = FlowEnd::Failed;
    NameRefusal refusal = NameRefusal::None;  // when refused
    FlowFailure failure = {};                 // when failed
    std::string baseName = {};                // of the document, as the name rules split it
    std::string extension = {};
    std::string copyPath = {};  // when the copy was written
    Deletion deletion = Deletion::NotAsked;
    platform::FileError deleteError = platform::FileError::None;  // when DeleteFailed

    [[nodiscard]] bool originalDeleted() const { return deletion == Deletion::Deleted; }
    // A copy was written and the document went as asked, or was not asked to go; or a
    // verification held.
    [[nodiscard]] bool ok() const {
        return end == FlowEnd::Verified ||
               (end == FlowEnd::CopyWritten &&
                (deletion == Deletion::NotAsked || deletion == Deletion::Deleted));
    }
};

}  // namespace ruvo::documents
