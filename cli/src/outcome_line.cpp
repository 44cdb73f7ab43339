#include "ruvo/cli/outcome_line.h"

#include "ruvo/cli/printable_name.h"

namespace ruvo::cli {

namespace {

using documents::FailureReason;

const char* ReasonText(FailureReason reason) {
    switch (reason) {
        case FailureReason::None:
            return "";
        case FailureReason::CannotRead:
            return "cannot read the document";
        case FailureReason::WrongPassword:
            return "wrong password";
        case FailureReason::TooLarge:
            return "the document is too large";
        case FailureReason::CannotWrite:
            return "cannot write the copy";
        case FailureReason::CheckFailed:
            return "the copy read back did not match";
        case FailureReason::CopyExists:
            return "the copy's name is taken";
        case FailureReason::Incomplete:
            return "not a whole encrypted document";
    }
    return "";
}

// The flow's own reason first, then ours in brackets, which scripts can match on.
std::string Failure(const documents::DropOutcome& outcome) {
    std::string text = outcome.statuses.empty() ? std::string() : outcome.statuses.back();
    if (!outcome.failureDetail.empty()) {
        text += " " + outcome.failureDetail;
    }
    const std::string reason = ReasonText(outcome.failure);
    if (!reason.empty()) {
        text += " (" + reason + ")";
    }
    return text;
}

}  // namespace

OutcomeLine DescribeOutcome(const std::string& path, const documents::DropOutcome& outcome,
                            bool deleteAsked) {
    if (outcome.refusal) {
        return {PrintableName(path) + ": " + outcome.refusal->text, false};
    }
    if (outcome.failure != FailureReason::None || outcome.copyPath.empty()) {
        return {PrintableName(path) + ": " + Failure(outcome), false};
    }
    std::string text = outcome.statuses.empty() ? std::string() : outcome.statuses.front();
    text += " " + PrintableName(outcome.copyPath);
    for (std::size_t i = 1; i < outcome.statuses.size(); ++i) {
        text += "; " + outcome.statuses[i];
    }
    const bool kept = deleteAsked && !outcome.originalDeleted;
    if (kept && !outcome.failureDetail.empty()) {
        text += " " + outcome.failureDetail;  // why the document is still there
    }
    return {std::move(text), !kept};
}

OutcomeLine DescribeRefusal(const std::string& path, const std::string& reason) {
    return {PrintableName(path) + ": " + reason, false};
}

}  // namespace ruvo::cli
