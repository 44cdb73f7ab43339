#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ruvo::cli {

// A file the run itself uses, which it never handles as a document.
enum class OwnFile { PasswordFile, SettingsFile };

// One path to hand to a flow, or one that is refused before any flow runs.
struct DocumentItem {
    std::string path;
    std::string refusal;                  // why it is refused before any flow; empty if it is not
    std::optional<OwnFile> ownFile = {};  // refused as one of the run's own files

    // Whether it goes to the flow.
    [[nodiscard]] bool handled() const { return refusal.empty() && !ownFile; }
};

// Turns the paths given into the documents to handle, in the order given. A folder is
// refused unless recursive; then every regular file below it is listed, sorted, without
// entering symbolically linked folders, and every part of it that cannot be walked (a
// folder that cannot be listed, an entry whose kind cannot be read, a path too long for the
// system) is listed in its place with the reason. The list is complete before any copy is written,
// so copies made during the run are never handled again.
[[nodiscard]] std::vector<DocumentItem> ListDocuments(const std::vector<std::string>& paths,
                                                      bool recursive);

}  // namespace ruvo::cli
