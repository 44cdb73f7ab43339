#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ruvo/platform/document_place.h"
#include "ruvo/wording/text.h"

namespace ruvo::cli {

// Why a path is refused before any flow runs.
struct Refusal {
    wording::Text reason;
    wording::Text failureClass;  // in brackets after the reason, for scripts to match
    std::string detail = {};     // the system's own words, in the reason's place %1
};

// One path to hand to a flow, or one that is refused before any flow runs.
struct DocumentItem {
    std::string path;
    // Where the document was found, so that the flow handles it there and nothing else.
    platform::DocumentPlace place = {};
    std::optional<Refusal> refusal = {};

    // Whether it goes to the flow.
    [[nodiscard]] bool IsHandled() const { return !refusal; }
};

// Turns the paths given into the documents to handle, in the order given, each with its place
// and what was found there noted. A folder is refused unless recursive; then every regular
// file below it is listed, sorted, without entering symbolically linked folders, and every part of
// it that cannot be walked (a folder that cannot be listed, an entry whose kind cannot be read, a
// path too long for the system) is listed in its place with the reason. The list is complete before
// any copy is written, so copies made during the run are never handled again.
[[nodiscard]] std::vector<DocumentItem> ListDocuments(const std::vector<std::string>& paths,
                                                      bool recursive);

}  // namespace ruvo::cli
