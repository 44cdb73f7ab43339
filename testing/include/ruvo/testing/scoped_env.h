#pragma once

#include <optional>
#include <string>

namespace ruvo::testing {

// Sets an environment variable (or unsets it, for nullptr) for one scope and puts the old
// value back, so that tests can point the settings file at a temporary folder. Names and
// values are UTF-8.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

}  // namespace ruvo::testing
