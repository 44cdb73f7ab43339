#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ruvo/documents/message.h"
#include "ruvo/platform/path_style.h"

namespace ruvo::documents {

// What the names of a drop decide before any file is touched.
struct CopyPlan {
    std::string nameBox;             // base name of the dropped path
    std::string extensionBox;        // its extension
    std::optional<Message> refusal;  // set when the name is refused
    std::string copyPath;            // the copy to write; empty when refused
};

// The encrypted copy: folder part, base name, "-加密-", extension. The password is left out
// so that the name gives nothing away; copies named with it still decrypt.
[[nodiscard]] CopyPlan PlanEncryptedCopy(std::string_view dropText, platform::PathStyle style);

// The decrypted copy: folder part, the base name before its first "-加密-", "_解密_",
// extension.
[[nodiscard]] CopyPlan PlanDecryptedCopy(std::string_view dropText, platform::PathStyle style);

}  // namespace ruvo::documents
