#pragma once

#include <string>
#include <vector>

class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QWidget;

namespace ruvo::app {

class DropTarget;

// The whole window as one place to drop files. At most one drop target holds it at a time;
// while none does, or while the window is busy, the window refuses every drag.
class WindowDropZone {
public:
    explicit WindowDropZone(QWidget& window);

    // False when a target holds the zone already.
    bool Register(DropTarget& target);
    void Revoke();
    // A busy window takes no drop, whichever target holds the zone.
    void SetBusy(bool busy);

    // The window's drag handlers hand their events here.
    void DragEnter(QDragEnterEvent& event) const;
    void DragMove(QDragMoveEvent& event) const;
    void Drop(QDropEvent& event) const;

    // Hands the paths to the holder as a drop of them would; nothing is handed while no target
    // holds the zone or the window is busy.
    void Deliver(const std::vector<std::string>& paths) const;

    // Whether a drop would reach the holder: the zone is open, the drag carries files and a
    // copy is offered for it.
    [[nodiscard]] bool Takes(const QDropEvent& event) const;
    // Answers the drag or drop as not taken, so that its source keeps and touches nothing.
    static void Refuse(QDropEvent& event);

    // A target holds the zone and the window is not busy.
    [[nodiscard]] bool IsOpen() const { return holder_ != nullptr && !busy_; }

private:
    void UpdateAcceptance();

    QWidget& window_;
    DropTarget* holder_ = nullptr;
    bool busy_ = false;
};

}  // namespace ruvo::app
