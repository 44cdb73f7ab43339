#include <windows.h>
// After windows.h, which it needs.
#include <sddl.h>

#include <QWinEventNotifier>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "handover_frame.h"
#include "ruvo/app/handover_channel.h"

namespace ruvo::app {
namespace {

using handover_frame::kAcknowledgement;
constexpr auto kWaitMs = static_cast<DWORD>(handover_frame::kWaitSeconds * 1000);

class Handle {
public:
    explicit Handle(HANDLE handle = nullptr) : handle_(handle) {}
    ~Handle() {
        if (Valid()) {
            CloseHandle(handle_);
        }
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    Handle(Handle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Handle& operator=(Handle&& other) noexcept {
        std::swap(handle_, other.handle_);
        return *this;
    }
    [[nodiscard]] HANDLE Get() const { return handle_; }
    [[nodiscard]] bool Valid() const {
        return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE;
    }

private:
    HANDLE handle_;
};

// The user's security identifier, as a process token holds it.
std::optional<std::vector<BYTE>> TokenUser(HANDLE process) {
    HANDLE opened = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &opened)) {
        return std::nullopt;
    }
    const Handle token(opened);
    DWORD size = 0;
    GetTokenInformation(token.Get(), ::TokenUser, nullptr, 0, &size);
    std::vector<BYTE> user(size);
    if (size == 0 || !GetTokenInformation(token.Get(), ::TokenUser, user.data(), size, &size)) {
        return std::nullopt;
    }
    return user;
}

PSID SidOf(std::vector<BYTE>& tokenUser) {
    return reinterpret_cast<TOKEN_USER*>(tokenUser.data())->User.Sid;
}

std::optional<std::wstring> SidText(PSID sid) {
    LPWSTR text = nullptr;
    if (!ConvertSidToStringSidW(sid, &text)) {
        return std::nullopt;
    }
    std::wstring result(text);
    LocalFree(text);
    return result;
}

// The pipe's name holds the user and the logon session: the same user logged on twice (a
// remote desktop beside the console) has a window in each.
struct Channel {
    std::vector<BYTE> user;
    std::wstring sidText;
    std::wstring pipeName;
};

std::optional<Channel> OwnChannel() {
    std::optional<std::vector<BYTE>> user = TokenUser(GetCurrentProcess());
    if (!user) {
        return std::nullopt;
    }
    std::optional<std::wstring> sid = SidText(SidOf(*user));
    DWORD session = 0;
    if (!sid || !ProcessIdToSessionId(GetCurrentProcessId(), &session)) {
        return std::nullopt;
    }
    std::wstring name = L"\\\\.\\pipe\\Ruvo.Window." + *sid + L"." + std::to_wstring(session);
    return Channel{std::move(*user), std::move(*sid), std::move(name)};
}

// Reads or writes every byte through an overlapped handle, waiting kWaitMs at most for each
// piece.
bool Transfer(HANDLE pipe, bool reading, char* bytes, DWORD size) {
    const Handle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!event.Valid()) {
        return false;
    }
    while (size > 0) {
        OVERLAPPED overlapped{};
        overlapped.hEvent = event.Get();
        const BOOL started = reading ? ReadFile(pipe, bytes, size, nullptr, &overlapped)
                                     : WriteFile(pipe, bytes, size, nullptr, &overlapped);
        if (!started && GetLastError() != ERROR_IO_PENDING) {
            return false;
        }
        DWORD done = 0;
        if (WaitForSingleObject(event.Get(), kWaitMs) != WAIT_OBJECT_0) {
            CancelIoEx(pipe, &overlapped);
            GetOverlappedResult(pipe, &overlapped, &done, TRUE);
            return false;
        }
        if (!GetOverlappedResult(pipe, &overlapped, &done, FALSE) || done == 0) {
            return false;
        }
        bytes += done;
        size -= done;
    }
    return true;
}

// A message is its length (four bytes, least significant first) and its bytes.
std::optional<QByteArray> ReceiveFramed(HANDLE pipe) {
    handover_frame::Length length{};
    if (!Transfer(pipe, true, reinterpret_cast<char*>(length.data()), length.size())) {
        return std::nullopt;
    }
    const std::uint32_t size = handover_frame::DecodeLength(length);
    if (size > kHandoverMessageLimit) {
        return std::nullopt;
    }
    QByteArray message(static_cast<qsizetype>(size), '\0');
    if (size > 0 && !Transfer(pipe, true, message.data(), size)) {
        return std::nullopt;
    }
    return message;
}

bool SendFramed(HANDLE pipe, QByteArray message) {
    const auto size = static_cast<std::uint32_t>(message.size());
    handover_frame::Length length = handover_frame::EncodeLength(size);
    return Transfer(pipe, false, reinterpret_cast<char*>(length.data()), length.size()) &&
           (size == 0 || Transfer(pipe, false, message.data(), size));
}

// Whether the process at the pipe's other end runs as this user: another user could have
// made a pipe of this name first, while no window of ours listened.
bool ServerIsUser(HANDLE pipe, std::vector<BYTE>& user) {
    ULONG serverId = 0;
    if (!GetNamedPipeServerProcessId(pipe, &serverId)) {
        return false;
    }
    const Handle server(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, serverId));
    if (!server.Valid()) {
        return false;
    }
    std::optional<std::vector<BYTE>> serverUser = TokenUser(server.Get());
    return serverUser && EqualSid(SidOf(*serverUser), SidOf(user));
}

