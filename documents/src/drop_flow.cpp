#include "ruvo/documents/drop_flow.h"

#include <algorithm>
#include <string_view>

#include "container_stream.h"
#include "ruvo/cipher/container.h"
#include "ruvo/documents/copy_plan.h"
#include "ruvo/documents/texts.h"
#include "ruvo/platform/existing_copy.h"
#include "ruvo/platform/file_io.h"
#include "ruvo/platform/file_stream.h"

namespace ruvo::documents {
namespace {

using platform::CopyNameHolder;
using platform::FileError;

// Reasons shown beside a failure, short enough for the status line's neighbourhood.
constexpr std::string_view kSeveralDocuments = "一次只能拖放一个文件";
constexpr std::string_view kNotFound = "找不到该文件";
constexpr std::string_view kIsFolder = "拖放的是文件夹，不是文件";
constexpr std::string_view kNoReadAccess = "没有读取该文件的权限";
constexpr std::string_view kNotRegular = "不是普通文件";
constexpr std::string_view kCannotRead = "无法读取该文件";
constexpr std::string_view kChangedWhileRead = "文件在处理过程中被改动，请稍后再试";
constexpr std::string_view kTooLarge = "文件太大，无法处理";
constexpr std::string_view kIncomplete = "不是完整的加密文件";
constexpr std::string_view kWrongPassword = "密码错误，或文件不是用本软件加密的";
constexpr std::string_view kNoWriteAccess = "没有在该文件夹写入的权限";
constexpr std::string_view kFolderMissing = "目标文件夹不存在";
constexpr std::string_view kNoSpace = "磁盘空间不足";
constexpr std::string_view kBadCopyName = "副本文件名无效";
constexpr std::string_view kCopyNameTooLong = "副本文件名太长";
constexpr std::string_view kFolderInTheWay = "已有同名文件夹";
constexpr std::string_view kCopyExists = "已有同名副本，未替换";
constexpr std::string_view kReadOnlyCopy = "已有同名只读文件，不能替换";
constexpr std::string_view kOtherUsersCopy = "已有他人的同名文件，不能替换";
constexpr std::string_view kOtherEntryInTheWay = "已有同名的链接或特殊文件，不能替换";
constexpr std::string_view kCannotWrite = "无法写入副本";
constexpr std::string_view kCheckFailed = "副本读回校验不符，原文件未删除";
constexpr std::string_view kReadOnly = "原文件只读或没有删除权限";
constexpr std::string_view kLinkKept = "拖放的是链接，链接与原文件都未删除";
constexpr std::string_view kCannotDelete = "无法删除原文件";

struct Failure {
    FailureReason reason = FailureReason::None;
    std::string_view detail;
};

// What tells the two flows apart.
struct Direction {
    CopyPlan (*plan)(std::string_view dropText, platform::PathStyle style);
    // Reads the document and writes the copy, a piece at a time.
    StreamResult (*transform)(platform::DocumentReader& document, const CopyTarget& copy,
                              std::string_view password, std::size_t pieceSize,
                              const StreamProgress& progress);
    // Whether the copy as read back from disk is what was meant to be written.
    StreamResult (*copyIsRight)(const std::string& document, const std::string& copy,
                                std::string_view password, std::size_t pieceSize,
                                const StreamProgress& progress);
    std::string_view written;
    std::string_view notWritten;
    std::string_view deleted;
    std::string_view notDeleted;
};

// The encrypted copy read back deciphers to the document.
StreamResult EncryptedCopyIsRight(const std::string& document, const std::string& copy,
                                  std::string_view password, std::size_t pieceSize,
                                  const StreamProgress& progress) {
    return ContainerHolds(copy, document, password, pieceSize, progress);
}

// The decrypted copy read back equals the document deciphered once more.
StreamResult DecryptedCopyIsRight(const std::string& document, const std::string& copy,
                                  std::string_view password, std::size_t pieceSize,
                                  const StreamProgress& progress) {
    return ContainerHolds(document, copy, password, pieceSize, progress);
}

constexpr Direction kEncryption{
    .plan = PlanEncryptedCopy,
    .transform = EncryptDocument,
    .copyIsRight = EncryptedCopyIsRight,
    .written = texts::kEncrypted,
    .notWritten = texts::kEncryptFailed,
    .deleted = texts::kOriginalDeleted,
    .notDeleted = texts::kOriginalNotDeleted,
};

constexpr Direction kDecryption{
    .plan = PlanDecryptedCopy,
    .transform = DecryptDocument,
    .copyIsRight = DecryptedCopyIsRight,
    .written = texts::kDecrypted,
    .notWritten = texts::kDecryptFailed,
    .deleted = texts::kEncryptedOriginalDeleted,
    .notDeleted = texts::kEncryptedOriginalNotDeleted,
};

Failure ReadFailure(FileError error) {
    switch (error) {
        case FileError::NotFound:
            return {FailureReason::CannotRead, kNotFound};
        case FileError::IsFolder:
            return {FailureReason::CannotRead, kIsFolder};
        case FileError::NoAccess:
            return {FailureReason::CannotRead, kNoReadAccess};
        case FileError::NotRegular:
            return {FailureReason::CannotRead, kNotRegular};
        case FileError::TooLarge:
            return {FailureReason::TooLarge, kTooLarge};
        default:
            return {FailureReason::CannotRead, kCannotRead};
    }
}

std::string_view WriteDetail(FileError error) {
    switch (error) {
        case FileError::NoAccess:
            return kNoWriteAccess;
        case FileError::NotFound:
            return kFolderMissing;
        case FileError::NoSpace:
            return kNoSpace;
        case FileError::InvalidName:
            return kBadCopyName;
        case FileError::NameTooLong:
            return kCopyNameTooLong;
        case FileError::IsFolder:
            return kFolderInTheWay;
        case FileError::TooLarge:
            return kTooLarge;
        default:
            return kCannotWrite;
    }
}

Failure WriteFailure(FileError error) {
    switch (error) {
        case FileError::Exists:
            return {FailureReason::CopyExists, kCopyExists};  // it appeared while we wrote
        case FileError::IsFolder:
            return {FailureReason::CopyExists, kFolderInTheWay};
        default:
            return {FailureReason::CannotWrite, WriteDetail(error)};
    }
}

// What has the copy's name, and whether it stops the copy: a file the user may replace only
// when asked to, anything else never.
struct NameHolderRule {
    CopyNameHolder holder;
    bool replaceable;
    std::string_view detail;
};

constexpr NameHolderRule kNameHolderRules[] = {
    {CopyNameHolder::OwnFile, true, kCopyExists},
    {CopyNameHolder::ReadOnlyFile, false, kReadOnlyCopy},
    {CopyNameHolder::OtherUsersFile, false, kOtherUsersCopy},
    {CopyNameHolder::Folder, false, kFolderInTheWay},
    {CopyNameHolder::OtherEntry, false, kOtherEntryInTheWay},
};

// Nothing when the copy may be written.
std::optional<Failure> NameTaken(CopyNameHolder holder, bool replaceExisting) {
    for (const NameHolderRule& rule : kNameHolderRules) {
        if (rule.holder == holder && !(rule.replaceable && replaceExisting)) {
            return Failure{FailureReason::CopyExists, rule.detail};
        }
    }
    return std::nullopt;
}

std::string_view DeleteDetail(FileError error) {
    switch (error) {
        case FileError::NoAccess:
            return kReadOnly;
        case FileError::NotRegular:
            return kLinkKept;
        default:
            return kCannotDelete;
    }
}

// Several dropped documents come as one text with every path ended by CR LF. A single name
// that merely holds CR LF is a name with control characters, refused as any other.
bool HoldsSeveralPaths(std::string_view dropText) {
    constexpr std::string_view kLineEnd = "\r\n";
    return dropText.ends_with(kLineEnd) &&
           dropText.find(kLineEnd) < dropText.size() - kLineEnd.size();
}

DropOutcome& Fail(DropOutcome& outcome, const Direction& direction, Failure failure) {
    outcome.statuses.emplace_back(direction.notWritten);
    outcome.failure = failure.reason;
    outcome.failureDetail = failure.detail;
    return outcome;
}

Failure StreamFailure(const StreamResult& result) {
    switch (result.stop) {
        case StreamStop::Done:
            return {};
        case StreamStop::ReadFailed:
            return ReadFailure(result.error);
        case StreamStop::WriteFailed:
            return WriteFailure(result.error);
        case StreamStop::Changed:
            return {FailureReason::CannotRead, kChangedWhileRead};
        case StreamStop::NotAContainer:
            return {FailureReason::WrongPassword, kWrongPassword};
        case StreamStop::TooLarge:
            return {FailureReason::TooLarge, kTooLarge};
        case StreamStop::Mismatch:
            return {FailureReason::CheckFailed, kCheckFailed};
        case StreamStop::Incomplete:
            return {FailureReason::Incomplete, kIncomplete};
    }
    return {FailureReason::CannotRead, kCannotRead};
}

// Progress over the whole flow: the transform, then, when the document is to be deleted, the
// check of its copy, each counted over the document's size.
class FlowProgress {
public:
    explicit FlowProgress(const DropRequest& request)
        : request_(request), passes_(request.deleteOriginal ? 2 : 1) {}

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
        if (request_.progress) {
            request_.progress(static_cast<std::int64_t>(done),
                              static_cast<std::int64_t>(passes_ * size_));
        }
    }

