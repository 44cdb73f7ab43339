#pragma once

#include <QByteArray>
#include <QObject>
#include <memory>

namespace ruvo::app {

// The channel through which a later start of the window hands its documents to the window that
// already runs for the same user: a Unix socket in a folder only the user may enter on POSIX
// systems, a named pipe only the user may open on Windows. No other user's program can listen
// on it or write to it. Messages are opaque bytes here (window_handover.h gives them meaning).
class HandoverListener : public QObject {
    Q_OBJECT

public:
    // The listening end when this process is the first of the user's to claim it; nothing when
    // another window holds it or the system gives no private place for it. A channel left by a
    // window that was killed is taken over.
    [[nodiscard]] static std::unique_ptr<HandoverListener> Claim();
    ~HandoverListener() override;

    HandoverListener(const HandoverListener&) = delete;
    HandoverListener& operator=(const HandoverListener&) = delete;

signals:
    // One whole message a later start sent, already acknowledged to it.
    void received(const QByteArray& message);

private:
    struct Native;
    explicit HandoverListener(std::unique_ptr<Native> native);
    // Takes the waiting sender's message; called when the system says one is there.
    void AcceptOne();

    std::unique_ptr<Native> native_;
};

enum class HandoverDelivery {
    Taken,     // the running window has the message
    NoWindow,  // no window of the user's listens (or none that is provably the user's own)
};

// Sends one message to the user's running window and waits, a few seconds at most, for it to
// say the message arrived whole.
[[nodiscard]] HandoverDelivery DeliverToRunningWindow(const QByteArray& message);

// The largest message either end takes: thousands of long paths, not an unbounded stream.
inline constexpr int kHandoverMessageLimit = 16 * 1024 * 1024;

}  // namespace ruvo::app
