#pragma once

#include <string_view>

// The texts the window and the command-line tool show for what the document flows did, UTF-8,
// byte for byte as they are shown. Each is a plain literal in one table, so that a catalogue
// for other languages can be made from it under one context.
namespace ruvo::wording {

// The translation context of every text of the table.
inline constexpr std::string_view kContext = "Wording";

enum class Text {
    // Status lines, in the order a flow shows them.
    Encrypted,
    EncryptFailed,
    OriginalDeleted,
    OriginalNotDeleted,
    Decrypted,
    DecryptFailed,
    EncryptedOriginalDeleted,
    EncryptedOriginalNotDeleted,
    // The message box of a document the name rules turn away.
    RefusalTitle,
    AlreadyEncrypted,
    NotEncrypted,
    // Reasons shown beside a failure.
    SeveralDocuments,
    NotFound,
    DroppedFolder,
    NoReadAccess,
    NotRegular,
    CannotRead,
    ChangedWhileRead,
    TooLarge,
    Incomplete,
    WrongPassword,
    NoWriteAccess,
    FolderMissing,
    NoSpace,
    BadCopyName,
    CopyNameTooLong,
    FolderInTheWay,
    CopyExists,
    ReadOnlyCopy,
    OtherUsersCopy,
    OtherEntryInTheWay,
    CannotWrite,
    CheckFailed,
    ReadOnlyOriginal,
    LinkKept,
    CannotDelete,
    // A file the command-line tool finds among its documents and never handles: one it runs on.
    RunsPasswordFile,
    SettingsFile,
    // The window's own notices.
    SaveOwnPasswordFirst,
    SettingsInOtherUsersFolder,
    // What the command-line tool says of a run as a whole.
    OutputLost,
    PasswordBeyondWindow,
    // The command-line tool's failure classes in brackets. Scripts match them, so they stay
    // English in every language.
    ClassCannotRead,
    ClassWrongPassword,
    ClassTooLarge,
    ClassCannotWrite,
    ClassCheckFailed,
    ClassCopyNameTaken,
    ClassOwnFile,
    ClassIncomplete,
};

// The text as written in the table.
[[nodiscard]] std::string_view Source(Text text);

}  // namespace ruvo::wording
