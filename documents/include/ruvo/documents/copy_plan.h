#pragma once

#include <string>
#include <string_view>

#include "ruvo/documents/document_outcome.h"
#include "ruvo/platform/path_style.h"

namespace ruvo::documents {

// What the name of a document decides before any file is touched.
struct CopyPlan {
    std::string baseName;   // of the path
    std::string extension;  // of the path
    NameRefusal refusal = NameRefusal::None;
    std::string copyPath;  // the copy to write; empty when refused
};

// The encrypted copy: folder part, base name, "-加密-", extension. The password is left out
// so that the name gives nothing away; copies named with it still decrypt.
[[nodiscard]] CopyPlan PlanEncryptedCopy(std::string_view path, platform::PathStyle style);

// The decrypted copy: folder part, the base name's encrypted prefix (the text before its
// first "-加密-", or before the next one when the name begins with it), "_解密_", extension.
[[nodiscard]] CopyPlan PlanDecryptedCopy(std::string_view path, platform::PathStyle style);

// The copy of the operation's direction; a verification writes none and refuses no name.
[[nodiscard]] CopyPlan PlanCopy(Operation operation, std::string_view path,
                                platform::PathStyle style);

}  // namespace ruvo::documents
