#include "ruvo/app/window_handover.h"

#include <chrono>
#include <thread>

#include "ruvo/app/main_window.h"

namespace ruvo::app {
namespace {

// A message names its kind and version first, so that a window of another version of the
// program ignores what it cannot read.
constexpr std::string_view kMessageHead = "ruvo-documents-1\n";
constexpr char kEncryptionMark = 'E';
constexpr char kDecryptionMark = 'D';

// Another start may be between finding no window and listening: it is given this long, tried
// now and then. A window that takes the connection but never answers costs one delivery's
// wait on top, at most.
constexpr std::chrono::seconds kPatience{5};
constexpr std::chrono::milliseconds kBetweenAttempts{50};

std::optional<documents::Operation> OperationMarked(char mark) {
    switch (mark) {
        case kEncryptionMark:
            return documents::Operation::Encryption;
        case kDecryptionMark:
            return documents::Operation::Decryption;
        default:
            return std::nullopt;
    }
}

}  // namespace

// The head, the operation's mark, then each path ended by a zero byte, which no path holds.
QByteArray HandoverMessage(const HandedDocuments& documents) {
    QByteArray message(kMessageHead.data(), static_cast<qsizetype>(kMessageHead.size()));
    message.append(documents.operation == documents::Operation::Encryption ? kEncryptionMark
                                                                           : kDecryptionMark);
    for (const std::string& path : documents.paths) {
        message.append(path.data(), static_cast<qsizetype>(path.size()));
        message.append('\0');
    }
    return message;
}

std::optional<HandedDocuments> ReadHandoverMessage(const QByteArray& message) {
    const std::string_view bytes(message.constData(), static_cast<std::size_t>(message.size()));
    if (!bytes.starts_with(kMessageHead) || bytes.size() <= kMessageHead.size()) {
        return std::nullopt;
    }
    const std::optional<documents::Operation> operation =
        OperationMarked(bytes[kMessageHead.size()]);
    std::string_view rest = bytes.substr(kMessageHead.size() + 1);
    if (!operation || rest.empty() || !rest.ends_with('\0')) {
        return std::nullopt;
    }
    HandedDocuments documents{*operation, {}};
    while (!rest.empty()) {
        const std::size_t end = rest.find('\0');
        if (end == 0) {
            return std::nullopt;  // an empty path names nothing
        }
        documents.paths.emplace_back(rest.substr(0, end));
        rest.remove_prefix(end + 1);
    }
    return documents;
}

WindowStart HandOverOrListen(const WindowCommandLine& commandLine) {
    std::optional<QByteArray> message;
    if (commandLine.action == WindowCommandLine::Action::RunDocuments) {
        message = HandoverMessage({commandLine.operation, commandLine.paths});
    }
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
        if (message && DeliverToRunningWindow(*message) == HandoverDelivery::Taken) {
            return {true, nullptr};
        }
        if (std::unique_ptr<HandoverListener> listener = HandoverListener::Claim()) {
            return {false, std::move(listener)};
        }
        // A start without documents opens a window of its own beside the running one, as it
        // always did; so does one whose documents found no taker in time.
        if (!message) {
            break;
        }
        std::this_thread::sleep_for(kBetweenAttempts);
    }
    return {};
}

void TakeHandedDocuments(HandoverListener& listener, MainWindow& window) {
    QObject::connect(
        &listener, &HandoverListener::received, &window, [&window](const QByteArray& message) {
            const std::optional<HandedDocuments> documents = ReadHandoverMessage(message);
            if (!documents || window.Ending()) {
                return;
            }
            if (window.isMinimized()) {
                window.showNormal();
            }
            window.raise();
            window.activateWindow();
            window.RunDocuments(documents->operation, documents->paths);
        });
}

}  // namespace ruvo::app
