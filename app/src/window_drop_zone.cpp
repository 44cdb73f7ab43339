#include "ruvo/app/window_drop_zone.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QWidget>

#include "ruvo/app/drop_effect.h"
#include "ruvo/app/drop_target.h"
#include "ruvo/app/dropped_files.h"

namespace ruvo::app {
namespace {

bool CarriesFiles(const QDropEvent& event) {
    return event.mimeData() != nullptr && DroppedFiles(*event.mimeData()).has_value();
}

Qt::DropAction EffectOf(const QDropEvent& event) {
    return DropEffectFor(event.modifiers(), event.possibleActions());
}

// Offers the effect of the keys held, or shows the drag that it cannot be dropped here.
void Answer(QDragMoveEvent& event, bool acceptable) {
    const Qt::DropAction effect = acceptable ? EffectOf(event) : Qt::IgnoreAction;
    if (effect == Qt::IgnoreAction) {
        WindowDropZone::Refuse(event);
        return;
    }
    event.setDropAction(effect);
    event.accept();
}

}  // namespace

WindowDropZone::WindowDropZone(QWidget& window) : window_(window) {
    window_.setAcceptDrops(false);
}

bool WindowDropZone::Register(DropTarget& target) {
    if (holder_ != nullptr) {
        return false;
    }
    holder_ = &target;
    UpdateAcceptance();
    return true;
}

void WindowDropZone::Revoke() {
    holder_ = nullptr;
    UpdateAcceptance();
}

void WindowDropZone::SetBusy(bool busy) {
    busy_ = busy;
    UpdateAcceptance();
}

void WindowDropZone::UpdateAcceptance() {
    window_.setAcceptDrops(IsOpen());
}

void WindowDropZone::DragEnter(QDragEnterEvent& event) const {
    const bool acceptable = IsOpen() && CarriesFiles(event);
    if (acceptable) {
        // Accept the entry whatever the keys are, so that releasing Ctrl+Shift later in the
        // same drag still makes it droppable.
        event.setDropAction(EffectOf(event));
        event.accept();
        return;
    }
    Refuse(event);
}

void WindowDropZone::DragMove(QDragMoveEvent& event) const {
    Answer(event, IsOpen() && CarriesFiles(event));
}

bool WindowDropZone::Takes(const QDropEvent& event) const {
    return IsOpen() && EffectOf(event) != Qt::IgnoreAction && CarriesFiles(event);
}

void WindowDropZone::Drop(QDropEvent& event) const {
    if (!Takes(event)) {
        Refuse(event);
        return;
    }
    // The copy is written beside the document, which stays: the source hears of a copy, never
    // of a move after which it would delete what was dragged.
    event.setDropAction(Qt::CopyAction);
    event.accept();
    Deliver(*DroppedFiles(*event.mimeData()));
}

void WindowDropZone::Deliver(const std::vector<std::string>& paths) const {
    if (!IsOpen()) {
        return;
    }
    // The holder may disarm while handling the drop; the signal needs only the paths.
    emit holder_->filesDropped(paths);
}

void WindowDropZone::Refuse(QDropEvent& event) {
    event.setDropAction(Qt::IgnoreAction);
    event.ignore();
}

}  // namespace ruvo::app
