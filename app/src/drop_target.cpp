/*
 * Holds at most one WindowDropZone registration: Arm records the zone only when it is unarmed and
 * the zone accepts it, and Disarm or destruction revokes it once.
 */
#include "ruvo/app/drop_target.h"

#include "ruvo/app/window_drop_zone.h"

namespace ruvo::app {

DropTarget::DropTarget(const QString& name, QObject* parent) : QObject(parent) {
    setObjectName(name);
}

DropTarget::~DropTarget() {
    Disarm();
}

bool DropTarget::Arm(WindowDropZone& zone) {
    if (zone_ != nullptr || !zone.Register(*this)) {
        return false;
    }
    zone_ = &zone;
    return true;
}

void DropTarget::Disarm() {
    // Disarming an unarmed target does nothing.
    if (zone_ == nullptr) {
        return;
    }
    zone_->Revoke();
    zone_ = nullptr;
}

}  // namespace ruvo::app
