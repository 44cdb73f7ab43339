#pragma once

#include <string>

#include "ruvo/platform/settings_file.h"

namespace ruvo::cli {

// Why the tool has no password it may go on with. Each stops the run before any document is
// touched; PasswordProblemLine gives the words.
enum class PasswordProblem {
    None,
    NoTerminal,       // nowhere to ask
    NoPasswordTyped,  // the terminal's input ended first
    PasswordsDiffer,  // the two answers of an encryption differ
    FileUnreadable,   // the password file; see systemError
    FileTooLarge,     // the password file holds more than any password
    InputUnreadable,  // standard input; see systemError
    InputTooLarge,
    HoldsZeroByte,
    NotUtf8,
    Empty,  // refused for an encryption
    NoHomeFolder,
    SavedUnusable,  // the settings file's saved password; see savedStatus and settingsPath
    KeptMissing,    // the window's strong encryption is on, and its secret store keeps nothing
    KeptUnavailable,
    // What a strong encryption refuses besides an empty password.
    StrongUnassigned,
    StrongControl,
    StrongReplacement,
    StrongDefault,
};

// A problem with what its words name.
struct PasswordFailure {
    PasswordProblem problem = PasswordProblem::None;
    int systemError = 0;  // FileUnreadable, InputUnreadable: the system's errno
    platform::SettingsStatus savedStatus = platform::SettingsStatus::Found;  // SavedUnusable
    std::string settingsPath = {};                                           // SavedUnusable
};

// The line that says why, in the user's language; passwordFile is the name the user gave.
[[nodiscard]] std::string PasswordProblemLine(const PasswordFailure& failure,
                                              const std::string& passwordFile);

}  // namespace ruvo::cli
