#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "ruvo/platform/settings_lock.h"

namespace ruvo::platform {
namespace {

// Long enough for a save, however slow the disk; a holder that hangs longer is passed by.
constexpr DWORD kLongestWaitMs = 30'000;

// A mutex of the user's session, named after the settings file: a name may not hold the path's
// backslashes, so it holds the path's FNV-1a hash.
std::wstring MutexName(std::string_view settingsPath) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : settingsPath) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    constexpr std::wstring_view kDigits = L"0123456789abcdef";
    std::wstring name = L"Local\\Ruvo.Settings.";
    for (int shift = 60; shift >= 0; shift -= 4) {
        name.push_back(kDigits[(hash >> shift) & 0xF]);
    }
    return name;
}

}  // namespace

struct SettingsLock::Native {
    HANDLE mutex = nullptr;
    bool held = false;
};

SettingsLock::SettingsLock(const std::string& settingsPath) : native_(std::make_unique<Native>()) {
    native_->mutex = CreateMutexW(nullptr, FALSE, MutexName(settingsPath).c_str());
    if (native_->mutex == nullptr) {
        return;
    }
    // An abandoned mutex was held by a process that ended in its save: ours now.
    const DWORD waited = WaitForSingleObject(native_->mutex, kLongestWaitMs);
    native_->held = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
}

SettingsLock::~SettingsLock() {
    if (native_->held) {
        ReleaseMutex(native_->mutex);
    }
    if (native_->mutex != nullptr) {
        CloseHandle(native_->mutex);
    }
}

}  // namespace ruvo::platform
