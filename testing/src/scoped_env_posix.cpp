/*
 * Sets an environment variable for the life of a ScopedEnv, then on destruction puts back its
 * earlier value, or removes the variable if it had none before.
 */
#include <cstdlib>

#include "ruvo/testing/scoped_env.h"

namespace ruvo::testing {
namespace {

void Set(const std::string& name, const char* value) {
    if (value != nullptr) {
        ::setenv(name.c_str(), value, 1);
    } else {
        ::unsetenv(name.c_str());
    }
}

}  // namespace

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) {
        old_ = old;
    }
    Set(name_, value);
}

ScopedEnv::~ScopedEnv() {
    Set(name_, old_ ? old_->c_str() : nullptr);
}

}  // namespace ruvo::testing
