#include "ruvo/cli/run.h"

#include <cstdio>
#include <mutex>
#include <optional>
#include <string>

#include "ruvo/cli/document_list.h"
#include "ruvo/cli/interruption.h"
#include "ruvo/cli/options.h"
#include "ruvo/cli/outcome_line.h"
#include "ruvo/cli/output.h"
#include "ruvo/cli/own_files.h"
#include "ruvo/cli/password_source.h"
#include "ruvo/cli/progress_bar.h"
#include "ruvo/cli/strong_password_problem.h"
#include "ruvo/cli/terminal.h"
#include "ruvo/cli/words.h"
#include "ruvo/documents/document_batch.h"
#include "ruvo/documents/strong_keys.h"
#include "ruvo/table_row.h"

#ifndef RUVO_VERSION
#define RUVO_VERSION "unknown"
#endif

namespace ruvo::cli {

namespace {

constexpr std::string_view kProgramName = "ruvo-cli";

using Stream = Output::Stream;

void PrintError(Output& output, std::string_view message) {
    output.WriteLine(Stream::Err, std::string(kProgramName) + ": " + std::string(message));
}

// Prints each line as its document's turn comes, and shows the progress of the document
// whose line is next; the documents after it may already be under way on other threads.
class BatchPrinter {
public:
    BatchPrinter(const Options& options, Output& output, bool showProgress)
        : options_(options), output_(output), showProgress_(showProgress) {
        NextBar();
    }

    [[nodiscard]] bool HasFailures() const { return hasFailures_; }

    void Progress(std::size_t handled, std::int64_t done, std::int64_t total) {
        const std::lock_guard lock(mutex_);
        if (bar_ && handled == nextHandled_) {
            bar_->Update(done, total);
        }
    }

    // The line of a document the flow handled, the nth of those. Once a run is stopped, only
    // the first document the stop cut short gets a line of its own: the ones after it never
    // started, and the run's last line says so for all of them.
    void Handled(std::size_t handled, const std::string& path,
                 const documents::DocumentOutcome& outcome) {
        const std::lock_guard lock(mutex_);
        if (bar_) {
            bar_->Finish();
        }
        const bool cancelled = outcome.failure.fault == documents::Fault::Cancelled;
        if (!cancelled || !cancelShown_) {
            Print(DescribeOutcome(path, outcome));
        }
        cancelShown_ = cancelShown_ || cancelled;
        nextHandled_ = handled + 1;
        NextBar();
    }

    // The line of a path refused before any flow.
    void Refused(const DocumentItem& item) {
        const std::lock_guard lock(mutex_);
        if (bar_) {
            bar_->Finish();  // its line first; the bar draws again at its next report
        }
        Print(DescribeRefusal(item));
    }

private:
    void Print(const OutcomeLine& line) {
        if (!line.ok) {
            output_.WriteLine(Stream::Err, line.text);
            hasFailures_ = true;
        } else if (!options_.quiet) {
            output_.WriteLine(Stream::Out, line.text);
        }
    }

    // Each document's bar waits its own moment before it appears.
    void NextBar() {
        if (showProgress_) {
            bar_.emplace(stderr);
        }
    }

