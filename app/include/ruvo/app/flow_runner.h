#pragma once

#include <QObject>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>

#include "ruvo/documents/document_flow.h"

class QProgressBar;
class QWidget;

namespace ruvo::app {

// Runs a drop's document flow on a thread of its own while the window waits for it in a
// local event loop: the window keeps repainting, a flow that lasts longer than a moment
// shows its progress in a thin bar under the status line, and the user's input to the window
// waits until the flow has ended, so that no other click or drop can start meanwhile. A
// request to close the window is carried out once the flow has ended.
class FlowRunner : public QObject {
    Q_OBJECT

public:
    // One dropped document to handle.
    struct Request {
        std::string path;      // in the file system's encoding
        std::string password;  // GB18030 bytes
        documents::FlowOptions options;
    };
    using Flow = std::function<documents::DocumentOutcome(const Request&)>;

    // How long a flow runs before its progress is shown.
    static constexpr std::chrono::milliseconds kProgressDelay{250};

    // Adds the progress bar, hidden, to the window.
    explicit FlowRunner(QWidget& window);

    // Runs flow(request) and returns its outcome once it has ended.
    [[nodiscard]] documents::DocumentOutcome Run(const Flow& flow, Request request);
    [[nodiscard]] bool IsRunning() const { return running_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowProgress(int percent);
    void ShowBusy();

    QWidget& window_;
    QProgressBar* bar_ = nullptr;
    bool running_ = false;
    bool busyShown_ = false;
    bool closeRequested_ = false;
    std::atomic<int> lastPercent_{-1};  // written by the flow's thread
};

}  // namespace ruvo::app
