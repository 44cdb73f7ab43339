/*
 * Drives ProgressBar with a clock the test moves by hand and reads back its temporary file:
 * nothing before kDelay, no redraw sooner than kRedrawInterval after the last, and a finished bar
 * that blanks its own line.
 */
#include "ruvo/cli/progress_bar.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace ruvo::cli {
namespace {

using namespace std::chrono_literals;

std::string Written(std::FILE* file) {
    std::fflush(file);
    // ftell gives the length because all output was appended; after fread the position is at the
    // end again, so later output keeps appending.
    std::string text(static_cast<std::size_t>(std::ftell(file)), '\0');
    std::rewind(file);
    EXPECT_EQ(std::fread(text.data(), 1, text.size(), file), text.size());
    return text;
}

TEST(ProgressBarTest, AppearsAfterAMomentThrottlesAndErasesItself) {
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    ProgressBar::Clock::time_point now{};
    {
        ProgressBar bar(out, [&now] { return now; });
        bar.Update(10, 100);
        now += ProgressBar::kDelay - 1ms;
        bar.Update(20, 100);
        EXPECT_EQ(Written(out), "") << "a quick document shows no bar";

        now += 1ms;
        bar.Update(50, 100);
        now += ProgressBar::kRedrawInterval / 2;
        bar.Update(60, 100);  // too soon to redraw
        now += ProgressBar::kRedrawInterval;
        bar.Update(100, 100);
        bar.Finish();
    }
    const std::string bar20(20, '#');
    const std::string dots20(20, '.');
    const std::string full = "\r[" + bar20 + bar20 + "] 100%";
    // At 50 of 100, half of the 40 columns are drawn; the update at 60 never shows.
    EXPECT_EQ(Written(out), "\r[" + bar20 + dots20 + "] 50%" + full + "\r" +
                                std::string(full.size() - 1, ' ') + "\r")
        << "the widest line is blanked out";
    std::fclose(out);
}

}  // namespace
}  // namespace ruvo::cli
