// Mutex and ConditionVariable where the standard library's are the system's own (POSIX
// threads underneath).
#include <condition_variable>
#include <memory>
#include <new>

#include "ruvo/thread_sync.h"

namespace ruvo {
namespace {

template <typename Native>
Native& As(std::byte* storage) {
    return *std::launder(reinterpret_cast<Native*>(storage));
}

}  // namespace

static_assert(sizeof(std::mutex) <= detail::kNativeSyncSize &&
              alignof(std::mutex) <= alignof(std::max_align_t));
static_assert(sizeof(std::condition_variable) <= detail::kNativeSyncSize &&
              alignof(std::condition_variable) <= alignof(std::max_align_t));

Mutex::Mutex() noexcept {
    new (native_) std::mutex;
}

Mutex::~Mutex() {
    std::destroy_at(&As<std::mutex>(native_));
}

void Mutex::lock() {
    As<std::mutex>(native_).lock();
}

void Mutex::unlock() noexcept {
    As<std::mutex>(native_).unlock();
}

ConditionVariable::ConditionVariable() noexcept {
    new (native_) std::condition_variable;
}

ConditionVariable::~ConditionVariable() {
    std::destroy_at(&As<std::condition_variable>(native_));
}

void ConditionVariable::wait(std::unique_lock<Mutex>& lock) {
    // The standard condition variable waits on a lock of the standard mutex: the same mutex,
    // held by the caller's lock throughout.
    std::unique_lock<std::mutex> native(As<std::mutex>(lock.mutex()->native_), std::adopt_lock);
    As<std::condition_variable>(native_).wait(native);
    native.release();
}

void ConditionVariable::notify_all() noexcept {
    As<std::condition_variable>(native_).notify_all();
}

}  // namespace ruvo
