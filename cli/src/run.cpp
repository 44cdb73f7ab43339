#include "ruvo/cli/run.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "ruvo/cli/document_list.h"
#include "ruvo/cli/options.h"
#include "ruvo/cli/outcome_line.h"
#include "ruvo/cli/password_source.h"
#include "ruvo/cli/progress_bar.h"
#include "ruvo/documents/document_flow.h"

#ifndef RUVO_VERSION
#define RUVO_VERSION "unknown"
#endif

namespace ruvo::cli {

namespace {

constexpr std::string_view kProgramName = "ruvo-cli";

void PrintLine(std::FILE* out, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), out);
    std::fputc('\n', out);
    std::fflush(out);
}

void PrintError(std::string_view message) {
    PrintLine(stderr, std::string(kProgramName) + ": " + std::string(message));
}

OutcomeLine HandleDocument(const Options& options, const std::string& password,
                           const std::string& path, bool showProgress) {
    std::optional<ProgressBar> bar;
    documents::FlowOptions flow{.deleteOriginal = options.deleteOriginals,
                                .replaceExisting = options.overwrite};
    if (showProgress) {
        bar.emplace(stderr);
        flow.progress = [&bar](std::int64_t done, std::int64_t total) { bar->Update(done, total); };
    }
    const documents::DocumentOutcome outcome =
        options.command == Command::Encrypt ? documents::EncryptDocument(path, password, flow)
                                            : documents::DecryptDocument(path, password, flow);
    if (bar) {
        bar->Finish();
    }
    return DescribeOutcome(path, outcome);
}

int HandleDocuments(const Options& options) {
    const std::vector<DocumentItem> items = ListDocuments(options.paths, options.recursive);
    const bool anyToHandle = std::any_of(items.begin(), items.end(),
                                         [](const auto& item) { return item.refusal.empty(); });

    std::string password;
    if (anyToHandle) {
        PasswordResult obtained = ObtainPassword(options);
        if (!obtained.ok()) {
            PrintError(obtained.error);
            return kExitUsage;
        }
        password = std::move(obtained.password);
    }

    const bool showProgress = !options.quiet && ::isatty(STDERR_FILENO) == 1;
    bool allSucceeded = true;
    for (const DocumentItem& item : items) {
        const OutcomeLine line = item.refusal.empty()
                                     ? HandleDocument(options, password, item.path, showProgress)
                                     : DescribeRefusal(item.path, item.refusal);
        if (!line.succeeded) {
            PrintLine(stderr, line.text);
            allSucceeded = false;
        } else if (!options.quiet) {
            PrintLine(stdout, line.text);
        }
    }
    return allSucceeded ? kExitSuccess : kExitSomeFailed;
}

}  // namespace

int Run(const std::vector<std::string_view>& args) {
    const ParseResult parsed = ParseArguments(args);
    if (!parsed.options) {
        PrintError(parsed.error);
        PrintLine(stderr, UsageLine());
        return kExitUsage;
    }
    const Options& options = *parsed.options;
    switch (options.command) {
        case Command::Help:
            std::fwrite(HelpText().data(), 1, HelpText().size(), stdout);
            return kExitSuccess;
        case Command::Version:
            PrintLine(stdout, std::string(kProgramName) + " " + RUVO_VERSION);
            return kExitSuccess;
        case Command::Encrypt:
        case Command::Decrypt:
            break;
    }
    return HandleDocuments(options);
}

}  // namespace ruvo::cli
