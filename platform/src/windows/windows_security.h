#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ruvo::platform::detail {

using LocalMemory = std::unique_ptr<void, decltype(&LocalFree)>;

// The owner and access list of a file or folder, and the memory holding them.
struct Security {
    LocalMemory descriptor{nullptr, LocalFree};
    PSID owner = nullptr;
    PACL dacl = nullptr;
};

[[nodiscard]] std::optional<Security> NamedSecurity(const std::wstring& path);
[[nodiscard]] std::optional<Security> HandleSecurity(HANDLE handle);

// The user this process runs as, as the token holds it (a TOKEN_USER), and its SID within.
[[nodiscard]] std::optional<std::vector<unsigned char>> CurrentUser();
[[nodiscard]] PSID UserSid(std::vector<unsigned char>& tokenUser);

}  // namespace ruvo::platform::detail
