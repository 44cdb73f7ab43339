/*
 * Turns the command line into Options or an error message, and builds the help and usage texts. A
 * Parser first walks every argument, recording flags, password sources and positional words while
 * keeping only the first error. Finish then decides in a fixed order: a password on the command
 * line outranks everything, then --help or --version, then the first parse error, then the checks
 * on the command. The first positional word names the command, looked up in a table that also says
 * which options suit it, and the rest become paths. Error messages never repeat an option's value.
 */
#include "ruvo/cli/options.h"

#include "ruvo/cli/words.h"
#include "ruvo/wording/printable_name.h"

namespace ruvo::cli {

using wording::PrintableName;

namespace {

using wording::Text;

// The paragraphs of --help in order.
constexpr Text kHelpParagraphs[] = {
    Text::HelpUsage,    Text::HelpDescription, Text::HelpOptions,    Text::HelpPassword,
    Text::HelpOwnFiles, Text::HelpDashes,      Text::HelpExitStatus,
};

// Spellings that would put a password on the command line. Matched before any other option
// so that no such argument is accepted or echoed back.
bool IsPasswordOnCommandLine(std::string_view arg) {
    // These three are the accepted password-source spellings and must be tested first, since they
    // also begin with "--pass".
    if (arg == "--password-stdin" || arg == "--password-file" ||
        arg.starts_with("--password-file=")) {
        return false;
    }
    // Any other name starting "--pass", such as --password=x or --passwd, is taken as a password
    // given inline.
    if (arg.starts_with("--pass")) {
        return true;
    }
    // Short forms beginning -p, such as -pabc, count as well; a double-dash name that got past the
    // --pass test does not.
    return arg.starts_with("-p") && !arg.starts_with("--");
}

// The length of the UTF-8 character that starts text.
std::size_t FirstCharacterLength(std::string_view text) {
    // Starts at 1 and counts the UTF-8 continuation bytes (10xxxxxx) that follow, so bytes C3 A9
    // give 2; an empty text still gives 1.
    std::size_t length = 1;
    while (length < text.size() && (static_cast<unsigned char>(text[length]) & 0xc0) == 0x80) {
        ++length;
    }
    return length;
}

// The option's name without any value after '=', so an error never repeats a value.
std::string NameOnly(std::string_view arg) {
    // A long option is cut at its first '=', so --colour=red is reported as --colour.
    if (arg.starts_with("--")) {
        return PrintableName(arg.substr(0, arg.find('=')));
    }
    // A short option keeps the dash and one whole UTF-8 character, so -xyz is reported as -x and a
    // multibyte letter is never split; Parse only passes arguments of two or more bytes, so
    // arg.substr(1) is not empty.
    return PrintableName(arg.substr(0, 1 + FirstCharacterLength(arg.substr(1))));
}

// The commands that handle documents, by the name a user gives them, and the options that make
// sense with each.
struct CommandName {
    std::string_view name;
    Command command;
    bool strong;  // --strong: only an encryption chooses the format it writes
    bool writes;  // --delete and --overwrite: a verification writes and deletes nothing
};

// Looked up by exact, case-sensitive name; the two flags feed OptionNotFor.
constexpr CommandName kCommandNames[] = {
    {"encrypt", Command::Encrypt, true, true},
    {"decrypt", Command::Decrypt, false, true},
    {"verify", Command::Verify, false, false},
};

// Linear search returning a pointer into the static table, or nullptr for an unknown name.
const CommandName* FindCommand(std::string_view name) {
    for (const CommandName& command : kCommandNames) {
        if (command.name == name) {
            return &command;
        }
    }
    return nullptr;
}

// Holds the state of one pass of Parse; Finish reads it afterwards to choose the result.
struct Parser {
    Options options;
    std::string error;
    bool help = false;
    bool version = false;
    bool passwordOnCommandLine = false;
    // Counted rather than flagged so that Finish refuses more than one source, the same one twice
    // included: --password-stdin given twice counts 2.
    int passwordSources = 0;
    std::vector<std::string_view> positional;

