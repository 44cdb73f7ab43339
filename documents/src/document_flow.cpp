#include "ruvo/documents/document_flow.h"

#include <algorithm>
#include <string_view>

#include "container_stream.h"
#include "flow_run.h"
#include "ruvo/cipher/container_format.h"
#include "ruvo/documents/copy_plan.h"
#include "ruvo/platform/existing_copy.h"
#include "ruvo/platform/file_io.h"
#include "ruvo/platform/file_stream.h"
#include "ruvo/table_row.h"

namespace ruvo::documents {
namespace {

using platform::CopyNameHolder;
using platform::FileError;

// What tells the two flows apart.
struct Direction {
    Operation operation;
    CopyPlan (*plan)(std::string_view path, platform::PathStyle style);
    // Reads the document and writes the copy, a piece at a time.
    StreamResult (*transform)(platform::DocumentReader& document, const CopyTarget& copy,
                              std::string_view password, std::size_t pieceSize,
                              FlowWorkspace& workspace, const StreamProgress& progress);
    // Whether the copy as read back from disk is what was meant to be written.
    StreamResult (*copyIsRight)(const std::string& document, const std::string& copy,
                                std::string_view password, std::size_t pieceSize,
                                FlowWorkspace& workspace, const StreamProgress& progress);
};

// The encrypted copy read back deciphers to the document.
StreamResult EncryptedCopyIsRight(const std::string& document, const std::string& copy,
                                  std::string_view password, std::size_t pieceSize,
                                  FlowWorkspace& workspace, const StreamProgress& progress) {
    return ContainerHolds(copy, document, password, pieceSize, workspace, progress);
}

// The decrypted copy read back equals the document deciphered once more.
StreamResult DecryptedCopyIsRight(const std::string& document, const std::string& copy,
                                  std::string_view password, std::size_t pieceSize,
                                  FlowWorkspace& workspace, const StreamProgress& progress) {
    return ContainerHolds(document, copy, password, pieceSize, workspace, progress);
}

constexpr Direction kEncryption{
    .operation = Operation::Encryption,
    .plan = PlanEncryptedCopy,
    .transform = EncipherToCopy,
    .copyIsRight = EncryptedCopyIsRight,
};

constexpr Direction kDecryption{
    .operation = Operation::Decryption,
    .plan = PlanDecryptedCopy,
    .transform = DecipherToCopy,
    .copyIsRight = DecryptedCopyIsRight,
};

// Where a stream stopped, as a flow reports it; the file error goes along for reads and
// writes.
struct StopFault {
    StreamStop stop;
    Fault fault;
};

constexpr StopFault kStopFaults[] = {
    {StreamStop::ReadFailed, Fault::ReadFailed},
    {StreamStop::WriteFailed, Fault::WriteFailed},
    {StreamStop::Changed, Fault::ChangedWhileRead},
    {StreamStop::NotAContainer, Fault::WrongPassword},
    {StreamStop::Incomplete, Fault::Incomplete},
    {StreamStop::TooLarge, Fault::TooLarge},
    {StreamStop::Mismatch, Fault::CheckFailed},
};

FlowFailure StreamFailure(const StreamResult& result) {
    // A document larger than the format can describe is refused when it is opened.
    if (result.stop == StreamStop::ReadFailed && result.error == FileError::TooLarge) {
        return {Fault::TooLarge, result.error};
    }
    const StopFault* entry = FindRow(kStopFaults, &StopFault::stop, result.stop);
    return {entry != nullptr ? entry->fault : Fault::ReadFailed, result.error};
}

// Nothing when the copy may be written: a file the user may replace only when asked to,
// anything else never.
std::optional<FlowFailure> NameTaken(CopyNameHolder holder, bool replaceExisting) {
    if (holder == CopyNameHolder::Nothing ||
        (holder == CopyNameHolder::OwnFile && replaceExisting)) {
        return std::nullopt;
    }
    return FlowFailure{.fault = Fault::CopyNameHeld, .holder = holder};
}

// Progress over the whole flow: the transform, then, when the document is to be deleted, the
// check of its copy, each counted over the document's size.
class FlowProgress {
public:
    explicit FlowProgress(const FlowOptions& options)
        : options_(options), passes_(options.deleteOriginal ? 2 : 1) {}

    void Begin(std::uint64_t size) {
        size_ = size;
        Report(0);
    }
    void End() const { Report(passes_ * size_); }
    // Reports of one pass, in bytes of that pass.
    [[nodiscard]] StreamProgress Pass(std::uint64_t pass) const {
        return [this, pass](std::uint64_t done) { Report(pass * size_ + std::min(done, size_)); };
    }

private:
    void Report(std::uint64_t done) const {
        if (options_.progress) {
            options_.progress(static_cast<std::int64_t>(done),
                              static_cast<std::int64_t>(passes_ * size_));
        }
    }

