#include "ruvo/cli/own_files.h"

#include <optional>
#include <string>

#include "ruvo/platform/file_identity.h"
#include "ruvo/platform/settings_location.h"

namespace ruvo::cli {

namespace {

// Standard input as a file, so that a password redirected from one is known as it.
constexpr const char* kStandardInput = "/dev/stdin";

struct KnownFile {
    OwnFile file;
    platform::FileIdentity identity;
};

void AddIfPresent(OwnFile file, const std::string& path, std::vector<KnownFile>& known) {
    if (const std::optional<platform::FileIdentity> identity = platform::IdentifyFile(path)) {
        known.push_back({file, *identity});
    }
}

std::vector<KnownFile> OwnFiles(const Options& options) {
    std::vector<KnownFile> known;
    if (options.passwordSource == PasswordSource::File) {
        AddIfPresent(OwnFile::PasswordFile, options.passwordFile, known);
    } else if (options.passwordSource == PasswordSource::Stdin) {
        AddIfPresent(OwnFile::PasswordFile, kStandardInput, known);
    }
    if (const std::optional<std::string> settings = platform::UserSettingsPath()) {
        AddIfPresent(OwnFile::SettingsFile, *settings, known);
    }
    return known;
}

}  // namespace

void SetAsideOwnFiles(const Options& options, std::vector<DocumentItem>& items) {
    const std::vector<KnownFile> known = OwnFiles(options);
    if (known.empty()) {
        return;
    }
    for (DocumentItem& item : items) {
        if (!item.handled()) {
            continue;
        }
        const std::optional<platform::FileIdentity> identity = platform::IdentifyFile(item.path);
        for (const KnownFile& own : known) {
            if (identity == own.identity) {
                item.ownFile = own.file;
                break;
            }
        }
    }
}

}  // namespace ruvo::cli
