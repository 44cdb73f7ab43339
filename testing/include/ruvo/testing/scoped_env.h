#pragma once

#include <optional>
#include <string>

namespace ruvo::testing {

namespace detail {
// The system's environment variables, UTF-8; a variable set to nullptr is removed.
[[nodiscard]] std::optional<std::string> GetVariable(const char* name);
void SetVariable(const char* name, const char* value);
}  // namespace detail

// Sets an environment variable (or unsets it, for nullptr) for one scope and puts the old
// value back, so that tests can point the settings file at a temporary folder.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name), old_(detail::GetVariable(name)) {
        detail::SetVariable(name_, value);
    }
    ~ScopedEnv() { detail::SetVariable(name_, old_ ? old_->c_str() : nullptr); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace ruvo::testing
