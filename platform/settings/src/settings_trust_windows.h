#pragma once

#include <windows.h>

namespace ruvo::platform::detail {

enum class Trust { Trusted, NotOwned, WritableByOthers };

// Whether a file or folder with this owner and access list is the user's alone to change: owned
// by the user, and no allowing entry that applies to it lets anyone else write but the system
// and the administrators, who may write anything anyway. No access list lets everyone write.
[[nodiscard]] Trust TrustOf(PSID owner, PACL dacl, PSID user);

}  // namespace ruvo::platform::detail
