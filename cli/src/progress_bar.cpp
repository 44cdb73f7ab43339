#include "ruvo/cli/progress_bar.h"

#include <algorithm>
#include <string>

namespace ruvo::cli {

namespace {

constexpr int kBarWidth = 40;
constexpr const char* kEraseLine = "\r\033[K";

std::string Render(std::int64_t done, std::int64_t total) {
    const double fraction =
        total > 0 ? static_cast<double>(std::min(done, total)) / static_cast<double>(total) : 0.0;
    const int filled = static_cast<int>(fraction * kBarWidth);
    std::string line = "\r[";
    line.append(static_cast<std::size_t>(filled), '#');
    line.append(static_cast<std::size_t>(kBarWidth - filled), '.');
    line += "] " + std::to_string(static_cast<int>(fraction * 100)) + "%";
    return line;
}

}  // namespace

ProgressBar::ProgressBar(std::FILE* out, std::function<Clock::time_point()> now)
    : out_(out), now_(std::move(now)), start_(now_()) {}

ProgressBar::~ProgressBar() {
    Finish();
}

void ProgressBar::Update(std::int64_t done, std::int64_t total) {
    const Clock::time_point now = now_();
    if (now - start_ < kDelay || (drawn_ && now - lastDrawn_ < kRedrawInterval)) {
        return;
    }
    std::fputs(Render(done, total).c_str(), out_);
    std::fflush(out_);
    lastDrawn_ = now;
    drawn_ = true;
}

void ProgressBar::Finish() {
    if (drawn_) {
        std::fputs(kEraseLine, out_);
        std::fflush(out_);
        drawn_ = false;
    }
}

}  // namespace ruvo::cli
