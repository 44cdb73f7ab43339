#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// Every sentence the window and the command-line tool show (what the document flows did, the
// window's titles, questions and notices, the tool's usage and help), UTF-8, byte for byte as
// they are shown; the window's form keeps only its fixed captions. Each is a plain literal in
// one table, so that a catalogue for other languages can be made from it under one context.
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
    // While a flow runs, %1 the document's name, %2 its percentage done; and once the user
    // stopped it, %1 the document's name.
    Encrypting,
    Decrypting,
    EncryptionCancelled,
    DecryptionCancelled,
    // A copy in the strong format, and a verification's statuses, as above.
    StrongEncrypted,
    Verified,
    VerifyFailed,
    Verifying,
    VerificationCancelled,
    // The window's status while a strong encryption derives its key from the password.
    DerivingKey,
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
    // The strong format's own: %1 of DamagedAt is the byte near which the damage lies.
    StrongWrongPassword,
    Damaged,
    DamagedAt,
    NewerVersion,
    KeyOutOfMemory,
    UnfitPassword,
    NoWriteAccess,
    FolderMissing,
    NoSpace,
    // What the system ran short of, or what holds or is the file, rather than the file's own fault.
    OutOfMemory,
    TooManyOpenFiles,
    TooLargeForPlace,
    InUse,
    CopyInUse,
    DeviceName,
    BadCopyName,
    CopyNameTooLong,
    FolderInTheWay,
    CopyExists,
    ReadOnlyCopy,
    OtherUsersCopy,
    OtherEntryInTheWay,
    CannotWrite,
    CheckFailed,
    // Why a document whose copy is right stays.
    KeptChanged,
    KeptMoved,
    KeptFolderMoved,
    KeptCopyMoved,
    ReadOnlyOriginal,
    LinkKept,
    OtherNamesKept,
    CannotDelete,
    ReplacedDuringRun,
    // A file the command-line tool finds among its documents and never handles: one it runs on.
    RunsPasswordFile,
    SettingsFile,
    // The window's own notices.
    SaveOwnPasswordFirst,
    SettingsInOtherUsersFolder,
    // Why the password in use is not, or may not be, in the settings file; the file's path
    // follows the first three and the fourth.
    SettingsNotWritable,
    PasswordNotSaved,
    PasswordSavedByOtherWindow,
    OtherWindowRunning,
    EncryptionNeedsPassword,
    PasswordNotSavedOriginalKept,
    // The window's strong encryption: why a password is refused for it, and the settings
    // page's line when no secret store keeps its password.
    StrongNeedsOwnPassword,
    SecretStoreUnavailable,
    SecretKeptByOtherWindow,
    // The window's status line and the title it gives each page.
    Ready,
    WelcomeTitle,
    EncryptionChosen,
    DecryptionChosen,
    SettingsChosen,
    // The window's question before it replaces a file; %1 is the file's name.
    ReplaceTitle,
    ReplaceQuestion,
    // The window's question when it is closed while a flow runs: 是 stops the flow and closes,
    // 否 lets it finish and then closes.
    CloseDuringFlowTitle,
    CloseDuringFlowQuestion,
    // The title above the reasons a settings file is not trusted.
    UntrustedSettingsTitle,
    // The window's refusal of an empty password.
    EmptyPassword,
    EmptyPasswordTitle,
    // The faces the window's password buttons take, each pair the two faces of one toggle.
    ShowPassword,
    HidePassword,
    OwnPassword,
    SaveOwnPassword,
    Lock,
    Unlock,
    // The buttons of the window's message boxes.
    Ok,
    Yes,
    No,
    // The notice the window shows on its first start: its title and its lines.
    WelcomeNoticeTitle,
    WelcomeNotice,
    // What a screen reader says of the window's controls beyond their captions; a drop area's
    // name is also the title of the file chooser it opens.
    PasswordBoxName,
    PasswordBoxDescription,
    NameBoxName,
    NameBoxDescription,
    ExtensionBoxName,
    ExtensionBoxDescription,
    ProgressName,
    ProgressDescription,
    StatusLineDescription,
    DeleteAfterEncryptDescription,
    DeleteAfterDecryptDescription,
    RandomPasswordDescription,
    OwnPasswordDescription,
    LockDescription,
    ChooseDocumentToEncrypt,
    ChooseDocumentToDecrypt,
    DropAreaDescription,
    // The window's strong encryption check box, and the random password button while it is on.
    StrongEncryptionDescription,
    StrongRandomPasswordDescription,
    // What the command-line tool says of a run as a whole.
    OutputLost,
    PasswordBeyondWindow,
    RunInterrupted,
    // A path the command-line tool refuses before any flow; %1 is the system's reason.
    FolderNotRecursive,
    PathTooLong,
    KindUnknown,
    FolderUnlisted,
    FolderPartlyListed,
    // The command-line tool's usage errors; %1 is the argument at fault.
    PasswordOnCommandLine,
    PasswordFileNameMissing,
    UnknownOption,
    CommandMissing,
    UnknownCommand,
    SeveralPasswordSources,
    NoDocumentGiven,
    HelpHint,
    // The command-line tool's strong format and verification.
    OptionNotForCommand,
    // Where the command-line tool's password comes from, and why it could not be had.
    PasswordPrompt,
    PasswordPromptAgain,
    NoTerminal,
    NoPasswordTyped,
    PasswordsDiffer,
    PasswordFileUnreadable,
    PasswordInputUnreadable,
    PasswordSourceTooLarge,
    PasswordHoldsZeroByte,
    PasswordNotUtf8,
    EmptyPasswordRefused,
    NoHomeFolder,
    // The command-line tool's strong format and verification.
    StrongDefaultPassword,
    StrongPasswordUnassigned,
    StrongPasswordControl,
    StrongPasswordReplacement,
    KeptPasswordUnavailable,
    KeptPasswordMissing,
    // Why the saved password is not used; the settings file's path follows each.
    SavedPasswordMissing,
    SettingsUnreadable,
    SettingsIsFolder,
    SettingsIsFifo,
    SettingsIsDevice,
    SettingsNotRegular,
    SettingsTooLarge,
    SettingsCorrupt,
    SavedPasswordEmpty,
    SettingsFileNotOwned,
    SettingsFileWritableByOthers,
    SettingsFolderNotOwned,
    SettingsFolderWritableByOthers,
    // The command-line tool's --help, a paragraph each, a blank line between them.
    HelpUsage,
    HelpDescription,
    HelpOptions,
    HelpPassword,
    HelpOwnFiles,
    HelpDashes,
    HelpExitStatus,
    // The window program's help and the usage errors of its command line. The errors it shares
    // with the command-line tool are among theirs above.
    WindowHelp,
    WindowHelpHint,
    WindowOperationMissing,
    WindowOperationsMixed,
    // The names the Windows installer gives the window's Start-menu shortcut and Explorer's two
    // entries for a file.
    StartMenuEntry,
    ExplorerEncrypt,
    ExplorerDecrypt,
    // What the Windows installer and uninstaller ask and say.
    InstallerRuvoRunning,
    InstallerKeepSettings,
    InstallerAllUsersNeedAdmin,
    // The command-line tool's failure classes in brackets. Scripts match them, so they stay
    // English in every language.
    ClassCannotRead,
    ClassWrongPassword,
    ClassTooLarge,
    ClassOutOfMemory,
    ClassCannotWrite,
    ClassCheckFailed,
    ClassCopyNameTaken,
    ClassOwnFile,
    ClassIncomplete,
    ClassFolder,
    ClassAlreadyEncrypted,
    ClassNotEncrypted,
    ClassCancelled,
    ClassDamaged,
    ClassNewerVersion,
    ClassUnfitPassword,
};

// The text as written in the table: its own words, Chinese but for the bracketed classes. The
// words in the user's language are Translate(text), wherever they are wanted: a
// language::Catalogue, the command-line tool, the window.
[[nodiscard]] std::string_view Source(Text text);

// The words of a text with its places %1, %2, ... filled by the arguments in turn.
[[nodiscard]] std::string Fill(std::string_view words,
                               std::initializer_list<std::string_view> arguments);

}  // namespace ruvo::wording
