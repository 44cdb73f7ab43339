#include "settings_trust_windows.h"

#include <array>

namespace ruvo::platform::detail {
namespace {

// Rights that let someone change what the file holds, or put another file in its folder's
// place: what the group and other users' write bits are on POSIX systems.
constexpr ACCESS_MASK kWriteRights = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_DELETE_CHILD |
                                     WRITE_DAC | WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL;
// Those who may write anything anyway: the system and the administrators.
constexpr std::array<WELL_KNOWN_SID_TYPE, 2> kAlwaysTrusted = {WinLocalSystemSid,
                                                               WinBuiltinAdministratorsSid};

bool IsTrustedWriter(PSID sid, PSID user) {
    if (EqualSid(sid, user)) {
        return true;
    }
    for (const WELL_KNOWN_SID_TYPE known : kAlwaysTrusted) {
        if (IsWellKnownSid(sid, known)) {
            return true;
        }
    }
    return false;
}

// Whether an entry of the access list lets anyone but the user (and those who may write
// anything) write.
bool WritableByOthers(PACL dacl, PSID user) {
    if (dacl == nullptr) {
        return true;
    }
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
        void* entry = nullptr;
        if (!GetAce(dacl, i, &entry)) {
            return true;  // an access list that cannot be read is not trusted
        }
        const auto* header = static_cast<const ACE_HEADER*>(entry);
        // Entries only handed down to what the folder will hold do not apply to it.
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE || (header->AceFlags & INHERIT_ONLY_ACE)) {
            continue;
        }
        auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(entry);
        if ((allowed->Mask & kWriteRights) != 0 &&
            !IsTrustedWriter(reinterpret_cast<PSID>(&allowed->SidStart), user)) {
            return true;
        }
    }
    return false;
}

}  // namespace

Trust TrustOf(PSID owner, PACL dacl, PSID user) {
    if (owner == nullptr || !EqualSid(owner, user)) {
        return Trust::NotOwned;
    }
    return WritableByOthers(dacl, user) ? Trust::WritableByOthers : Trust::Trusted;
}

}  // namespace ruvo::platform::detail
