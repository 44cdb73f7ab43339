#pragma once

#include <vector>

#include "ruvo/cli/document_list.h"
#include "ruvo/cli/options.h"

namespace ruvo::cli {

// Sets aside every document that is a file the run itself uses: its password file (a file on
// standard input too, for --password-stdin) and the settings file that holds the window's
// saved password, whichever password source is chosen. Encrypting and deleting one of them
// would lose the key to everything else the run encrypts. They are known by device and inode,
// so a walk over their folder, another spelling of their path, a link or a hard link to them
// meets them all the same.
void SetAsideOwnFiles(const Options& options, std::vector<DocumentItem>& items);

}  // namespace ruvo::cli
