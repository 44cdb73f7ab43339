#pragma once

#include <atomic>

namespace ruvo::documents {

// The caller's word that a running flow is to stop. The flow looks at it between pieces, from
// its own thread, while the caller may set it from any other; once set it stays set. A flow
// that sees it drops its unnamed copy and leaves the document as it was (see Fault::Cancelled).
class CancelToken {
public:
    void Cancel() noexcept { cancelled_.store(true, std::memory_order_relaxed); }
    [[nodiscard]] bool cancelled() const noexcept {
        return cancelled_.load(std::memory_order_relaxed);
    }

private:
    std::atomic<bool> cancelled_{false};
};

}  // namespace ruvo::documents
