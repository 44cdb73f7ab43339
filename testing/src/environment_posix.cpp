/*
 * Reads and sets one variable of the process's environment through the C library; a null value
 * removes the variable instead of setting it.
 */
#include <stdlib.h>

#include "ruvo/testing/scoped_env.h"

namespace ruvo::testing::detail {

std::optional<std::string> GetVariable(const char* name) {
    const char* value = ::getenv(name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

void SetVariable(const char* name, const char* value) {
    if (value != nullptr) {
        ::setenv(name, value, 1);
    } else {
        ::unsetenv(name);
    }
}

}  // namespace ruvo::testing::detail
