#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "ruvo/documents/document_flow.h"
#include "ruvo/documents/strong_keys.h"

class QProgressBar;

namespace ruvo::app {

// Runs a drop's document flow on a pool thread and hands its outcome back to the window's
// thread; the window's event loop goes on meanwhile. A flow that lasts longer than a moment
// shows its progress in the window's progress bar, and can be cancelled. Every flow it runs
// shares the runner's strong-format keys, so a window session derives a password's key once.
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

    // Shows progress in the bar, which stays hidden while no flow runs.
    FlowRunner(QProgressBar& bar, QObject* parent);
    // Waits for a running flow: its copy is never left half-written.
    ~FlowRunner() override;

    FlowRunner(const FlowRunner&) = delete;
    FlowRunner& operator=(const FlowRunner&) = delete;

    // Starts flow(request) and returns at once; finished() follows. Not called while a flow
    // runs: the window takes no drop until then. The request's strong-format keys are the
    // runner's.
    void Start(Flow flow, Request request);
    // From Start until finished() has been emitted.
    [[nodiscard]] bool IsRunning() const { return running_; }
    // Asks the running flow, if any, to stop at its next piece; finished() follows with its
    // outcome, which is a cancelled flow unless it was already at its end.
    void Cancel();

signals:
    // On the window's thread, with the percentage done, once the progress is shown and each
    // time it grows meanwhile.
    void progressShown(int percent);
    // On the window's thread, once the flow has ended and its progress is gone.
    void finished(const documents::DocumentOutcome& outcome);

private:
    void ShowBusy();
    void OnProgress(int percent);
    void OnFlowFinished();

    QProgressBar& bar_;
    QTimer progressDelay_;
    // Wiped when the runner goes, after the last flow has ended.
    documents::StrongKeys strongKeys_;
    QFutureWatcher<documents::DocumentOutcome> watcher_;
    // The last flow's, set to stop it.
    std::shared_ptr<documents::CancelToken> cancel_;
    bool running_ = false;
    bool busyShown_ = false;
};

}  // namespace ruvo::app
