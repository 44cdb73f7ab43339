#pragma once

#include <QByteArray>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ruvo/app/handover_channel.h"
#include "ruvo/app/window_command_line.h"
#include "ruvo/documents/document_flow.h"

namespace ruvo::app {

class MainWindow;

// The documents one start of the program hands to the window already running, and the page
// they run on. Nothing else travels: never a password or a setting.
struct HandedDocuments {
    documents::Operation operation = documents::Operation::Encryption;
    std::vector<std::string> paths;

    friend bool operator==(const HandedDocuments&, const HandedDocuments&) = default;
};

[[nodiscard]] QByteArray HandoverMessage(const HandedDocuments& documents);
// Nothing for a message that is not one of these (another version's, cut short, empty).
[[nodiscard]] std::optional<HandedDocuments> ReadHandoverMessage(const QByteArray& message);

// What a start does about a window of the user's that may already run.
struct WindowStart {
    // The running window took this start's documents: the start ends without a window.
    bool handedOver = false;
    // This start's window listens for later starts' documents (none when another window
    // listens already or the system gives no private channel).
    std::unique_ptr<HandoverListener> listener;
};

// A start with documents hands them to the user's running window when there is one; otherwise
// its own window becomes the one later starts hand theirs to. Two starts at once end with one
// window holding both starts' documents. Needs the application object.
[[nodiscard]] WindowStart HandOverOrListen(const WindowCommandLine& commandLine);

// Documents handed over reach the window: it comes to the front and runs them after what it
// is running, on the page their start asked for.
void TakeHandedDocuments(HandoverListener& listener, MainWindow& window);

}  // namespace ruvo::app
