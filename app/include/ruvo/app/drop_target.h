#pragma once

#include <QObject>
#include <string>
#include <vector>

namespace ruvo::app {

class WindowDropZone;

// A receiver of dropped files; nothing of it is drawn. Armed, it holds the window's drop zone
// and is told of every file list dropped anywhere on the window.
class DropTarget : public QObject {
    Q_OBJECT

public:
    DropTarget(const QString& name, QObject* parent);
    ~DropTarget() override;

    // Takes the zone unless this target holds one already or the zone is held by another
    // target; true when it took it. A target the zone refused stays unarmed.
    bool Arm(WindowDropZone& zone);
    // Gives the zone back; nothing when unarmed.
    void Disarm();
    [[nodiscard]] bool IsArmed() const { return zone_ != nullptr; }

signals:
    // Once per drop, with the dropped paths in the file system's encoding, one at least, in the
    // order the drag lists them.
    void filesDropped(const std::vector<std::string>& paths);

private:
    WindowDropZone* zone_ = nullptr;
};

}  // namespace ruvo::app
