#include "ruvo/app/flow_runner.h"

#include <QApplication>
#include <QDropEvent>
#include <QEvent>
#include <QEventLoop>
#include <QMetaObject>
#include <QProgressBar>
#include <QTimer>
#include <QWidget>
#include <optional>
#include <thread>

namespace ruvo::app {
namespace {

// Under the status line, in the window's bottom margin.
constexpr QRect kBarGeometry{6, 249, 258, 3};
constexpr auto kBarStyle =
    "QProgressBar { border: none; background: rgb(225, 225, 225); }"
    "QProgressBar::chunk { background: rgb(6, 176, 37); }";
constexpr int kFullPercent = 100;

bool IsUserInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::InputMethod:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
            return true;
        default:
            return false;
    }
}

bool IsDrag(QEvent::Type type) {
    return type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop;
}

int PercentOf(std::int64_t done, std::int64_t total) {
    if (total <= 0) {
        return kFullPercent;
    }
    return static_cast<int>(std::clamp<std::int64_t>(done * kFullPercent / total, 0, kFullPercent));
}

}  // namespace

FlowRunner::FlowRunner(QWidget& window) : QObject(&window), window_(window) {
    bar_ = new QProgressBar(&window);
    bar_->setObjectName(QStringLiteral("进度条1"));
    bar_->setGeometry(kBarGeometry);
    bar_->setRange(0, kFullPercent);
    bar_->setTextVisible(false);
    bar_->setStyleSheet(QString::fromLatin1(kBarStyle));
    bar_->hide();
}

documents::DocumentOutcome FlowRunner::Run(const Flow& flow, Request request) {
    running_ = true;
    closeRequested_ = false;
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

    QEventLoop wait;
    QTimer delay;
    delay.setSingleShot(true);
    connect(&delay, &QTimer::timeout, this, &FlowRunner::ShowBusy);
    delay.start(kProgressDelay);
    qApp->installEventFilter(this);

    std::optional<documents::DocumentOutcome> outcome;
    std::thread worker([&] {
        outcome = flow(request);
        QMetaObject::invokeMethod(&wait, &QEventLoop::quit, Qt::QueuedConnection);
    });
    wait.exec();
    worker.join();

    qApp->removeEventFilter(this);
    delay.stop();
    bar_->hide();
    if (busyShown_) {
        QApplication::restoreOverrideCursor();
        busyShown_ = false;
    }
    running_ = false;
    if (closeRequested_) {
        QMetaObject::invokeMethod(&window_, &QWidget::close, Qt::QueuedConnection);
    }
    return std::move(*outcome);
}

void FlowRunner::ShowProgress(int percent) {
    if (running_) {
        bar_->setValue(percent);
    }
}

void FlowRunner::ShowBusy() {
    bar_->show();
    QApplication::setOverrideCursor(Qt::BusyCursor);
    busyShown_ = true;
}

bool FlowRunner::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != &window_) {
        return false;
    }
    const QEvent::Type type = event->type();
    if (type == QEvent::Close && watched == &window_) {
        closeRequested_ = true;
        event->ignore();
        return true;
    }
    if (IsDrag(type)) {
        auto* drop = static_cast<QDropEvent*>(event);
        drop->setDropAction(Qt::IgnoreAction);
        drop->ignore();
        return true;
    }
    return IsUserInput(type);
}

}  // namespace ruvo::app