    const FlowOptions& options_;
    std::uint64_t passes_;
    std::uint64_t size_ = 0;
};

// What a flow works on, and with.
struct Job {
    const std::string& path;
    std::string_view password;
    const FlowOptions& options;
    FlowWorkspace& workspace;
    KeptFiles* kept;  // those of the batch; none for a document on its own
};

// A file the user may replace is replaced only when asked, and never when the batch keeps it.
bool MayReplace(const Job& job, const std::string& copyPath) {
    return job.options.replaceExisting && (job.kept == nullptr || !job.kept->Holds(copyPath));
}

// Reads the document and writes its copy. Neither direction handles more than a container
// can hold; larger documents are turned away before any of it is read.
StreamResult WriteCopy(const Job& job, const Direction& direction, const std::string& copyPath,
                       bool replace, FlowProgress& progress) {
    platform::DocumentReader document = platform::DocumentReader::Open(
        job.path, static_cast<std::uint64_t>(cipher::kMaxContainerSize));
    if (document.error() != FileError::None) {
        return {StreamStop::ReadFailed, document.error()};
    }
    progress.Begin(document.size());
    return direction.transform(document, {copyPath, document.CopyOptions(replace)}, job.password,
                               job.options.chunkSize, job.workspace, progress.Pass(0));
}

// The document goes only once its copy, read back from disk, is known to be right.
void DeleteOriginal(const Job& job, const Direction& direction, const FlowProgress& progress,
                    DocumentOutcome& outcome) {
    const StreamResult check =
        direction.copyIsRight(job.path, outcome.copyPath, job.password, job.options.chunkSize,
                              job.workspace, progress.Pass(1));
    if (!check.ok()) {
        outcome.deletion = Deletion::CheckFailed;
        return;
    }
    // The check counts the bytes of the copy, which may be a few short of the document's.
    progress.End();
    outcome.deleteError = platform::DeleteDocument(job.path);
    outcome.deletion =
        outcome.deleteError == FileError::None ? Deletion::Deleted : Deletion::DeleteFailed;
}

DocumentOutcome Run(const Job& job, const Direction& direction) {
    const CopyPlan plan = direction.plan(job.path, platform::NativePathStyle());
    DocumentOutcome outcome;
    outcome.operation = direction.operation;
    outcome.refusal = plan.refusal;
    outcome.baseName = plan.baseName;
    outcome.extension = plan.extension;
    if (plan.refusal != NameRefusal::None) {
        outcome.end = FlowEnd::Refused;
        return outcome;
    }
    // Before the document is read, so that a copy that may not be written costs nothing; the
    // write itself never replaces what appears meanwhile unless asked to.
    const bool replace = MayReplace(job, plan.copyPath);
    if (const std::optional<FlowFailure> taken =
            NameTaken(platform::FindCopyNameHolder(plan.copyPath, job.path), replace)) {
        outcome.failure = *taken;
        return outcome;
    }
    FlowProgress progress(job.options);
    if (const StreamResult written = WriteCopy(job, direction, plan.copyPath, replace, progress);
        !written.ok()) {
        outcome.failure = StreamFailure(written);
        return outcome;
    }
    outcome.end = FlowEnd::CopyWritten;
    outcome.copyPath = plan.copyPath;
    if (job.kept != nullptr) {
        job.kept->Add(plan.copyPath);
    }
    if (job.options.deleteOriginal) {
        DeleteOriginal(job, direction, progress, outcome);
    }
    return outcome;
}

std::optional<std::string> CopyToReplace(const std::string& path, const Direction& direction) {
    const CopyPlan plan = direction.plan(path, platform::NativePathStyle());
    if (plan.refusal != NameRefusal::None ||
        platform::FindCopyNameHolder(plan.copyPath, path) != CopyNameHolder::OwnFile) {
        return std::nullopt;
    }
    return plan.copyPath;
}

}  // namespace

DocumentOutcome EncryptDocument(const std::string& path, std::string_view password,
                                const FlowOptions& options) {
    FlowWorkspace workspace;
    return Run({path, password, options, workspace, nullptr}, kEncryption);
}

DocumentOutcome DecryptDocument(const std::string& path, std::string_view password,
                                const FlowOptions& options) {
    FlowWorkspace workspace;
    return Run({path, password, options, workspace, nullptr}, kDecryption);
}

DocumentOutcome RunFlow(Operation operation, const std::string& path, std::string_view password,
                        const FlowOptions& options, FlowWorkspace& workspace, KeptFiles& kept) {
    return Run({path, password, options, workspace, &kept},
               operation == Operation::Encryption ? kEncryption : kDecryption);
}

std::optional<std::string> EncryptedCopyToReplace(const std::string& path) {
    return CopyToReplace(path, kEncryption);
}

std::optional<std::string> DecryptedCopyToReplace(const std::string& path) {
    return CopyToReplace(path, kDecryption);
}

}  // namespace ruvo::documents
