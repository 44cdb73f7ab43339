#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ruvo::cli {

// The tool's standard output and error. Text is UTF-8 inside and leaves in the code set of the
// user's locale. A write that fails (a full disk, a pipe whose reader has gone) ends nothing:
// the documents under way are finished cleanly, and the run reports the loss at its end.
class Output {
public:
    enum class Stream { Out, Err };

    Output();

    // Writes text as it is, or as a line with its line end.
    void Write(Stream stream, std::string_view text);
    void WriteLine(Stream stream, std::string_view text);

    // Flushes both streams and says on standard error, where it can, that standard output lost
    // text; false when either stream lost any text, the progress bar's included.
    [[nodiscard]] bool Finish();

private:
    std::optional<std::string> codeSet_;
    int outError_ = 0;  // the errno of standard output's first failed write
};

}  // namespace ruvo::cli
