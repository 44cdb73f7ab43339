#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "handover_frame.h"
#include "ruvo/app/handover_channel.h"

namespace ruvo::app {
namespace {

using handover_frame::kAcknowledgement;

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor(Descriptor&& other) noexcept : fd_(other.Release()) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    [[nodiscard]] int Get() const { return fd_; }
    [[nodiscard]] bool Valid() const { return fd_ >= 0; }
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

// The user's own folder for the channel: in the session's runtime folder when there is one,
// else in /tmp. Used only when it is a real folder the user owns and no one else may enter,
// so that no other user can listen in the window's place or replace the socket.
std::optional<std::string> PrivateFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string folder = runtime != nullptr && runtime[0] == '/'
                                   ? std::string(runtime) + "/ruvo"
                                   : "/tmp/ruvo-" + std::to_string(::geteuid());
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return std::nullopt;
    }
    struct stat status {};
    if (::lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) ||
        status.st_uid != ::geteuid() || (status.st_mode & 077) != 0) {
        return std::nullopt;
    }
    return folder;
}

std::optional<sockaddr_un> SocketAddress(const std::string& folder) {
    const std::string path = folder + "/window";
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path) {
        return std::nullopt;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

void SetTimeouts(int fd) {
    const timeval wait{handover_frame::kWaitSeconds, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
}

Descriptor Connect(const sockaddr_un& address) {
    Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket.Valid()) {
        return socket;
    }
    SetTimeouts(socket.Get());
    if (::connect(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        return Descriptor();
    }
    return socket;
}

bool SendAll(int fd, const char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t sent = ::send(fd, bytes, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent <= 0) {
            return false;
        }
        bytes += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

bool ReceiveAll(int fd, char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t got = ::recv(fd, bytes, size, 0);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        bytes += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

// Only the user's own processes reach the folder; the peer's identity is checked as well, in
// case the folder's rights were widened after it was checked.
bool PeerIsUser(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
}

// A message is its length (four bytes, least significant first) and its bytes.
std::optional<QByteArray> ReceiveFramed(int fd) {
    handover_frame::Length length{};
    if (!ReceiveAll(fd, reinterpret_cast<char*>(length.data()), length.size())) {
        return std::nullopt;
    }
    const std::uint32_t size = handover_frame::DecodeLength(length);
    if (size > kHandoverMessageLimit) {
        return std::nullopt;
    }
    QByteArray message(static_cast<qsizetype>(size), '\0');
    if (!ReceiveAll(fd, message.data(), size)) {
        return std::nullopt;
    }
    return message;
}

bool SendFramed(int fd, const QByteArray& message) {
    const handover_frame::Length length =
        handover_frame::EncodeLength(static_cast<std::uint32_t>(message.size()));
    return SendAll(fd, reinterpret_cast<const char*>(length.data()), length.size()) &&
           SendAll(fd, message.constData(), static_cast<std::size_t>(message.size()));
}

// Held while a start decides whether it listens: two starts at once never both take a socket
// left by a killed window, one removing the other's.
Descriptor LockFolder(const std::string& folder) {
    Descriptor lock(
        ::open((folder + "/window.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (lock.Valid()) {
        while (::flock(lock.Get(), LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    return lock;
}

}  // namespace

struct HandoverListener::Native {
    Descriptor socket;
    std::unique_ptr<QSocketNotifier> notifier;
};

HandoverListener::HandoverListener(std::unique_ptr<Native> native) : native_(std::move(native)) {
    native_->notifier =
        std::make_unique<QSocketNotifier>(native_->socket.Get(), QSocketNotifier::Read);
    connect(native_->notifier.get(), &QSocketNotifier::activated, this,
            &HandoverListener::AcceptOne);
}

HandoverListener::~HandoverListener() = default;

std::unique_ptr<HandoverListener> HandoverListener::Claim() {
    const std::optional<std::string> folder = PrivateFolder();
    if (!folder) {
        return nullptr;
    }
    const std::optional<sockaddr_un> address = SocketAddress(*folder);
    if (!address) {
        return nullptr;
    }
    const Descriptor lock = LockFolder(*folder);
    if (!lock.Valid() || Connect(*address).Valid()) {
        return nullptr;
    }
    // Nobody answers: what is there is a killed window's socket, or nothing.
    ::unlink(address->sun_path);
    auto native = std::make_unique<Native>();
    native->socket = Descriptor(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!native->socket.Valid() ||
        ::bind(native->socket.Get(), reinterpret_cast<const sockaddr*>(&*address),
               sizeof *address) != 0 ||
        ::listen(native->socket.Get(), SOMAXCONN) != 0) {
        return nullptr;
    }
    return std::unique_ptr<HandoverListener>(new HandoverListener(std::move(native)));
}

void HandoverListener::AcceptOne() {
    const Descriptor peer(::accept4(native_->socket.Get(), nullptr, nullptr, SOCK_CLOEXEC));
    if (!peer.Valid() || !PeerIsUser(peer.Get())) {
        return;
    }
    SetTimeouts(peer.Get());
    const std::optional<QByteArray> message = ReceiveFramed(peer.Get());
    // The message counts only once its sender knows it arrived, so that it never both runs
    // here and opens a window of its own.
    if (message && SendAll(peer.Get(), &kAcknowledgement, 1)) {
        emit received(*message);
    }
}

HandoverDelivery DeliverToRunningWindow(const QByteArray& message) {
    const std::optional<std::string> folder = PrivateFolder();
    const std::optional<sockaddr_un> address =
        folder ? SocketAddress(*folder) : std::optional<sockaddr_un>();
    if (!address) {
        return HandoverDelivery::NoWindow;
    }
    const Descriptor socket = Connect(*address);
    char answer = 0;
    if (!socket.Valid() || !SendFramed(socket.Get(), message) ||
        !ReceiveAll(socket.Get(), &answer, 1) || answer != kAcknowledgement) {
        return HandoverDelivery::NoWindow;
    }
    return HandoverDelivery::Taken;
}

}  // namespace ruvo::app
