/*
 * Finds the files the run itself uses, the password file or a standard input redirected from a
 * file and the user settings file, and refuses any listed document that is one of them. Sameness
 * is judged by file identity rather than by path.
 */
#include "ruvo/cli/own_files.h"

#include <optional>

#include "password_input.h"
#include "ruvo/platform/file_identity.h"
#include "ruvo/platform/settings_location.h"

namespace ruvo::cli {

std::vector<OwnFilePath> FindOwnFiles(const Options& options) {
    std::vector<OwnFilePath> own;
    if (options.passwordSource == PasswordSource::File) {
        own.push_back({wording::Text::RunsPasswordFile, options.passwordFile});
    } else if (options.passwordSource == PasswordSource::Stdin) {
        // Standard input as a file, so that a password redirected from one is known as it.
        if (std::optional<std::string> input = StandardInputPath()) {
            own.push_back({wording::Text::RunsPasswordFile, std::move(*input)});
        }
    }
    if (std::optional<std::string> settings = platform::UserSettingsPath()) {
        own.push_back({wording::Text::SettingsFile, std::move(*settings)});
    }
    return own;
}

void SetAsideOwnFiles(const std::vector<OwnFilePath>& own, std::vector<DocumentItem>& items) {
    struct Known {
        wording::Text reason;
        platform::FileIdentity identity;
    };
    std::vector<Known> known;
    for (const OwnFilePath& file : own) {
        // A file that cannot be identified is left out, so it protects nothing.
        if (const std::optional<platform::FileIdentity> identity =
                platform::IdentifyFile(file.path)) {
            known.push_back({file.reason, *identity});
        }
    }
    for (DocumentItem& item : items) {
        // Items for which IsHandled is false are skipped, as is every item when no own file was
        // identified.
        if (known.empty() || !item.IsHandled()) {
            continue;
        }
        const std::optional<platform::FileIdentity> identity = platform::IdentifyFile(item.path);
        for (const Known& file : known) {
            // An item that cannot be identified gives an empty optional, which never equals a
            // known identity.
            if (identity == file.identity) {
                item.refusal = Refusal{file.reason, wording::Text::ClassOwnFile};
                break;
            }
        }
    }
}

}  // namespace ruvo::cli