    const DropRequest& request_;
    std::uint64_t passes_;
    std::uint64_t size_ = 0;
};

// Reads the document and writes its copy. Neither direction handles more than a container
// can hold; larger documents are turned away before any of it is read.
StreamResult WriteCopy(const DropRequest& request, const Direction& direction,
                       const std::string& copyPath, FlowProgress& progress) {
    platform::DocumentReader document = platform::DocumentReader::Open(
        request.dropText, static_cast<std::uint64_t>(cipher::kMaxContainerSize));
    if (document.error() != FileError::None) {
        return {StreamStop::ReadFailed, document.error()};
    }
    progress.Begin(document.size());
    return direction.transform(document, {copyPath, document.CopyOptions(request.replaceExisting)},
                               request.password, request.chunkSize, progress.Pass(0));
}

// The document goes only once its copy, read back from disk, is known to be right.
void DeleteOriginal(const DropRequest& request, const Direction& direction,
                    const FlowProgress& progress, DropOutcome& outcome) {
    const StreamResult check = direction.copyIsRight(
        request.dropText, outcome.copyPath, request.password, request.chunkSize, progress.Pass(1));
    if (!check.ok()) {
        outcome.statuses.emplace_back(direction.notDeleted);
        outcome.failure = FailureReason::CheckFailed;
        outcome.failureDetail = kCheckFailed;
        return;
    }
    // The check counts the bytes of the copy, which may be a few short of the document's.
    progress.End();
    const FileError error = platform::DeleteDocument(request.dropText);
    outcome.originalDeleted = error == FileError::None;
    outcome.statuses.emplace_back(outcome.originalDeleted ? direction.deleted
                                                          : direction.notDeleted);
    if (!outcome.originalDeleted) {
        outcome.failureDetail = DeleteDetail(error);
    }
}

DropOutcome Run(const DropRequest& request, const Direction& direction) {
    const CopyPlan plan = direction.plan(request.dropText, platform::NativePathStyle());
    DropOutcome outcome;
    outcome.nameBox = plan.nameBox;
    outcome.extensionBox = plan.extensionBox;
    outcome.refusal = plan.refusal;
    if (plan.refusal) {
        return outcome;
    }
    if (HoldsSeveralPaths(request.dropText)) {
        return Fail(outcome, direction, {FailureReason::CannotRead, kSeveralDocuments});
    }
    // Before the document is read, so that a copy that may not be written costs nothing; the
    // write itself never replaces what appears meanwhile unless asked to.
    if (const std::optional<Failure> taken =
            NameTaken(platform::FindCopyNameHolder(plan.copyPath, request.dropText),
                      request.replaceExisting)) {
        return Fail(outcome, direction, *taken);
    }
    FlowProgress progress(request);
    if (const StreamResult written = WriteCopy(request, direction, plan.copyPath, progress);
        !written.ok()) {
        return Fail(outcome, direction, StreamFailure(written));
    }
    outcome.copyPath = plan.copyPath;
    outcome.statuses.emplace_back(direction.written);

    if (request.deleteOriginal) {
        DeleteOriginal(request, direction, progress, outcome);
    }
    return outcome;
}

std::optional<std::string> CopyToReplace(std::string_view dropText, const Direction& direction) {
    const CopyPlan plan = direction.plan(dropText, platform::NativePathStyle());
    if (plan.refusal || HoldsSeveralPaths(dropText) ||
        platform::FindCopyNameHolder(plan.copyPath, std::string(dropText)) !=
            CopyNameHolder::OwnFile) {
        return std::nullopt;
    }
    return plan.copyPath;
}

}  // namespace

DropOutcome EncryptDroppedDocument(const DropRequest& request) {
    return Run(request, kEncryption);
}

DropOutcome DecryptDroppedDocument(const DropRequest& request) {
    return Run(request, kDecryption);
}

std::optional<std::string> EncryptedCopyToReplace(std::string_view dropText) {
    return CopyToReplace(dropText, kEncryption);
}

std::optional<std::string> DecryptedCopyToReplace(std::string_view dropText) {
    return CopyToReplace(dropText, kDecryption);
}

}  // namespace ruvo::documents
