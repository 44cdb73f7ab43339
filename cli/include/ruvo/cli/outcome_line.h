#pragma once

#include <string>

#include "ruvo/cli/document_list.h"
#include "ruvo/documents/document_outcome.h"

namespace ruvo::cli {

// What the tool prints for one document, and whether the document counts as done.
struct OutcomeLine {
    std::string text;  // without line end
    bool ok = false;
};

// The status texts the window would show, with the copy's path (the document's, for a
// verification, which writes none); or the failure text with its reason; or the refusal. A copy
// whose original could not be deleted as asked counts as a failure, so that a script notices
// the document still there, and its line says why.
// Names are printed as PrintableName gives them.
[[nodiscard]] OutcomeLine DescribeOutcome(const std::string& path,
                                          const documents::DocumentOutcome& outcome);

// A path refused before any flow ran (a folder without --recursive, one of the run's own
// files, whose line ends in a class in brackets as a failure's does).
[[nodiscard]] OutcomeLine DescribeRefusal(const DocumentItem& item);

}  // namespace ruvo::cli
