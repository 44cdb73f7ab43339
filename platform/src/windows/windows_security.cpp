/*
 * Reads the owner and access list of a file or folder, by path or by open handle, into a Security
 * whose descriptor frees itself. CurrentUser fetches the TOKEN_USER of the process's own token,
 * and UserSid points at the SID inside that buffer.
 */
#include "windows_security.h"

// After windows.h, which defines the types they use.
#include <aclapi.h>

#include "ruvo/platform/windows/handle.h"

namespace ruvo::platform::detail {
namespace {

// Only owner and DACL are asked for; group and SACL are passed as null.
constexpr SECURITY_INFORMATION kOwnerAndDacl =
    OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;

}  // namespace

std::optional<Security> NamedSecurity(const std::wstring& path) {
    Security security;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, kOwnerAndDacl, &security.owner, nullptr,
                              &security.dacl, nullptr, &descriptor) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    // owner and dacl point into this descriptor, so it is kept with them and freed by LocalFree
    // when the Security goes.
    security.descriptor.reset(descriptor);
    return security;
}

std::optional<Security> HandleSecurity(HANDLE handle) {
    Security security;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(handle, SE_FILE_OBJECT, kOwnerAndDacl, &security.owner, nullptr,
                        &security.dacl, nullptr, &descriptor) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    security.descriptor.reset(descriptor);
    return security;
}

std::optional<std::vector<unsigned char>> CurrentUser() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        return std::nullopt;
    }
    const Handle tokenOwner(token);
    DWORD size = 0;
    // The first call, with no buffer, only reports the size the TOKEN_USER needs; size stays 0 if
    // it could not.
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size);
    if (size == 0 || !GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
        return std::nullopt;
    }
    return buffer;
}

PSID UserSid(std::vector<unsigned char>& tokenUser) {
    return reinterpret_cast<TOKEN_USER*>(tokenUser.data())->User.Sid;
}

}  // namespace ruvo::platform::detail
