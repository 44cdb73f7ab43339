#include "ruvo/cli/outcome_line.h"

#include "ruvo/cli/printable_name.h"
#include "ruvo/language/catalogue.h"
#include "ruvo/wording/outcome_words.h"

namespace ruvo::cli {

namespace {

using wording::OutcomeWords;

// The lines speak the language the user's locale asks for, chosen once.
std::string Text(wording::Text text) {
    static const language::Catalogue catalogue(language::UserLanguage());
    return catalogue.Say(text);
}

// The last status with the flow's reason, then its class in brackets, which scripts can
// match on.
std::string Failure(const OutcomeWords& words) {
    std::string text = words.statuses.empty() ? std::string() : Text(words.statuses.back());
    if (words.reason) {
        text += " " + Text(*words.reason);
    }
    text += " (" + Text(*words.failureClass) + ")";
    return text;
}

}  // namespace

OutcomeLine DescribeOutcome(const std::string& path, const documents::DocumentOutcome& outcome) {
    const OutcomeWords words = wording::WordsFor(outcome);
    if (words.refusal) {
        return {PrintableName(path) + ": " + Text(*words.refusal), false};
    }
    if (words.failureClass) {
        return {PrintableName(path) + ": " + Failure(words), false};
    }
    std::string text = Text(words.statuses.front()) + " " + PrintableName(outcome.copyPath);
    for (std::size_t i = 1; i < words.statuses.size(); ++i) {
        text += "; " + Text(words.statuses[i]);
    }
    if (words.reason) {
        text += " " + Text(*words.reason);  // why the document is still there
    }
    return {std::move(text), outcome.succeeded()};
}

OutcomeLine DescribeRefusal(const std::string& path, const std::string& reason) {
    return {PrintableName(path) + ": " + reason, false};
}

}  // namespace ruvo::cli
