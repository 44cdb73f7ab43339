#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>

#include "ruvo/app/end_requests.h"

namespace ruvo::app {
namespace {

constexpr std::array<int, 3> kEndSignals = {SIGTERM, SIGHUP, SIGINT};

// The pipe's writing end, for the handler: the one thing it may touch.
volatile std::sig_atomic_t gWriteEnd = -1;

// Only async-signal-safe calls here: one byte into the pipe wakes the event loop. A full pipe
// already holds a request, so a lost byte loses nothing.
void OnEndSignal(int signal) {
    const int savedErrno = errno;
    const char byte = static_cast<char>(signal);
    static_cast<void>(::write(gWriteEnd, &byte, 1));
    errno = savedErrno;
}

bool MakePipe(std::array<int, 2>& ends) {
    if (::pipe(ends.data()) != 0) {
        return false;
    }
    for (const int end : ends) {
        ::fcntl(end, F_SETFD, FD_CLOEXEC);
        ::fcntl(end, F_SETFL, ::fcntl(end, F_GETFL) | O_NONBLOCK);
    }
    return true;
}

}  // namespace

struct EndRequests::Native {
    std::array<int, 2> pipe = {-1, -1};
    std::array<struct sigaction, kEndSignals.size()> former{};
    std::unique_ptr<QSocketNotifier> notifier;
};

EndRequests::EndRequests(QObject* parent) : QObject(parent), native_(std::make_unique<Native>()) {
    if (!MakePipe(native_->pipe)) {
        return;  // the signals keep their own way: the saves made as the password changes stand
    }
    gWriteEnd = native_->pipe[1];
    native_->notifier = std::make_unique<QSocketNotifier>(native_->pipe[0], QSocketNotifier::Read);
    connect(native_->notifier.get(), &QSocketNotifier::activated, this, [this] {
        char bytes[64];
        while (::read(native_->pipe[0], bytes, sizeof bytes) > 0) {
        }
        emit requested();
    });
    struct sigaction action {};
    action.sa_handler = &OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kEndSignals.size(); ++i) {
        ::sigaction(kEndSignals[i], &action, &native_->former[i]);
    }
}

EndRequests::~EndRequests() {
    if (native_->pipe[0] < 0) {
        return;
    }
    for (std::size_t i = 0; i < kEndSignals.size(); ++i) {
        ::sigaction(kEndSignals[i], &native_->former[i], nullptr);
    }
    native_->notifier.reset();
    gWriteEnd = -1;
    for (const int end : native_->pipe) {
        ::close(end);
    }
}

}  // namespace ruvo::app
