#pragma once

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
    [[nodiscard]] DropTarget* Holder() const { return holder_; }

    // The window's drag handlers hand their events here.
    void DragEnter(QDragEnterEvent& event) const;
    void DragMove(QDragMoveEvent& event) const;
    void Drop(QDropEvent& event) const;

    // Whether a drop would reach the holder: the zone is open, the drag carries files and a
    // copy is offered for it.
    [[nodiscard]] bool Takes(const QDropEvent& event) const;
    // Answers the drag or drop as not taken, so that its source keeps and touches nothing.
    static void Refuse(QDropEvent& event);

private:
    [[nodiscard]] bool IsOpen() const { return holder_ != nullptr && !busy_; }
    void UpdateAcceptance();

    QWidget& window_;
    DropTarget* holder_ = nullptr;
    bool busy_ = false;
};

}  // namespace ruvo::app
