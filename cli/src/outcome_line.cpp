#include "ruvo/cli/outcome_line.h"

#include <string>
#include <vector>

#include "ruvo/cli/words.h"
#include "ruvo/wording/outcome_words.h"
#include "ruvo/wording/printable_name.h"

namespace ruvo::cli {

using wording::PrintableName;

using wording::OutcomeWords;

OutcomeLine DescribeOutcome(const std::string& path, const documents::DocumentOutcome& outcome) {
    const OutcomeWords words = wording::WordsFor(outcome);
    if (words.refusal) {
        return {PrintableName(path) + ": " + Translate(*words.refusal) + " (" +
                    Translate(*words.failureClass) + ")",
                false};
    }
    // The flow's reason stands beside the last status: why the copy was not made, or why the
    // document is still there.
    const std::vector<std::string> lines =
        wording::StatusLines(words, [](wording::Text text) { return Translate(text); });
    if (words.failureClass) {
        // Then the class in brackets, which scripts can match on.
        const std::string last = lines.empty() ? std::string() : lines.back();
        return {PrintableName(path) + ": " + last + " (" + Translate(*words.failureClass) + ")",
                false};
    }
    // A copy's line names the copy; a verification's, which writes none, the document.
    const bool verified = outcome.end == documents::FlowEnd::Verified;
    std::string text = lines.front() + " " + PrintableName(verified ? path : outcome.copyPath);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        text += "; " + lines[i];
    }
    return {std::move(text), outcome.ok()};
}

OutcomeLine DescribeRefusal(const DocumentItem& item) {
    const Refusal& refusal = *item.refusal;
    return {PrintableName(item.path) + ": " + Translate(refusal.reason, {refusal.detail}) + " (" +
                Translate(refusal.failureClass) + ")",
            false};
}

}  // namespace ruvo::cli
