#pragma once

#include <string>
#include <string_view>

#include "ruvo/cli/options.h"
#include "ruvo/cli/password_problem.h"

namespace ruvo::cli {

// The password as the cipher keys it (GB18030 bytes), or why none could be had.
struct PasswordResult {
    std::string password = {};
    PasswordFailure failure = {};
    // Longer than the window's password box lets anyone type: a document encrypted with it
    // cannot be opened in the window.
    bool beyondWindow = false;
    // The saved password was the one the window keeps for strong encryption, its choice on: an
    // encryption writes the strong format.
    bool strongChoice = false;
    [[nodiscard]] bool ok() const { return failure.problem == PasswordProblem::None; }
};

// Reads the password from the source the options name. Asks twice on the terminal when
// encrypting, and refuses an empty password for encryption. The saved password is the one in the
// system's secret store while the window's strong encryption is on, the settings file's otherwise.
[[nodiscard]] PasswordResult ObtainPassword(const Options& options);

// Drops one line end ("\n" or "\r\n") from the end of text, as an editor or echo leaves it.
[[nodiscard]] std::string_view StripOneLineEnd(std::string_view text);

}  // namespace ruvo::cli
