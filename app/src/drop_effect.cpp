#include "ruvo/app/drop_effect.h"

namespace ruvo::app {
namespace {

Qt::DropAction IfAllowed(Qt::DropAction action, Qt::DropActions allowed) {
    return allowed.testFlag(action) ? action : Qt::IgnoreAction;
}

}  // namespace

Qt::DropAction DropEffectFor(Qt::KeyboardModifiers keys, Qt::DropActions allowed) {
    const bool ctrl = keys.testFlag(Qt::ControlModifier);
    const bool shift = keys.testFlag(Qt::ShiftModifier);
    if (ctrl && shift) {
        return Qt::IgnoreAction;
    }
    if (ctrl) {
        return IfAllowed(Qt::CopyAction, allowed);
    }
    if (shift) {
        return IfAllowed(Qt::MoveAction, allowed);
    }
    for (const Qt::DropAction preferred : {Qt::CopyAction, Qt::MoveAction, Qt::LinkAction}) {
        if (allowed.testFlag(preferred)) {
            return preferred;
        }
    }
    return Qt::IgnoreAction;
}

}  // namespace ruvo::app
