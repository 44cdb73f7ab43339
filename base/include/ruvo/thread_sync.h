#pragma once

#include <cstddef>
#include <mutex>

namespace ruvo {

namespace detail {
// Room for the native lock or condition of every platform; each one's source checks that it
// fits.
inline constexpr std::size_t kNativeSyncSize = 64;
}  // namespace detail

// A mutex and a condition variable on the system's own primitives. On Windows these are the
// slim reader/writer lock and its condition variable: std::condition_variable there goes
// through a POSIX-thread emulation that makes every wait a trip through the kernel's event
// objects, which under Wine costs about half a millisecond per hand-over. Elsewhere they are
// std::mutex and std::condition_variable.
class Mutex {
public:
    Mutex() noexcept;
    ~Mutex();
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void lock();
    void unlock() noexcept;

private:
    friend class ConditionVariable;
    alignas(std::max_align_t) std::byte native_[detail::kNativeSyncSize];
};

class ConditionVariable {
public:
    ConditionVariable() noexcept;
    ~ConditionVariable();
    ConditionVariable(const ConditionVariable&) = delete;
    ConditionVariable& operator=(const ConditionVariable&) = delete;

    // Releases the lock, sleeps until notified (or woken spuriously) and locks again.
    void wait(std::unique_lock<Mutex>& lock);

    template <typename Predicate>
    void wait(std::unique_lock<Mutex>& lock, Predicate ready) {
        while (!ready()) {
            wait(lock);
        }
    }

    void notify_all() noexcept;

private:
    alignas(std::max_align_t) std::byte native_[detail::kNativeSyncSize];
};

}  // namespace ruvo
