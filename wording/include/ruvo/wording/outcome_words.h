#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ruvo/documents/document_outcome.h"
#include "ruvo/wording/text.h"

// What the front ends say about a document flow's outcome, as texts of the table.
namespace ruvo::wording {

struct OutcomeWords {
    // The window's status texts in the order it shows them; none for a refused name.
    std::vector<Text> statuses;
    // Why the copy was not made or the document not deleted, shown beside the last status.
    std::optional<Text> reason;
    // What fills the reason's places, in turn: the byte near which a strong file is damaged.
    std::vector<std::string> reasonArguments;
    // The class of a failure or a refused name for the command-line tool's brackets; none when
    // the copy was written and checked (a document that could not be deleted has only its
    // reason).
    std::optional<Text> failureClass;
    // The message box of a refused name; its title is Text::RefusalTitle.
    std::optional<Text> refusal;
};

[[nodiscard]] OutcomeWords WordsFor(const documents::DocumentOutcome& outcome);

// What the window's status line says while a flow runs: %1 the document's name, %2 the
// percentage done.
[[nodiscard]] Text RunningWords(documents::Operation operation);

// The window's answer to several documents dropped at once: none of them is handled.
[[nodiscard]] OutcomeWords SeveralDocumentsWords(documents::Operation operation);

// Turns a text of the table into the words of one language, UTF-8.
using Translation = std::function<std::string(Text)>;

// The status lines in turn, UTF-8: each status with the document's name in its place, if it
// has one, the last with its reason after a space; in the table's own words unless a
// translation is given.
[[nodiscard]] std::vector<std::string> StatusLines(const OutcomeWords& words,
                                                   const Translation& translate = {},
                                                   std::string_view document = {});

}  // namespace ruvo::wording
