#include <signal.h>

#include <array>
#include <atomic>
#include <cstddef>

#include "ruvo/cli/interruption.h"

namespace ruvo::cli {
namespace {

constexpr std::array<int, 3> kStopSignals = {SIGINT, SIGTERM, SIGHUP};

// What the handler may touch: lock-free atomics only.
std::atomic<documents::CancelToken*> gToken{nullptr};
std::atomic<bool> gInterrupted{false};
std::array<struct sigaction, kStopSignals.size()> gFormer{};

static_assert(std::atomic<documents::CancelToken*>::is_always_lock_free);
static_assert(std::atomic<bool>::is_always_lock_free);

// The first request cancels; one more ends the process as the signal's default would.
void OnStopSignal(int signal) {
    if (gInterrupted.exchange(true)) {
        ::signal(signal, SIG_DFL);
        ::raise(signal);
        return;
    }
    if (documents::CancelToken* token = gToken.load()) {
        token->Cancel();
    }
}

}  // namespace

InterruptionGuard::InterruptionGuard(documents::CancelToken& token) {
    gInterrupted.store(false);
    gToken.store(&token);
    struct sigaction action {};
    action.sa_handler = &OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
        ::sigaction(kStopSignals[i], &action, &gFormer[i]);
    }
}

InterruptionGuard::~InterruptionGuard() {
    for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
        ::sigaction(kStopSignals[i], &gFormer[i], nullptr);
    }
    gToken.store(nullptr);
}

bool InterruptionGuard::Interrupted() const {
    return gInterrupted.load();
}

// A POSIX process ends when the run returns; nothing waits for it.
void InterruptionGuard::Finished() {}

}  // namespace ruvo::cli