Handle OpenPipe(const std::wstring& name) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        Handle pipe(CreateFileW(
            name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
            FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr));
        if (pipe.Valid() || GetLastError() != ERROR_PIPE_BUSY) {
            return pipe;
        }
        // The window is taking another start's documents.
        WaitNamedPipeW(name.c_str(), kWaitMs);
    }
    return Handle();
}

}  // namespace

struct HandoverListener::Native {
    Handle pipe;
    Handle connected;  // set when a sender has connected
    OVERLAPPED overlapped{};
    std::unique_ptr<QWinEventNotifier> notifier;

    // Waits for the next sender, without blocking.
    void Listen() {
        ResetEvent(connected.Get());
        overlapped = OVERLAPPED{};
        overlapped.hEvent = connected.Get();
        if (!ConnectNamedPipe(pipe.Get(), &overlapped) && GetLastError() == ERROR_PIPE_CONNECTED) {
            SetEvent(connected.Get());
        }
    }
};

HandoverListener::HandoverListener(std::unique_ptr<Native> native) : native_(std::move(native)) {
    native_->notifier = std::make_unique<QWinEventNotifier>(native_->connected.Get());
    connect(native_->notifier.get(), &QWinEventNotifier::activated, this,
            &HandoverListener::AcceptOne);
    native_->Listen();
}

HandoverListener::~HandoverListener() {
    native_->notifier.reset();
    CancelIoEx(native_->pipe.Get(), nullptr);
}

// One instance of the pipe, the first: while this window runs nobody else can make one of its
// name, and only this user may open it (no administrator, no other user, no remote client).
std::unique_ptr<HandoverListener> HandoverListener::Claim() {
    const std::optional<Channel> channel = OwnChannel();
    if (!channel) {
        return nullptr;
    }
    const std::wstring access = L"D:P(A;;GA;;;" + channel->sidText + L")";
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(access.c_str(), SDDL_REVISION_1,
                                                              &descriptor, nullptr)) {
        return nullptr;
    }
    SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
    auto native = std::make_unique<Native>();
    native->pipe = Handle(CreateNamedPipeW(
        channel->pipeName.c_str(),
        PIPE_ACCESS_DUPLEX | FILE_FLAG_FIRST_PIPE_INSTANCE | FILE_FLAG_OVERLAPPED,
        PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 4096, 4096,
        0, &attributes));
    LocalFree(descriptor);
    native->connected = Handle(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!native->pipe.Valid() || !native->connected.Valid()) {
        return nullptr;
    }
    return std::unique_ptr<HandoverListener>(new HandoverListener(std::move(native)));
}

void HandoverListener::AcceptOne() {
    DWORD ignored = 0;
    const bool connected =
        GetOverlappedResult(native_->pipe.Get(), &native_->overlapped, &ignored, FALSE) ||
        GetLastError() == ERROR_PIPE_CONNECTED;
    std::optional<QByteArray> message;
    if (connected) {
        message = ReceiveFramed(native_->pipe.Get());
    }
    char answer = kAcknowledgement;
    const bool acknowledged = message && Transfer(native_->pipe.Get(), false, &answer, 1);
    if (acknowledged) {
        // Disconnecting drops what the sender has not read yet: it closes its end first.
        char none = 0;
        static_cast<void>(Transfer(native_->pipe.Get(), true, &none, 1));
    }
    DisconnectNamedPipe(native_->pipe.Get());
    native_->Listen();
    // The message counts only once its sender knows it arrived, so that it never both runs
    // here and opens a window of its own.
    if (acknowledged) {
        emit received(*message);
    }
}

HandoverDelivery DeliverToRunningWindow(const QByteArray& message) {
    std::optional<Channel> channel = OwnChannel();
    if (!channel) {
        return HandoverDelivery::NoWindow;
    }
    const Handle pipe = OpenPipe(channel->pipeName);
    if (!pipe.Valid() || !ServerIsUser(pipe.Get(), channel->user)) {
        return HandoverDelivery::NoWindow;
    }
    // This start was begun by the user (Explorer, a shortcut): it may let the window it hands
    // over to come to the front, which Windows otherwise refuses a background process.
    AllowSetForegroundWindow(ASFW_ANY);
    char answer = 0;
    if (!SendFramed(pipe.Get(), message) || !Transfer(pipe.Get(), true, &answer, 1) ||
        answer != kAcknowledgement) {
        return HandoverDelivery::NoWindow;
    }
    return HandoverDelivery::Taken;
}

}  // namespace ruvo::app
