// Access lists Wine cannot give a file, since it builds them from Unix modes (the owner and
// everyone else): made in memory and judged as the settings file's and its folder's are.
#include <windows.h>
// After windows.h, which defines the types it uses.
#include <gtest/gtest.h>
#include <sddl.h>

#include <cstring>
#include <initializer_list>
#include <vector>

#include "settings_trust_windows.h"

namespace ruvo::platform::detail {
namespace {

// kUser is the account whose trust is judged in every row; kOtherUser is a different account.
constexpr const wchar_t* kUser = L"S-1-5-21-1000-2000-3000-1001";
constexpr const wchar_t* kOtherUser = L"S-1-5-21-1000-2000-3000-1002";
constexpr const wchar_t* kUsersGroup = L"S-1-5-32-545";
constexpr const wchar_t* kEveryone = L"S-1-1-0";
constexpr const wchar_t* kSystem = L"S-1-5-18";
constexpr const wchar_t* kAdministrators = L"S-1-5-32-544";

// A SID from its string form, in memory of its own.
std::vector<BYTE> Sid(const wchar_t* text) {
    // The system allocates the converted SID, which must be freed with LocalFree, so it is copied
    // into a vector of GetLengthSid bytes before being freed.
    PSID sid = nullptr;
    EXPECT_TRUE(ConvertStringSidToSidW(text, &sid)) << "bad SID in the test";
    std::vector<BYTE> bytes(GetLengthSid(sid));
    std::memcpy(bytes.data(), sid, bytes.size());
    LocalFree(sid);
    return bytes;
}

struct Allowing {
    const wchar_t* who;
    ACCESS_MASK rights;
    // ACE flags such as INHERIT_ONLY_ACE. Zero means the entry applies to the object itself.
    BYTE flags = 0;
};

// An access list of allowing entries, in memory of its own.
std::vector<BYTE> Acl(std::initializer_list<Allowing> entries) {
    // Each entry's size is its struct, minus the SidStart DWORD that the SID overlays, plus the
    // SID's own length. Together with the ACL header, the buffer fits the entries exactly.
    DWORD size = sizeof(ACL);
    for (const Allowing& entry : entries) {
        size +=
            static_cast<DWORD>(sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD) + Sid(entry.who).size());
    }
    std::vector<BYTE> acl(size);
    EXPECT_TRUE(InitializeAcl(reinterpret_cast<PACL>(acl.data()), size, ACL_REVISION));
    // The SID is converted again here, so each entry gets a buffer that lives through its
    // AddAccessAllowedAceEx call.
    for (const Allowing& entry : entries) {
        std::vector<BYTE> sid = Sid(entry.who);
        EXPECT_TRUE(AddAccessAllowedAceEx(reinterpret_cast<PACL>(acl.data()), ACL_REVISION,
                                          entry.flags, entry.rights, sid.data()));
    }
    return acl;
}

struct TrustCase {
    const char* what;
    const wchar_t* owner;
    std::initializer_list<Allowing> entries;
    Trust expected;
};

// Reading for everyone, and full access handed down only to what the folder will hold, stay
// Trusted. Any write, append, access-list or delete-child right for another SID makes the list
// WritableByOthers. An owner other than the user gives NotOwned whatever the list says.
const TrustCase kCases[] = {
    {"the user's, the system's and the administrators'",
     kUser,
     {{kUser, FILE_ALL_ACCESS}, {kSystem, FILE_ALL_ACCESS}, {kAdministrators, GENERIC_ALL}},
     Trust::Trusted},
    {"everyone may read",
     kUser,
     {{kUser, FILE_ALL_ACCESS}, {kEveryone, FILE_GENERIC_READ | FILE_GENERIC_EXECUTE}},
     Trust::Trusted},
    {"handed down only to what the folder will hold",
     kUser,
     {{kUser, FILE_ALL_ACCESS}, {kEveryone, GENERIC_ALL, INHERIT_ONLY_ACE | OBJECT_INHERIT_ACE}},
     Trust::Trusted},
    {"the users group may write",
     kUser,
     {{kUser, FILE_ALL_ACCESS}, {kUsersGroup, FILE_GENERIC_WRITE}},
     Trust::WritableByOthers},
    {"another user may append",
     kUser,
     {{kUser, FILE_ALL_ACCESS}, {kOtherUser, FILE_APPEND_DATA}},
     Trust::WritableByOthers},
    {"another user may change the access list",
     kUser,
     {{kUser, FILE_ALL_ACCESS}, {kOtherUser, WRITE_DAC}},
     Trust::WritableByOthers},
    {"another user may replace what the folder holds",
     kUser,
     {{kUser, FILE_ALL_ACCESS}, {kOtherUser, FILE_DELETE_CHILD}},
     Trust::WritableByOthers},
    {"owned by another user", kOtherUser, {{kUser, FILE_ALL_ACCESS}}, Trust::NotOwned},
};

TEST(SettingsTrustWindowsTest, OnlyTheUserAndThoseWhoMayWriteAnythingMayWrite) {
    std::vector<BYTE> user = Sid(kUser);
    // The row's description goes into the failure message, so a failing row names itself.
    for (const TrustCase& row : kCases) {
        std::vector<BYTE> owner = Sid(row.owner);
        std::vector<BYTE> acl = Acl(row.entries);
        EXPECT_EQ(TrustOf(owner.data(), reinterpret_cast<PACL>(acl.data()), user.data()),
                  row.expected)
            << row.what;
    }
}

TEST(SettingsTrustWindowsTest, NoAccessListLetsEveryoneWrite) {
    std::vector<BYTE> user = Sid(kUser);
    // The user owns the file, so ownership passes and the null access list alone decides the
    // result.
    EXPECT_EQ(TrustOf(user.data(), nullptr, user.data()), Trust::WritableByOthers);
}

}  // namespace
}  // namespace ruvo::platform::detail
