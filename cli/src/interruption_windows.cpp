#include <windows.h>

#include <atomic>

#include "ruvo/cli/interruption.h"

namespace ruvo::cli {
namespace {

// Windows ends the process once the handler of a closed console, a logoff or a shutdown
// returns, and at the latest about five seconds after the event: the handler waits a little
// less for the run to drop its copy.
constexpr DWORD kWaitForRunMs = 4500;

std::atomic<documents::CancelToken*> gToken{nullptr};
std::atomic<bool> gInterrupted{false};
// Set by Finished(); a handler waiting for the run to let go of its files wakes on it.
HANDLE gFinished = nullptr;

bool EndsTheProcess(DWORD event) {
    return event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT;
}

// Runs on a thread of its own that Windows starts for the event.
BOOL WINAPI OnConsoleEvent(DWORD event) {
    const bool again = gInterrupted.exchange(true);
    if (again && !EndsTheProcess(event)) {
        return FALSE;  // a second Ctrl+C: the default handler ends the process
    }
    if (documents::CancelToken* token = gToken.load()) {
        token->Cancel();
    }
    if (EndsTheProcess(event) && gFinished != nullptr) {
        WaitForSingleObject(gFinished, kWaitForRunMs);
    }
    return TRUE;
}

}  // namespace

InterruptionGuard::InterruptionGuard(documents::CancelToken& token) {
    gInterrupted.store(false);
    gToken.store(&token);
    gFinished = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

InterruptionGuard::~InterruptionGuard() {
    Finished();
    SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
    gToken.store(nullptr);
    // The handle stays open: a handler thread may still be waiting on it as the process ends.
}

bool InterruptionGuard::Interrupted() const {
    return gInterrupted.load();
}

void InterruptionGuard::Finished() {
    if (gFinished != nullptr) {
        SetEvent(gFinished);
    }
}

}  // namespace ruvo::cli
