/*
 * Sets an environment variable in Windows' own UTF-16 block for the life of a ScopedEnv. It keeps
 * the earlier value as UTF-8 to put back, and removes the variable on destruction when it had
 * none.
 */
#include <windows.h>

#include <string>

#include "ruvo/testing/scoped_env.h"

namespace ruvo::testing {
namespace {

// The process's own environment block, which Ruvo reads with GetEnvironmentVariableW; the C
// runtime's copy of it is not what Ruvo sees.
std::wstring Wide(const std::string& utf8) {
    // The first pass asks only for the length and the second fills a buffer of exactly that size;
    // empty input gives an empty string.
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                        length);
    return wide;
}

std::string Utf8(const std::wstring& wide) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), length,
                        nullptr, nullptr);
    return utf8;
}

void Set(const std::string& name, const char* value) {
    SetEnvironmentVariableW(Wide(name).c_str(), value != nullptr ? Wide(value).c_str() : nullptr);
}

}  // namespace

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
    const std::wstring wideName = Wide(name_);
    // Called with no buffer, this counts the terminating zero and returns zero for an unset
    // variable, which leaves old_ empty. The second call leaves that zero out, so "abc" gives 4,
    // then 3, and the resize drops the zero.
    const DWORD size = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
    if (size > 0) {
        std::wstring old(size, L'\0');
        const DWORD length = GetEnvironmentVariableW(wideName.c_str(), old.data(), size);
        old.resize(length);
        old_ = Utf8(old);
    }
    Set(name_, value);
}

ScopedEnv::~ScopedEnv() {
    Set(name_, old_ ? old_->c_str() : nullptr);
}

}  // namespace ruvo::testing