    // Keeps only the first message, so a later unknown option does not replace the earliest
    // report.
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
        // Tested first so that an inline password is flagged and never reaches the unknown-option
        // branch.
        if (IsPasswordOnCommandLine(arg)) {
            passwordOnCommandLine = true;
        } else if (arg == "-h" || arg == "--help") {
            help = true;
        } else if (arg == "-V" || arg == "--version") {
            version = true;
        } else if (arg == "-r" || arg == "--recursive") {
            options.recursive = true;
        } else if (arg == "--strong") {
            options.strong = true;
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
            // The value is everything after the first '=', so --password-file==x names the file
            // "=x".
            options.passwordFile = std::string(arg.substr(arg.find('=') + 1));
            SetSource(PasswordSource::File);
            if (options.passwordFile.empty()) {
                Fail(Translate(Text::PasswordFileNameMissing));
            }
        } else if (arg == "--password-file") {
            // The file name is the next argument, taken as it is even if it starts with a dash; a
            // missing one is an error.
            if (index + 1 >= args.size()) {
                Fail(Translate(Text::PasswordFileNameMissing));
                return 0;
            }
            options.passwordFile = std::string(args[index + 1]);
            SetSource(PasswordSource::File);
            // Tells Parse to skip the file name just consumed.
            return 1;
        } else {
            Fail(Translate(Text::UnknownOption, {NameOnly(arg)}));
        }
        return 0;
    }

    void Parse(const std::vector<std::string_view>& args) {
        bool optionsEnded = false;
        for (std::size_t i = 0; i < args.size(); ++i) {
            std::string_view arg = args[i];
            // Only the first "--" ends the options; a later one is taken as a positional word.
            if (!optionsEnded && arg == "--") {
                optionsEnded = true;
            } else if (!optionsEnded && arg.size() > 1 && arg.starts_with('-')) {
                i += Option(arg, args, i);
            } else {
                positional.push_back(arg);
            }
        }
    }

    // An option the command has no use for: refused rather than ignored, so that nobody believes
    // a verification deleted anything or a decryption chose a format.
    std::optional<std::string_view> OptionNotFor(const CommandName& command) const {
        // Checked in this order, so with several misplaced options only the first is named.
        if (options.strong && !command.strong) {
            return "--strong";
        }
        if (!command.writes && options.deleteOriginals) {
            return "--delete";
        }
        if (!command.writes && options.overwrite) {
            return "--overwrite";
        }
        return std::nullopt;
    }

    ParseResult Finish() {
        // Outranks --help and every other error, so such a command line is refused before anything
        // else is decided.
        if (passwordOnCommandLine) {
            return {std::nullopt, Translate(Text::PasswordOnCommandLine)};
        }
        // Help and version succeed despite other parse errors; help wins when both are given.
        if (help || version) {
            options.command = help ? Command::Help : Command::Version;
            return {options, {}};
        }
        if (!error.empty()) {
            return {std::nullopt, error};
        }
        if (positional.empty()) {
            return {std::nullopt, Translate(Text::CommandMissing)};
        }
        // The command is the first positional word, so options may come before or after it.
        const CommandName* command = FindCommand(positional.front());
        if (command == nullptr) {
            return {std::nullopt,
                    Translate(Text::UnknownCommand, {PrintableName(positional.front())})};
        }
        options.command = command->command;
        if (const std::optional<std::string_view> misplaced = OptionNotFor(*command)) {
            return {std::nullopt,
                    Translate(Text::OptionNotForCommand, {*misplaced, command->name})};
        }
        if (passwordSources > 1) {
            return {std::nullopt, Translate(Text::SeveralPasswordSources)};
        }
        // A command needs at least one path after its name.
        if (positional.size() < 2) {
            return {std::nullopt, Translate(Text::NoDocumentGiven)};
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

// Paragraphs are separated by a blank line: each ends in a newline, and every one after the first
// is preceded by another.
std::string HelpText() {
    std::string help;
    for (const Text paragraph : kHelpParagraphs) {
        help += help.empty() ? "" : "\n";
        help += Translate(paragraph) + "\n";
    }
    return help;
}

std::string UsageLine() {
    return Translate(Text::HelpHint);
}

}  // namespace ruvo::cli
