#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ruvo/platform/file_identity.h"
#include "ruvo/platform/folder.h"

namespace ruvo::platform {

// A folder on the way from where the user pointed down to a document, as it was found.
struct FolderStep {
    std::string name;
    FileIdentity identity;
};

// Where a document is: the folder the user named (through its links, as the user meant them),
// the folders below it that a walk went down (never through a link), and the document's name
// there. What was found there when the run looked, the start and the document itself, is
// noted, so that whatever is put in their place meanwhile (a folder swapped for a link to
// somewhere else, another file under the document's name) is told apart and left alone.
struct DocumentPlace {
    std::string path;   // as the user sees it: the name rules and messages take it
    std::string start;  // the folder the user named, or "." for the working folder
    std::optional<FileIdentity> startIdentity;             // none: whatever is there
    std::shared_ptr<const std::vector<FolderStep>> below;  // none: the document is in start
    std::string name;                                      // the document's, in its folder
    std::optional<FileIdentity> identity;                  // none: whatever is there
    // Whether the user named the document itself, so that a link at its name leads to what is
    // read (it is never deleted); a document a walk found is never read through a link.
    bool named = true;
};

// A path the user named, as it is found when it is opened.
[[nodiscard]] DocumentPlace PlaceOfPath(const std::string& path);

// The same, with the folder and the document found there now noted, so that a later look
// handles only those.
[[nodiscard]] DocumentPlace NotedPlaceOfPath(const std::string& path);

// Opens the document's folder: the start through its links, each folder below without
// following one. A folder that is not the one noted, or a link or file where a folder was,
// fails as Replaced; one that is gone as NotFound.
[[nodiscard]] Folder OpenPlaceFolder(const DocumentPlace& place);

}  // namespace ruvo::platform
