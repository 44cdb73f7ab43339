#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>

namespace ruvo::cli {

// A one-line progress bar on a terminal. It appears only once a document has taken longer
// than a moment, redraws a few times a second at most, and erases itself when done.
class ProgressBar {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr auto kDelay = std::chrono::milliseconds(400);
    static constexpr auto kRedrawInterval = std::chrono::milliseconds(100);

    // out receives the bar; now is the clock (replaceable in tests).
    explicit ProgressBar(std::FILE* out, std::function<Clock::time_point()> now = Clock::now);
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    void Update(std::int64_t done, std::int64_t total);
    // Erases the bar if it was drawn, so that the next line starts clean.
    void Finish();

private:
    std::FILE* out_;
    std::function<Clock::time_point()> now_;
    Clock::time_point start_;
    Clock::time_point lastDrawn_;
    bool drawn_ = false;
};

}  // namespace ruvo::cli