    const Options& options_;
    Output& output_;
    const bool showProgress_;
    std::mutex mutex_;
    std::optional<ProgressBar> bar_;
    std::size_t nextHandled_ = 0;
    bool hasFailures_ = false;
    bool cancelShown_ = false;
};

// What each command does with documents; help and the version handle none.
struct CommandOperation {
    Command command;
    std::optional<documents::Operation> operation;
};

constexpr CommandOperation kCommandOperations[] = {
    {Command::Encrypt, documents::Operation::Encryption},
    {Command::Decrypt, documents::Operation::Decryption},
    {Command::Verify, documents::Operation::Verification},
    {Command::Help, {}},
    {Command::Version, {}},
};

static_assert(HasRowPerValue(kCommandOperations, &CommandOperation::command));

// The run's password and the format its encryptions write.
struct RunPassword {
    std::string password;
    documents::Format format = documents::Format::Exchange;
};

// The password, or nothing once the reason it cannot be used is printed. A strong encryption's
// password is checked before any document is touched.
std::optional<RunPassword> ObtainRunPassword(const Options& options, Output& output) {
    PasswordResult obtained = ObtainPassword(options);
    RunPassword run{std::move(obtained.password)};
    if (obtained.ok() && options.command == Command::Encrypt &&
        (options.strong || obtained.strongChoice)) {
        run.format = documents::Format::Strong;
        obtained.failure.problem = StrongPasswordProblem(run.password);
    }
    if (!obtained.ok()) {
        PrintError(output, PasswordProblemLine(obtained.failure, options.passwordFile));
        return std::nullopt;
    }
    if (obtained.beyondWindow) {
        PrintError(output, Translate(wording::Text::PasswordBeyondWindow));
    }
    return run;
}

int HandleDocuments(const Options& options, documents::Operation operation, Output& output) {
    std::vector<DocumentItem> items = ListDocuments(options.paths, options.recursive);
    const std::vector<OwnFilePath> own = FindOwnFiles(options);
    SetAsideOwnFiles(own, items);
    // The documents that go to the flow, and where each stands among the items.
    std::vector<platform::DocumentPlace> places;
    std::vector<std::size_t> positions;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].IsHandled()) {
            places.push_back(std::move(items[i].place));
            positions.push_back(i);
        }
    }

    RunPassword password;
    if (!places.empty()) {
        std::optional<RunPassword> obtained = ObtainRunPassword(options, output);
        if (!obtained) {
            return kExitUsage;
        }
        password = std::move(*obtained);
    }

    BatchPrinter printer(options, output, !options.quiet && IsTerminal(stderr));
    std::size_t printed = 0;  // items whose line is out
    const auto refusalsBefore = [&](std::size_t position) {
        for (; printed < position; ++printed) {
            printer.Refused(items[printed]);
        }
    };
    const documents::BatchCallbacks callbacks{
        .progress = [&printer](std::size_t handled, std::int64_t done,
                               std::int64_t total) { printer.Progress(handled, done, total); },
        .finished =
            [&](std::size_t handled, const documents::DocumentOutcome& outcome) {
                refusalsBefore(positions[handled]);
                printer.Handled(handled, places[handled].path, outcome);
                printed = positions[handled] + 1;
            },
    };
    // One set of strong keys for the whole run: its encryptions derive their key once, and a
    // batch of copies one run wrote opens with one derivation too.
    documents::StrongKeys strongKeys;
    // Ctrl+C and the like stop the run between two pieces of a document: its copy is dropped
    // unnamed, as every unfinished copy is.
    documents::CancelToken stop;
    InterruptionGuard interruption(stop);
    const documents::FlowOptions flow{.deleteOriginal = options.deleteOriginals,
                                      .replaceExisting = options.overwrite,
                                      .cancel = &stop,
                                      .format = password.format,
                                      .strongKeys = &strongKeys};
    // Nor is a copy put in the place of one of them, --overwrite or not.
    std::vector<std::string> keep;
    for (const OwnFilePath& file : own) {
        keep.push_back(file.path);
    }
    documents::HandleDocuments(operation, places, password.password, flow, callbacks, keep);
    interruption.Finished();
    if (interruption.Interrupted()) {
        PrintError(output, Translate(wording::Text::RunInterrupted));
        return kExitInterrupted;
    }
    refusalsBefore(items.size());
    return printer.HasFailures() ? kExitSomeFailed : kExitSuccess;
}

int RunCommand(const std::vector<std::string_view>& args, Output& output) {
    const ParseResult parsed = ParseArguments(args);
    if (!parsed.options) {
        PrintError(output, parsed.error);
        output.WriteLine(Stream::Err, UsageLine());
        return kExitUsage;
    }
    const Options& options = *parsed.options;
    if (const std::optional<documents::Operation> operation =
            RowOf(kCommandOperations, options.command).operation) {
        return HandleDocuments(options, *operation, output);
    }
    if (options.command == Command::Version) {
        output.WriteLine(Stream::Out, std::string(kProgramName) + " " + RUVO_VERSION);
    } else {
        output.Write(Stream::Out, HelpText());
    }
    return kExitSuccess;
}

}  // namespace

int Run(const std::vector<std::string_view>& args) {
    Output output;
    const int status = RunCommand(args, output);
    // Lost output fails a run that would otherwise succeed, once every document is done.
    return output.Finish() || status != kExitSuccess ? status : kExitSomeFailed;
}

}  // namespace ruvo::cli
