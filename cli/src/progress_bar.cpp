#include "ruvo/cli/progress_bar.h"

#include <algorithm>
#include <string>

namespace ruvo::cli {

namespace {

constexpr int kBarWidth = 40;
// The widest line the bar draws: "[", the bar, "] " and "100%". It is erased by writing blanks
// over it, which every terminal shows alike; a Windows console prints escape sequences as text
// unless told otherwise.
constexpr std::size_t kLineWidth = 1 + kBarWidth + 2 + 4;

std::string EraseLine() {
    return "\r" + std::string(kLineWidth, ' ') + "\r";
}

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
        std::fputs(EraseLine().c_str(), out_);
        std::fflush(out_);
        drawn_ = false;
    }
}

}  // namespace ruvo::cli
