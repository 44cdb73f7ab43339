#pragma once

#include <string>
#include <vector>

#include "ruvo/cli/document_list.h"
#include "ruvo/cli/options.h"
#include "ruvo/wording/text.h"

namespace ruvo::cli {

// A file the run itself uses, which it never handles as a document: why, and the path by which
// the run knows it.
struct OwnFilePath {
    wording::Text reason;
    std::string path;
};

// The files the run uses: its password file (a file on standard input too, for
// --password-stdin) and the settings file that holds the window's saved password, whichever
// password source is chosen. Encrypting and deleting one of them, or putting a copy in its
// place, would lose the key to everything else the run encrypts.
[[nodiscard]] std::vector<OwnFilePath> FindOwnFiles(const Options& options);

// Sets aside every document that is one of the run's own files. They are known by device and
// inode, so a walk over their folder, another spelling of their path, a link or a hard link to
// them meets them all the same.
void SetAsideOwnFiles(const std::vector<OwnFilePath>& own, std::vector<DocumentItem>& items);

}  // namespace ruvo::cli
