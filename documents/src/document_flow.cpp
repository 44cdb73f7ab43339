#include "ruvo/documents/document_flow.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "container_stream.h"
#include "flow_run.h"
#include "ruvo/cipher/container_format.h"
#include "ruvo/cipher/strong_format.h"
#include "ruvo/documents/copy_plan.h"
#include "ruvo/platform/document_place.h"
#include "ruvo/platform/existing_copy.h"
#include "ruvo/platform/file_identity.h"
#include "ruvo/platform/file_io.h"
#include "ruvo/platform/file_stream.h"
#include "ruvo/platform/path_style.h"
#include "ruvo/table_row.h"
#include "strong_stream.h"

namespace ruvo::documents {
namespace {

using platform::CopyNameHolder;
using platform::FileError;

// The formats' streams, one row each.
struct Codec {
    Format format;
    FlowFailure (*encipher)(const Stream& stream, const CopyTarget& copy);
    FlowFailure (*decipher)(const Stream& stream, const CopyTarget& copy);
    FlowFailure (*verify)(const Stream& stream);
    // The largest source the format takes; larger documents are turned away before any of them
    // is read.
    std::uint64_t largestSource;
};

constexpr Codec kCodecs[] = {
    {Format::Exchange, EncipherToCopy, DecipherToCopy, VerifyContainer,
     static_cast<std::uint64_t>(cipher::kMaxContainerSize)},
    {Format::Strong, SealToCopy, OpenToCopy, VerifySealed, UINT64_MAX},
};
static_assert(HasRowPerValue(kCodecs, &Codec::format));

// The format of a document to decrypt or verify: the strong format's magic tells, and every
// other file is taken for the exchange format. A document that cannot be read is left to the
// stream, which says why.
Format FormatOf(platform::DocumentReader& document) {
    std::array<std::uint8_t, cipher::strong::kMagic.size()> head{};
    const platform::DocumentReader::Piece piece = document.Peek(head);
    return piece.error == FileError::None &&
                   cipher::strong::HasMagic(ByteView(head).first(piece.count))
               ? Format::Strong
               : Format::Exchange;
}

// What tells the two flows apart.
struct Direction {
    Operation operation;
    CopyPlan (*plan)(std::string_view path, platform::PathStyle style);
    // The format the copy is written from or in.
    Format (*format)(const FlowOptions& options, platform::DocumentReader& document);
    // Reads the document and writes the copy, a piece at a time; a copy to be read back is
    // checked as it is written.
    FlowFailure (*Codec::*transform)(const Stream& stream, const CopyTarget& copy);
};

constexpr Direction kEncryption{
    .operation = Operation::Encryption,
    .plan = PlanEncryptedCopy,
    .format = [](const FlowOptions& options, platform::DocumentReader&) { return options.format; },
    .transform = &Codec::encipher,
};

constexpr Direction kDecryption{
    .operation = Operation::Decryption,
    .plan = PlanDecryptedCopy,
    .format = [](const FlowOptions&,
                 platform::DocumentReader& document) { return FormatOf(document); },
    .transform = &Codec::decipher,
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

// The document of the job, in its folder, and the format it is read or written in. The
// format's own size limit is the reader's, so a document too large is turned away before any of
// it is read.
struct Source {
    platform::DocumentReader document;
    const Codec* codec = nullptr;
};

Source OpenDocument(const Job& job, const platform::Folder& folder,
                    Format (*formatOf)(const FlowOptions&, platform::DocumentReader&)) {
    Source source{platform::DocumentReader::Open(folder, job.place)};
    source.codec = &RowOf(kCodecs, formatOf(job.options, source.document));
    if (source.document.error() == FileError::None &&
        source.document.size() > source.codec->largestSource) {
        source.document =
            platform::DocumentReader::Open(folder, job.place, source.codec->largestSource);
    }
    return source;
}

// The run's strong-format keys, or the document's own where the caller keeps none.
StrongKeys* KeysOf(const Job& job, std::optional<StrongKeys>& own) {
    if (job.options.strongKeys != nullptr) {
        return job.options.strongKeys;
    }
    return &own.emplace();
}

// The stream of a document, with its progress.
Stream StreamOf(const Job& job, platform::DocumentReader& document, StrongKeys* keys,
                const FlowProgress& progress) {
    return {.source = document,
            .password = job.password,
            .keys = keys,
            .pieceSize = job.options.chunkSize,
            .workspace = job.workspace,
            .progress = progress.Reports(),
            .cancel = job.options.cancel};
}

// The copy's name in the document's folder.
std::string CopyName(const std::string& copyPath) {
    return copyPath.substr(platform::FindFileName(copyPath, platform::NativePathStyle()));
}

// Reads the document and writes its copy, read back and checked as it is written when the
// document is to go.
FlowFailure WriteCopy(const Job& job, const Direction& direction, const platform::Folder& folder,
                      const std::string& copyPath, bool replace, Source& source) {
    platform::DocumentReader& document = source.document;
    if (document.error() != FileError::None) {
        return ReadFailure(document.error());
    }
    FlowProgress progress(job.options);
    progress.Begin(document.size());
    const CopyTarget target{.folder = folder,
                            .name = CopyName(copyPath),
                            .options = document.CopyOptions(replace),
                            .readBack = job.options.deleteOriginal};
    std::optional<StrongKeys> ownKeys;
    StrongKeys* keys = source.codec->format == Format::Strong ? KeysOf(job, ownKeys) : nullptr;
    return (source.codec->*direction.transform)(StreamOf(job, document, keys, progress), target);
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
    Source source = OpenDocument(job, folder, direction.format);
    const platform::DocumentReader& document = source.document;
    outcome.format = source.codec->format;
    const FlowFailure failure = WriteCopy(job, direction, folder, plan.copyPath, replace, source);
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

// A verification: the document read through as a decryption reads it, and nothing written.
DocumentOutcome Verify(const Job& job) {
    const CopyPlan plan =
        PlanCopy(Operation::Verification, job.place.path, platform::NativePathStyle());
    DocumentOutcome outcome{.operation = Operation::Verification,
                            .baseName = plan.baseName,
                            .extension = plan.extension};
    const platform::Folder folder = platform::OpenPlaceFolder(job.place);
    if (folder.error() != FileError::None) {
        outcome.failure = ReadFailure(folder.error());
        return outcome;
    }
    Source source = OpenDocument(job, folder, kDecryption.format);
    outcome.format = source.codec->format;
    if (source.document.error() != FileError::None) {
        outcome.failure = ReadFailure(source.document.error());
        return outcome;
    }
    FlowProgress progress(job.options);
    progress.Begin(source.document.size());
    std::optional<StrongKeys> ownKeys;
    StrongKeys* keys = outcome.format == Format::Strong ? KeysOf(job, ownKeys) : nullptr;
    outcome.failure = source.codec->verify(StreamOf(job, source.document, keys, progress));
    if (!Stopped(outcome.failure)) {
        outcome.end = FlowEnd::Verified;
    }
    return outcome;
}

// Runs the operation's flow.
DocumentOutcome RunOperation(const Job& job, Operation operation) {
    switch (operation) {
        case Operation::Encryption:
            return Run(job, kEncryption);
        case Operation::Decryption:
            return Run(job, kDecryption);
        case Operation::Verification:
            break;
    }
    return Verify(job);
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
    return RunOperation({place, password, options, workspace, &kept}, operation);
}

DocumentOutcome VerifyDocument(const std::string& path, std::string_view password,
                               const FlowOptions& options) {
    FlowWorkspace workspace;
    return Verify({platform::PlaceOfPath(path), password, options, workspace, nullptr});
}

std::optional<std::string> EncryptedCopyToReplace(const std::string& path) {
    return CopyToReplace(path, kEncryption);
}

std::optional<std::string> DecryptedCopyToReplace(const std::string& path) {
    return CopyToReplace(path, kDecryption);
}

}  // namespace ruvo::documents
