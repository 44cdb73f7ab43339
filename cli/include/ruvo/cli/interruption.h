#pragma once

#include "ruvo/documents/cancel_token.h"

namespace ruvo::cli {

// While it lives, a request from outside to stop the tool (Ctrl+C, SIGTERM and SIGHUP on POSIX
// systems; Ctrl+C, Ctrl+Break, the console window closed, a logoff or a shutdown on Windows)
// cancels the token instead of ending the process, so that the copy in progress is dropped
// unnamed and the run can say what became of it before it ends. A second Ctrl+C or SIGTERM
// ends the process at once, as without this guard. On Windows a closed console gives the
// process only a few seconds: the event's handler waits for Finished() within them.
// One at a time per process.
class InterruptionGuard {
public:
    explicit InterruptionGuard(documents::CancelToken& token);
    ~InterruptionGuard();

    InterruptionGuard(const InterruptionGuard&) = delete;
    InterruptionGuard& operator=(const InterruptionGuard&) = delete;

    // Whether a request came.
    [[nodiscard]] bool Interrupted() const;
    // The run has let go of every file: a process waiting to end may end.
    void Finished();
};

}  // namespace ruvo::cli
