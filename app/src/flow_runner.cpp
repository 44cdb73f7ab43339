#include "ruvo/app/flow_runner.h"

#include <QApplication>
#include <QMetaObject>
#include <QProgressBar>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

namespace ruvo::app {
namespace {

// Under the status line, in the window's bottom margin.
constexpr QRect kBarGeometry{6, 249, 258, 3};
constexpr auto kBarStyle =
    "QProgressBar { border: none; background: rgb(225, 225, 225); }"
    "QProgressBar::chunk { background: rgb(6, 176, 37); }";
constexpr int kFullPercent = 100;

int PercentOf(std::int64_t done, std::int64_t total) {
    if (total <= 0) {
        return kFullPercent;
    }
    return static_cast<int>(std::clamp<std::int64_t>(done * kFullPercent / total, 0, kFullPercent));
}

}  // namespace

FlowRunner::FlowRunner(QWidget& window) : QObject(&window) {
    bar_ = new QProgressBar(&window);
    bar_->setObjectName(QStringLiteral("flowProgressBar"));
    bar_->setGeometry(kBarGeometry);
    bar_->setRange(0, kFullPercent);
    bar_->setTextVisible(false);
    bar_->setStyleSheet(QString::fromLatin1(kBarStyle));
    bar_->hide();

    progressDelay_.setSingleShot(true);
    progressDelay_.setInterval(kProgressDelay);
    connect(&progressDelay_, &QTimer::timeout, this, &FlowRunner::ShowBusy);
    connect(&watcher_, &QFutureWatcherBase::finished, this, &FlowRunner::OnFlowFinished);
}

FlowRunner::~FlowRunner() {
    watcher_.waitForFinished();
    if (busyShown_) {
        QApplication::restoreOverrideCursor();
    }
}

void FlowRunner::Start(Flow flow, Request request) {
    running_ = true;
    lastPercent_ = -1;
    bar_->setValue(0);
    // Reports come from the flow's thread; only a new percentage crosses to this one.
    request.options.progress = [this](std::int64_t done, std::int64_t total) {
        const int percent = PercentOf(done, total);
        if (lastPercent_.exchange(percent) != percent) {
            QMetaObject::invokeMethod(
                this, [this, percent] { ShowProgress(percent); }, Qt::QueuedConnection);
        }
    };
    progressDelay_.start();
    watcher_.setFuture(QtConcurrent::run(
        [flow = std::move(flow), request = std::move(request)] { return flow(request); }));
}

void FlowRunner::ShowProgress(int percent) {
    if (IsRunning()) {
        bar_->setValue(percent);
    }
}

void FlowRunner::ShowBusy() {
    bar_->show();
    QApplication::setOverrideCursor(Qt::BusyCursor);
    busyShown_ = true;
}

void FlowRunner::OnFlowFinished() {
    progressDelay_.stop();
    bar_->hide();
    if (busyShown_) {
        QApplication::restoreOverrideCursor();
        busyShown_ = false;
    }
    running_ = false;
    emit finished(watcher_.result());
}

}  // namespace ruvo::app
