/*
 * Runs one document flow on a worker thread and reports it on a progress bar. Start resets the
 * bar, starts the delay timer, makes a fresh cancel token and hands the flow to a watched future.
 * The bar and a busy cursor appear only once kProgressDelay has passed, and progressShown is
 * emitted only from then on. Progress reaches the window's thread as a percentage through the
 * QFutureWatcher. OnFlowFinished stops the timer, hides the bar, restores the cursor, clears the
 * running flag and emits the outcome; Cancel reaches the token only while running.
 */
#include "ruvo/app/flow_runner.h"

#include <QApplication>
#include <QProgressBar>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

namespace ruvo::app {
namespace {

constexpr int kFullPercent = 100;

// Maps done of total to 0..100: a zero or negative total counts as full, and 250 of 1000 gives 25.
int PercentOf(std::int64_t done, std::int64_t total) {
    if (total <= 0) {
        return kFullPercent;
    }
    return static_cast<int>(std::clamp<std::int64_t>(done * kFullPercent / total, 0, kFullPercent));
}

}  // namespace

FlowRunner::FlowRunner(QProgressBar& bar, QObject* parent) : QObject(parent), bar_(bar) {
    bar_.setRange(0, kFullPercent);
    bar_.hide();

    progressDelay_.setSingleShot(true);
    progressDelay_.setInterval(kProgressDelay);
    connect(&progressDelay_, &QTimer::timeout, this, &FlowRunner::ShowBusy);
    connect(&watcher_, &QFutureWatcherBase::progressValueChanged, this, &FlowRunner::OnProgress);
    connect(&watcher_, &QFutureWatcherBase::finished, this, &FlowRunner::OnFlowFinished);
}

FlowRunner::~FlowRunner() {
    // Waits for the worker so it never outlives the runner whose strong keys it points to, then
    // undoes the busy cursor if ShowBusy set it.
    watcher_.waitForFinished();
    if (busyShown_) {
        QApplication::restoreOverrideCursor();
    }
}

void FlowRunner::Start(Flow flow, Request request) {
    running_ = true;
    bar_.setValue(0);
    // A flow that ends within the delay has the timer stopped by OnFlowFinished, so its bar is
    // never shown.
    progressDelay_.start();
    // The flow holds its token as long as it runs, whatever becomes of the runner's.
    cancel_ = std::make_shared<documents::CancelToken>();
    request.options.cancel = cancel_.get();
    request.options.strongKeys = &strongKeys_;
    watcher_.setFuture(
        QtConcurrent::run([flow = std::move(flow), request = std::move(request),
                           token = cancel_](QPromise<documents::DocumentOutcome>& promise) mutable {
            promise.setProgressRange(0, kFullPercent);
            // Called on the flow's threads while it runs; the promise takes only a percentage
            // that has grown, and its watcher shows it on the window's thread.
            request.options.progress = [&promise](std::int64_t done, std::int64_t total) {
                promise.setProgressValue(PercentOf(done, total));
            };
            promise.addResult(flow(request));
        }));
}

void FlowRunner::Cancel() {
    if (running_) {
        cancel_->Cancel();
    }
}

void FlowRunner::ShowBusy() {
    bar_.show();
    QApplication::setOverrideCursor(Qt::BusyCursor);
    busyShown_ = true;
    emit progressShown(bar_.value());
}

void FlowRunner::OnProgress(int percent) {
    bar_.setValue(percent);
    if (busyShown_) {
        emit progressShown(percent);
    }
}

void FlowRunner::OnFlowFinished() {
    progressDelay_.stop();
    bar_.hide();
    if (busyShown_) {
        QApplication::restoreOverrideCursor();
        busyShown_ = false;
    }
    running_ = false;
    emit finished(watcher_.result());
}

}  // namespace ruvo::app
