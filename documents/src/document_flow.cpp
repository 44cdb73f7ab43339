#include "ruvo/documents/document_flow.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "container_stream.h"
#include "flow_run.h"
#include "ruvo/cipher/container_format.h"
#include "ruvo/documents/copy_plan.h"
#include "ruvo/platform/document_place.h"
#include "ruvo/platform/existing_copy.h"
#include "ruvo/platform/file_identity.h"
#include "ruvo/platform/file_io.h"
#include "ruvo/platform/file_stream.h"
#include "ruvo/platform/path_style.h"

namespace ruvo::documents {
namespace {

using platform::CopyNameHolder;
using platform::FileError;

// What tells the two flows apart.
struct Direction {
    Operation operation;
    CopyPlan (*plan)(std::string_view path, platform::PathStyle style);
    // Reads the document and writes the copy, a piece at a time; a copy to be read back is
    // checked as it is written.
    FlowFailure (*transform)(platform::DocumentReader& document, const CopyTarget& copy,
                             std::string_view password, std::size_t pieceSize,
                             FlowWorkspace& workspace, const StreamProgress& progress,
                             const CancelToken* cancel);
};

constexpr Direction kEncryption{
    .operation = Operation::Encryption,
    .plan = PlanEncryptedCopy,
    .transform = EncipherToCopy,
};

constexpr Direction kDecryption{
    .operation = Operation::Decryption,
    .plan = PlanDecryptedCopy,
    .transform = DecipherToCopy,
};

// Nothing when the copy may be written: a file the user may replace only when asked to,
// anything else never.
std::optional<FlowFailure> NameTaken(CopyNameHolder holder, bool replaceExisting) {
    if (holder == CopyNameHolder::Nothing ||
        (holder == CopyNameHolder::OwnFile && replaceExisting)) {
        return std::nullopt;
    }
    return FlowFailure{.fault = Fault::CopyNameHeld, .holder = holder};
}

// Progress over the document's bytes: the check of a copy to be read back goes along with
// the transform, so there is one pass whether or not the document is to be deleted.
class FlowProgress {
public:
    explicit FlowProgress(const FlowOptions& options) : options_(options) {}

    void Begin(std::uint64_t size) {
        size_ = size;
        Report(0);
    }
    [[nodiscard]] StreamProgress Reports() const {
        return [this](std::uint64_t done) { Report(std::min(done, size_)); };
    }

private:
    void Report(std::uint64_t done) const {
        if (options_.progress) {
            options_.progress(static_cast<std::int64_t>(done), static_cast<std::int64_t>(size_));
        }
    }

