#include "ruvo/cli/options.h"

#include "ruvo/cli/printable_name.h"

namespace ruvo::cli {

namespace {

constexpr std::string_view kHelp =
    R"(Usage: ruvo-cli encrypt [options] PATH...
       ruvo-cli decrypt [options] PATH...

Encrypts or decrypts documents with a password, exactly as a drop on the Ruvo window does:
each copy is written beside its document under the same name the window gives it
(report.xlsx -> report-加密-.xlsx -> report_解密_.xlsx), so the two tools read each
other's copies. Documents are handled two at a time; one line per document, in the order
they were given, tells what happened.

Options:
  -r, --recursive          handle every regular file in the folders given (symbolic
                           links are skipped); without it a folder is refused
      --delete             delete each document once its copy is complete and checked
      --overwrite          replace a file of yours that already has the copy's name;
                           without it such a document is refused and the file kept
                           (a read-only file, another user's file, a folder, a copy
                           this run wrote and this run's password file are never
                           replaced)
  -q, --quiet              print only failures
      --password-file FILE read the password from FILE
      --password-stdin     read the password from standard input
      --saved-password     use the password the Ruvo window saved for this user
  -h, --help               show this text
  -V, --version            show the version

Without a password option the password is asked on the terminal without echo, twice
when encrypting. A password is never taken from the command line, where other users of
the machine can read it. Passwords are UTF-8 text and are keyed as GB18030, as in the
window. From a file or standard input, a leading UTF-8 byte-order mark (as Notepad
writes one) and one trailing line end are not part of the password. Encryption refuses
an empty password. A password longer than the window's password box takes (38
characters) is used, with a warning: it cannot be typed in the window.

A run never handles its own password file or the window's settings file, however
it meets them; each gets a line of its own.

Names that start with - follow --, which ends the options.

Exit status: 0 when every document succeeded, 1 when any failed or was refused or
when a line could not be written out (every document is still handled to its end),
2 for bad usage or when no password could be read (no document is touched then).
)";

constexpr std::string_view kUsageLine = "Try 'ruvo-cli --help' for more information.";

constexpr std::string_view kPasswordOnCommandLine =
    "a password is never accepted on the command line, where other users of this machine "
    "can read it; use --password-file FILE, --password-stdin, --saved-password, or type it "
    "when asked";

// Spellings that would put a password on the command line. Matched before any other option
// so that no such argument is accepted or echoed back.
bool IsPasswordOnCommandLine(std::string_view arg) {
    if (arg == "--password-stdin" || arg == "--password-file" ||
        arg.starts_with("--password-file=")) {
        return false;
    }
    if (arg.starts_with("--pass")) {
        return true;
    }
    return arg.starts_with("-p") && !arg.starts_with("--");
}

constexpr std::string_view kUnknownOptionHint =
    "unknown option; use -- before names that start with -";

// The length of the UTF-8 character that starts text.
std::size_t FirstCharacterLength(std::string_view text) {
    std::size_t length = 1;
    while (length < text.size() && (static_cast<unsigned char>(text[length]) & 0xc0) == 0x80) {
        ++length;
    }
    return length;
}

// The option's name without any value after '=', so an error never repeats a value.
std::string NameOnly(std::string_view arg) {
    if (arg.starts_with("--")) {
        return PrintableName(arg.substr(0, arg.find('=')));
    }
    return PrintableName(arg.substr(0, 1 + FirstCharacterLength(arg.substr(1))));
}

struct Parser {
    Options options;
    std::string error;
    bool help = false;
    bool version = false;
    bool passwordOnCommandLine = false;
    int passwordSources = 0;
    std::vector<std::string_view> positional;

    void Fail(std::string message) {
        if (error.empty()) {
            error = std::move(message);
        }
    }

    void SetSource(PasswordSource source) {
        options.passwordSource = source;
        ++passwordSources;
    }

    // Returns how many further arguments the option consumed.
    std::size_t Option(std::string_view arg, const std::vector<std::string_view>& args,
                       std::size_t index) {
        if (IsPasswordOnCommandLine(arg)) {
            passwordOnCommandLine = true;
        } else if (arg == "-h" || arg == "--help") {
            help = true;
        } else if (arg == "-V" || arg == "--version") {
            version = true;
        } else if (arg == "-r" || arg == "--recursive") {
            options.recursive = true;
        } else if (arg == "--delete") {
            options.deleteOriginals = true;
        } else if (arg == "--overwrite") {
            options.overwrite = true;
        } else if (arg == "-q" || arg == "--quiet") {
            options.quiet = true;
        } else if (arg == "--password-stdin") {
            SetSource(PasswordSource::Stdin);
        } else if (arg == "--saved-password") {
            SetSource(PasswordSource::Saved);
        } else if (arg.starts_with("--password-file=")) {
            options.passwordFile = std::string(arg.substr(arg.find('=') + 1));
            SetSource(PasswordSource::File);
            if (options.passwordFile.empty()) {
                Fail("--password-file needs a file name");
            }
        } else if (arg == "--password-file") {
            if (index + 1 >= args.size()) {
                Fail("--password-file needs a file name");
                return 0;
            }
            options.passwordFile = std::string(args[index + 1]);
            SetSource(PasswordSource::File);
            return 1;
        } else {
            Fail(NameOnly(arg) + ": " + std::string(kUnknownOptionHint));
        }
        return 0;
    }

    void Parse(const std::vector<std::string_view>& args) {
        bool optionsEnded = false;
        for (std::size_t i = 0; i < args.size(); ++i) {
            std::string_view arg = args[i];
            if (!optionsEnded && arg == "--") {
                optionsEnded = true;
            } else if (!optionsEnded && arg.size() > 1 && arg.starts_with('-')) {
                i += Option(arg, args, i);
            } else {
                positional.push_back(arg);
            }
        }
    }

    ParseResult Finish() {
        if (passwordOnCommandLine) {
            return {std::nullopt, std::string(kPasswordOnCommandLine)};
        }
        if (help || version) {
            options.command = help ? Command::Help : Command::Version;
            return {options, {}};
        }
        if (!error.empty()) {
            return {std::nullopt, error};
        }
        if (positional.empty()) {
            return {std::nullopt, "missing command: encrypt or decrypt"};
        }
        if (positional.front() == "encrypt") {
            options.command = Command::Encrypt;
        } else if (positional.front() == "decrypt") {
            options.command = Command::Decrypt;
        } else {
            return {std::nullopt, "unknown command '" + PrintableName(positional.front()) +
                                      "': use encrypt or decrypt"};
        }
        if (passwordSources > 1) {
            return {std::nullopt,
                    "choose one of --password-file, --password-stdin and --saved-password"};
        }
        if (positional.size() < 2) {
            return {std::nullopt, "no document given"};
        }
        for (std::size_t i = 1; i < positional.size(); ++i) {
            options.paths.emplace_back(positional[i]);
        }
        return {options, {}};
    }
};

}  // namespace

ParseResult ParseArguments(const std::vector<std::string_view>& args) {
    Parser parser;
    parser.Parse(args);
    return parser.Finish();
}

std::string_view HelpText() {
    return kHelp;
}

std::string_view UsageLine() {
    return kUsageLine;
}

}  // namespace ruvo::cli
