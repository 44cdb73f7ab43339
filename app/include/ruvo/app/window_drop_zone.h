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

private:
    [[nodiscard]] bool IsOpen() const { return holder_ != nullptr && !busy_; }
    void UpdateAcceptance();

    QWidget& window_;
    DropTarget* holder_ = nullptr;
    bool busy_ = false;
};

}  // namespace ruvo::app