    const FlowOptions& options_;
    std::uint64_t size_ = 0;
};

// What a flow works on, and with.
struct Job {
    const platform::DocumentPlace& place;
    std::string_view password;
    const FlowOptions& options;
    FlowWorkspace& workspace;
    KeptFiles* kept;  // those of the batch; none for a document on its own
};

// A file the user may replace is replaced only when asked, and never when the batch keeps it.
bool MayReplace(const Job& job, const std::string& copyPath) {
    return job.options.replaceExisting && (job.kept == nullptr || !job.kept->Holds(copyPath));
}

// Neither direction handles more than a container can hold; larger documents are turned away
// before any of it is read.
platform::DocumentReader OpenDocument(const platform::Folder& folder,
                                      const platform::DocumentPlace& place) {
    return platform::DocumentReader::Open(folder, place,
                                          static_cast<std::uint64_t>(cipher::kMaxContainerSize));
}

// The copy's name in the document's folder.
std::string CopyName(const std::string& copyPath) {
    return copyPath.substr(platform::FindFileName(copyPath, platform::NativePathStyle()));
}

// Reads the document and writes its copy, read back and checked as it is written when the
// document is to go.
FlowFailure WriteCopy(const Job& job, const Direction& direction, const platform::Folder& folder,
                      const std::string& copyPath, bool replace,
                      platform::DocumentReader& document) {
    if (document.error() != FileError::None) {
        return ReadFailure(document.error());
    }
    FlowProgress progress(job.options);
    progress.Begin(document.size());
    const CopyTarget target{.folder = folder,
                            .name = CopyName(copyPath),
                            .options = document.CopyOptions(replace),
                            .readBack = job.options.deleteOriginal};
    return direction.transform(document, target, job.password, job.options.chunkSize, job.workspace,
                               progress.Reports(), job.options.cancel);
}

// Why a document whose copy is right stays, or nothing when it may go: a document changed or
// replaced meanwhile has content its copy may lack; after a move of its folder the paths the
// user was told lead elsewhere, so the document stays beside its copy in the folder moved.
std::optional<Deletion> WhyKept(const Job& job, const platform::Folder& folder,
                                const platform::DocumentReader& document, bool copyAtItsName) {
    if (platform::IdentifyFile(folder.path()) != folder.identity()) {
        return Deletion::FolderMoved;
    }
    if (copyAtItsName && document.UnchangedIn(folder, job.place.name)) {
        return std::nullopt;
    }
    if (!copyAtItsName) {
        return Deletion::CopyMoved;
    }
    return document.OpenIn(folder, job.place.name) ? Deletion::DocumentChanged
                                                   : Deletion::DocumentMoved;
}

// The document goes only once every byte of its copy was read back from the copy's file and
// shown to hold it, and nothing kept it (see WhyKept). Its name goes from the folder it was
// read in, and only while it still leads to the file read.
void DeleteOriginal(const Job& job, const platform::Folder& folder,
                    const platform::DocumentReader& document, bool copyAtItsName,
                    DocumentOutcome& outcome) {
    if (const std::optional<Deletion> kept = WhyKept(job, folder, document, copyAtItsName)) {
        outcome.deletion = *kept;
        return;
    }
    outcome.deleteError = platform::DeleteDocument(folder, job.place.name, document.identity());
    outcome.deletion =
        outcome.deleteError == FileError::None ? Deletion::Deleted : Deletion::DeleteFailed;
}

DocumentOutcome Run(const Job& job, const Direction& direction) {
    const CopyPlan plan = direction.plan(job.place.path, platform::NativePathStyle());
    DocumentOutcome outcome;
    outcome.operation = direction.operation;
    outcome.refusal = plan.refusal;
    outcome.baseName = plan.baseName;
    outcome.extension = plan.extension;
    if (plan.refusal != NameRefusal::None) {
        outcome.end = FlowEnd::Refused;
        return outcome;
    }
    // Held until the flow ends: the document is read, its copy written and the document deleted
    // in this folder, wherever its path leads meanwhile.
    const platform::Folder folder = platform::OpenPlaceFolder(job.place);
    if (folder.error() != FileError::None) {
        outcome.failure = ReadFailure(folder.error());
        return outcome;
    }
    // Before the document is read, so that a copy that may not be written costs nothing; the
    // write itself never replaces what appears meanwhile unless asked to.
    const bool replace = MayReplace(job, plan.copyPath);
    if (const std::optional<FlowFailure> taken =
            NameTaken(platform::FindCopyNameHolder(folder, CopyName(plan.copyPath), job.place.name),
                      replace)) {
        outcome.failure = *taken;
        return outcome;
    }
    platform::DocumentReader document = OpenDocument(folder, job.place);
    const FlowFailure failure = WriteCopy(job, direction, folder, plan.copyPath, replace, document);
    if (Stopped(failure)) {
        outcome.failure = failure;
        return outcome;
    }
    outcome.end = FlowEnd::CopyWritten;
    outcome.copyPath = plan.copyPath;
    if (job.kept != nullptr) {
        job.kept->Add(plan.copyPath);
    }
    if (job.options.deleteOriginal) {
        DeleteOriginal(job, folder, document, failure.fault != Fault::CopyMoved, outcome);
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
    return Run({platform::PlaceOfPath(path), password, options, workspace, nullptr}, kEncryption);
}

DocumentOutcome DecryptDocument(const std::string& path, std::string_view password,
                                const FlowOptions& options) {
    FlowWorkspace workspace;
    return Run({platform::PlaceOfPath(path), password, options, workspace, nullptr}, kDecryption);
}

DocumentOutcome RunFlow(Operation operation, const platform::DocumentPlace& place,
                        std::string_view password, const FlowOptions& options,
                        FlowWorkspace& workspace, KeptFiles& kept) {
    return Run({place, password, options, workspace, &kept},
               operation == Operation::Encryption ? kEncryption : kDecryption);
}

std::optional<std::string> EncryptedCopyToReplace(const std::string& path) {
    return CopyToReplace(path, kEncryption);
}

std::optional<std::string> DecryptedCopyToReplace(const std::string& path) {
    return CopyToReplace(path, kDecryption);
}

}  // namespace ruvo::documents
