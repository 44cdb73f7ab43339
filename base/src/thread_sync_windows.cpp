// Mutex and ConditionVariable on the slim reader/writer lock and the condition variable of
// Windows, which wait in the process (on an address) rather than on a kernel event.
#include <windows.h>

#include "ruvo/thread_sync.h"

namespace ruvo {
namespace {

// Both are a pointer-sized word whose all-zero state is the initial one (SRWLOCK_INIT,
// CONDITION_VARIABLE_INIT), and neither needs freeing.
static_assert(sizeof(SRWLOCK) <= detail::kNativeSyncSize &&
              alignof(SRWLOCK) <= alignof(std::max_align_t));
static_assert(sizeof(CONDITION_VARIABLE) <= detail::kNativeSyncSize &&
              alignof(CONDITION_VARIABLE) <= alignof(std::max_align_t));

PSRWLOCK Lock(std::byte* storage) {
    return reinterpret_cast<PSRWLOCK>(storage);
}

PCONDITION_VARIABLE Condition(std::byte* storage) {
    return reinterpret_cast<PCONDITION_VARIABLE>(storage);
}

}  // namespace

Mutex::Mutex() noexcept {
    InitializeSRWLock(Lock(native_));
}

Mutex::~Mutex() = default;

void Mutex::lock() {
    AcquireSRWLockExclusive(Lock(native_));
}

void Mutex::unlock() noexcept {
    ReleaseSRWLockExclusive(Lock(native_));
}

ConditionVariable::ConditionVariable() noexcept {
    InitializeConditionVariable(Condition(native_));
}

ConditionVariable::~ConditionVariable() = default;

void ConditionVariable::wait(std::unique_lock<Mutex>& lock) {
    // Without a time limit it returns only once woken (or spuriously), the lock held again.
    SleepConditionVariableSRW(Condition(native_), Lock(lock.mutex()->native_), INFINITE, 0);
}

void ConditionVariable::notify_all() noexcept {
    WakeAllConditionVariable(Condition(native_));
}

}  // namespace ruvo
