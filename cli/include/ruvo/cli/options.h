#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ruvo::cli {

enum class Command {
    Encrypt,
    Decrypt,
    Verify,  // reads encrypted documents through under the password and writes nothing
    Help,
    Version,
};

// Where the password comes from. Never the command line: other users can read it there.
enum class PasswordSource {
    Terminal,  // asked on /dev/tty without echo
    File,      // --password-file FILE
    Stdin,     // --password-stdin
    Saved,     // --saved-password: the one the window saved for this user
};

struct Options {
    Command command = Command::Help;
    PasswordSource passwordSource = PasswordSource::Terminal;
    std::string passwordFile;
    bool recursive = false;
    bool strong = false;  // encrypt in the strong format
    bool deleteOriginals = false;
    bool overwrite = false;  // replace a file of the user's that has the copy's name
    bool quiet = false;
    std::vector<std::string> paths;
};

// Either options or a usage error to show before the usage line.
struct ParseResult {
    std::optional<Options> options;
    std::string error;
};

// Parses the arguments after the program name.
[[nodiscard]] ParseResult ParseArguments(const std::vector<std::string_view>& args);

// The text of --help, in the user's language.
[[nodiscard]] std::string HelpText();

// One line that points at --help, for usage errors, in the user's language.
[[nodiscard]] std::string UsageLine();

}  // namespace ruvo::cli
