#include "ruvo/app/window_command_line.h"

#include <string_view>

namespace ruvo::app {
namespace {

using Action = WindowCommandLine::Action;
using wording::Text;

struct OperationOption {
    std::string_view name;
    documents::Operation operation;
};

// The options that choose a page; the documents that follow run as drops on it.
constexpr OperationOption kOperationOptions[] = {
    {"--encrypt", documents::Operation::Encryption},
    {"--decrypt", documents::Operation::Decryption},
};

bool IsHelp(std::string_view argument) {
    return argument == "-h" || argument == "--help";
}

const OperationOption* OperationOptionNamed(std::string_view argument) {
    for (const OperationOption& option : kOperationOptions) {
        if (option.name == argument) {
            return &option;
        }
    }
    return nullptr;
}

WindowCommandLine UsageError(Text error, std::string_view faultyArgument = {}) {
    WindowCommandLine refused;
    refused.action = Action::UsageError;
    refused.error = error;
    refused.faultyArgument = std::string(faultyArgument);
    return refused;
}

}  // namespace

WindowCommandLine ParseWindowCommandLine(const std::vector<std::string>& arguments) {
    // The help is wanted whatever else stands beside it, as with other programs; the
    // arguments after "--" are documents, whatever they are called.
    for (const std::string& argument : arguments) {
        if (argument == "--") {
            break;
        }
        if (IsHelp(argument)) {
            WindowCommandLine help;
            help.action = Action::Help;
            return help;
        }
    }

    WindowCommandLine parsed;
    const OperationOption* chosen = nullptr;
    bool optionsEnded = false;
    for (const std::string& argument : arguments) {
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && argument.size() > 1 && argument.starts_with('-')) {
            const OperationOption* option = OperationOptionNamed(argument);
            if (option == nullptr) {
                return UsageError(Text::UnknownOption, argument);
            }
            // One page per run: documents of both kinds would need the window to switch pages
            // between drops, which it never does by itself.
            if (chosen != nullptr && chosen != option) {
                return UsageError(Text::WindowOperationsMixed);
            }
            chosen = option;
        } else {
            parsed.paths.push_back(argument);
        }
    }

    if (chosen == nullptr) {
        if (parsed.paths.empty()) {
            return parsed;
        }
        return UsageError(Text::WindowOperationMissing);
    }
    if (parsed.paths.empty()) {
        return UsageError(Text::NoDocumentGiven);
    }
    parsed.action = Action::RunDocuments;
    parsed.operation = chosen->operation;
    return parsed;
}

}  // namespace ruvo::app
