#include "ruvo/wording/outcome_words.h"

#include <string>

#include "ruvo/table_row.h"

namespace ruvo::wording {
namespace {

using documents::Deletion;
using documents::Fault;
using documents::FlowEnd;
using documents::NameRefusal;
using documents::Operation;
using platform::CopyNameHolder;
using platform::FileError;

// The status texts of one operation.
struct OperationWords {
    Operation operation;
    Text written;
    Text notWritten;
    Text deleted;
    Text notDeleted;
    Text cancelled;
    Text running;
};

constexpr OperationWords kOperationWords[] = {
    {Operation::Encryption, Text::Encrypted, Text::EncryptFailed, Text::OriginalDeleted,
     Text::OriginalNotDeleted, Text::EncryptionCancelled, Text::Encrypting},
    {Operation::Decryption, Text::Decrypted, Text::DecryptFailed, Text::EncryptedOriginalDeleted,
     Text::EncryptedOriginalNotDeleted, Text::DecryptionCancelled, Text::Decrypting},
    // A verification writes nothing and deletes nothing: "written" is its success.
    {Operation::Verification, Text::Verified, Text::VerifyFailed, Text::EncryptedOriginalDeleted,
     Text::EncryptedOriginalNotDeleted, Text::VerificationCancelled, Text::Verifying},
};
static_assert(HasRowPerValue(kOperationWords, &OperationWords::operation));

struct RefusalWords {
    NameRefusal refusal;
    std::optional<Text> text;
    std::optional<Text> failureClass;
};

constexpr RefusalWords kRefusalWords[] = {
    {NameRefusal::None, {}, {}},
    {NameRefusal::AlreadyEncrypted, Text::AlreadyEncrypted, Text::ClassAlreadyEncrypted},
    {NameRefusal::NotEncrypted, Text::NotEncrypted, Text::ClassNotEncrypted},
};
static_assert(HasRowPerValue(kRefusalWords, &RefusalWords::refusal));

// A fault's reason and class; the tables after this one refine the reason by file error or
// by what holds the copy's name. No flow fails without naming its fault; a failure that did
// would be told as the plainest one, a document that could not be read. A flow the user
// stopped is no failure of the document's: it has a status of its own and no reason.
struct FaultWords {
    Fault fault;
    std::optional<Text> reason;
    Text failureClass;
    Text OperationWords::*status = &OperationWords::notWritten;
};

constexpr FaultWords kFaultWords[] = {
    {Fault::None, Text::CannotRead, Text::ClassCannotRead},
    {Fault::ReadFailed, Text::CannotRead, Text::ClassCannotRead},
    {Fault::TooLarge, Text::TooLarge, Text::ClassTooLarge},
    {Fault::OutOfMemory, Text::OutOfMemory, Text::ClassOutOfMemory},
    {Fault::ChangedWhileRead, Text::ChangedWhileRead, Text::ClassCannotRead},
    {Fault::WrongPassword, Text::WrongPassword, Text::ClassWrongPassword},
    {Fault::Incomplete, Text::Incomplete, Text::ClassIncomplete},
    {Fault::CopyNameHeld, Text::CopyExists, Text::ClassCopyNameTaken},
    {Fault::WriteFailed, Text::CannotWrite, Text::ClassCannotWrite},
    {Fault::CheckFailed, Text::CheckFailed, Text::ClassCheckFailed},
    {Fault::Cancelled, {}, Text::ClassCancelled, &OperationWords::cancelled},
    {Fault::CopyMoved, Text::KeptCopyMoved, Text::ClassCheckFailed},
    {Fault::Damaged, Text::Damaged, Text::ClassDamaged},
    {Fault::DamagedAt, Text::DamagedAt, Text::ClassDamaged},
    {Fault::NewerVersion, Text::NewerVersion, Text::ClassNewerVersion},
    {Fault::KeyOutOfMemory, Text::KeyOutOfMemory, Text::ClassOutOfMemory},
    {Fault::UnfitPassword, Text::UnfitPassword, Text::ClassUnfitPassword},
};
static_assert(HasRowPerValue(kFaultWords, &FaultWords::fault));

// A file error of a read or a write, told more precisely. A name that another
// program takes, or a folder that appears there, while the copy is written counts as a taken
// name.
struct ErrorWords {
    Fault fault;
    FileError error;
    Text reason;
    std::optional<Text> failureClass;  // when it differs from the fault's
};

constexpr ErrorWords kErrorWords[] = {
    {Fault::ReadFailed, FileError::NotFound, Text::NotFound, {}},
    {Fault::ReadFailed, FileError::IsFolder, Text::DroppedFolder, {}},
    {Fault::ReadFailed, FileError::NoAccess, Text::NoReadAccess, {}},
    {Fault::ReadFailed, FileError::NotRegular, Text::NotRegular, {}},
    {Fault::ReadFailed, FileError::Replaced, Text::ReplacedDuringRun, {}},
    {Fault::ReadFailed, FileError::TooManyOpenFiles, Text::TooManyOpenFiles, {}},
    {Fault::ReadFailed, FileError::InUse, Text::InUse, {}},
    {Fault::ReadFailed, FileError::DeviceName, Text::DeviceName, {}},
    {Fault::WriteFailed, FileError::NoAccess, Text::NoWriteAccess, {}},
    {Fault::WriteFailed, FileError::NotFound, Text::FolderMissing, {}},
    {Fault::WriteFailed, FileError::NoSpace, Text::NoSpace, {}},
    {Fault::WriteFailed, FileError::InvalidName, Text::BadCopyName, {}},
    {Fault::WriteFailed, FileError::NameTooLong, Text::CopyNameTooLong, {}},
    {Fault::WriteFailed, FileError::TooLarge, Text::TooLarge, {}},
    {Fault::WriteFailed, FileError::TooLargeForPlace, Text::TooLargeForPlace, {}},
    {Fault::WriteFailed, FileError::TooManyOpenFiles, Text::TooManyOpenFiles, {}},
    {Fault::WriteFailed, FileError::InUse, Text::CopyInUse, Text::ClassCopyNameTaken},
    {Fault::WriteFailed, FileError::DeviceName, Text::BadCopyName, {}},
    {Fault::WriteFailed, FileError::IsFolder, Text::FolderInTheWay, Text::ClassCopyNameTaken},
    {Fault::WriteFailed, FileError::Exists, Text::CopyExists, Text::ClassCopyNameTaken},
};

// Why a document whose copy is right could not be deleted, by the deletion's file error; any
// other error is told as CannotDelete.
struct DeleteErrorWords {
    FileError error;
    Text reason;
};

constexpr DeleteErrorWords kDeleteErrorWords[] = {
    {FileError::NoAccess, Text::ReadOnlyOriginal},
    {FileError::NotRegular, Text::LinkKept},
    {FileError::Replaced, Text::ReplacedDuringRun},
    {FileError::OtherNames, Text::OtherNamesKept},
    {FileError::InUse, Text::InUse},
    {FileError::TooManyOpenFiles, Text::TooManyOpenFiles},
    {FileError::OutOfMemory, Text::OutOfMemory},
};

constexpr Text kCannotDelete = Text::CannotDelete;

// What became of a document whose copy was written: its status and, when it stays, why. A
// deletion that failed is told by its file error (see DeleteReason). None is a failure with a
// class: the copy is there, and the lines name it.
struct DeletionWords {
    Deletion deletion;
    Text OperationWords::*status;  // none when the document was not to go
    std::optional<Text> reason;
};

constexpr DeletionWords kDeletionWords[] = {
    {Deletion::NotAsked, nullptr, {}},
    {Deletion::Deleted, &OperationWords::deleted, {}},
    {Deletion::DocumentChanged, &OperationWords::notDeleted, Text::KeptChanged},
    {Deletion::DocumentMoved, &OperationWords::notDeleted, Text::KeptMoved},
    {Deletion::FolderMoved, &OperationWords::notDeleted, Text::KeptFolderMoved},
    {Deletion::CopyMoved, &OperationWords::notDeleted, Text::KeptCopyMoved},
    {Deletion::DeleteFailed, &OperationWords::notDeleted, kCannotDelete},
};
static_assert(HasRowPerValue(kDeletionWords, &DeletionWords::deletion));

// What holds the copy's name, told more precisely; with no holder named, the fault's own
// reason stands.
struct HolderWords {
    CopyNameHolder holder;
    std::optional<Text> reason;
};

constexpr HolderWords kHolderWords[] = {
    {CopyNameHolder::Nothing, {}},
    {CopyNameHolder::OwnFile, Text::CopyExists},
    {CopyNameHolder::ReadOnlyFile, Text::ReadOnlyCopy},
    {CopyNameHolder::OtherUsersFile, Text::OtherUsersCopy},
    {CopyNameHolder::Folder, Text::FolderInTheWay},
    {CopyNameHolder::OtherEntry, Text::OtherEntryInTheWay},
};
static_assert(HasRowPerValue(kHolderWords, &HolderWords::holder));

// A strong file carries the format's magic, so a seal that fails under the password can only be
// the password's fault; the exchange format cannot tell a wrong password from another file.
struct StrongFaultWords {
    Fault fault;
    Text reason;
};

constexpr StrongFaultWords kStrongFaultWords[] = {
    {Fault::WrongPassword, Text::StrongWrongPassword},
};

const ErrorWords* FindError(Fault fault, FileError error) {
    for (const ErrorWords& row : kErrorWords) {
        if (row.fault == fault && row.error == error) {
            return &row;
        }
    }
    return nullptr;
}

void AddFailure(const documents::FlowFailure& failure, documents::Format format,
                OutcomeWords& words) {
    const FaultWords& fault = RowOf(kFaultWords, failure.fault);
    words.reason = fault.reason;
    words.failureClass = fault.failureClass;
    if (failure.fault == Fault::DamagedAt) {
        words.reasonArguments = {std::to_string(failure.at)};
    }
    if (format == documents::Format::Strong) {
        for (const StrongFaultWords& row : kStrongFaultWords) {
            if (row.fault == failure.fault) {
                words.reason = row.reason;
            }
        }
    }
    if (failure.fault == Fault::CopyNameHeld) {
        if (const std::optional<Text> held = RowOf(kHolderWords, failure.holder).reason) {
            words.reason = held;
        }
    } else if (const ErrorWords* refined = FindError(failure.fault, failure.error)) {
        words.reason = refined->reason;
        words.failureClass = refined->failureClass.value_or(fault.failureClass);
    }
}

Text DeleteReason(FileError error) {
    for (const DeleteErrorWords& row : kDeleteErrorWords) {
        if (row.error == error) {
            return row.reason;
        }
    }
    return kCannotDelete;
}

}  // namespace

OutcomeWords WordsFor(const documents::DocumentOutcome& outcome) {
    const OperationWords& texts = RowOf(kOperationWords, outcome.operation);
    OutcomeWords words;
    switch (outcome.end) {
        case FlowEnd::Refused: {
            const RefusalWords& refused = RowOf(kRefusalWords, outcome.refusal);
            words.refusal = refused.text;
            words.failureClass = refused.failureClass;
            return words;
        }
        case FlowEnd::Failed:
            words.statuses = {texts.*RowOf(kFaultWords, outcome.failure.fault).status};
            AddFailure(outcome.failure, outcome.format, words);
            return words;
        case FlowEnd::Verified:
            words.statuses = {texts.written};
            return words;
        case FlowEnd::CopyWritten:
            break;
    }
    const bool strongCopy =
        outcome.operation == Operation::Encryption && outcome.format == documents::Format::Strong;
    words.statuses = {strongCopy ? Text::StrongEncrypted : texts.written};
    const DeletionWords& deletion = RowOf(kDeletionWords, outcome.deletion);
    if (deletion.status != nullptr) {
        words.statuses.push_back(texts.*deletion.status);
    }
    words.reason = outcome.deletion == Deletion::DeleteFailed ? DeleteReason(outcome.deleteError)
                                                              : deletion.reason;
    return words;
}

Text RunningWords(Operation operation) {
    return RowOf(kOperationWords, operation).running;
}

OutcomeWords SeveralDocumentsWords(Operation operation) {
    OutcomeWords words;
    words.statuses = {RowOf(kOperationWords, operation).notWritten};
    words.reason = Text::SeveralDocuments;
    words.failureClass = Text::ClassCannotRead;
    return words;
}

std::vector<std::string> StatusLines(const OutcomeWords& words, const Translation& translate,
                                     std::string_view document) {
    const auto wordsOf = [&translate](Text text) {
        return translate ? translate(text) : std::string(Source(text));
    };
    std::vector<std::string> lines;
    for (const Text status : words.statuses) {
        lines.push_back(Fill(wordsOf(status), {document}));
    }
    if (!lines.empty() && words.reason) {
        lines.back() += ' ';
        const std::string reason = wordsOf(*words.reason);
        const std::string_view argument =
            words.reasonArguments.empty() ? std::string_view() : words.reasonArguments.front();
        lines.back() += words.reasonArguments.empty() ? reason : Fill(reason, {argument});
    }
    return lines;
}

}  // namespace ruvo::wording
