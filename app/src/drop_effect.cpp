#include "ruvo/app/drop_effect.h"

namespace ruvo::app {

Qt::DropAction DropEffectFor(Qt::KeyboardModifiers keys, Qt::DropActions allowed) {
    // Ctrl and Shift together ask for a link, which the window does not make.
    const bool link = keys.testFlag(Qt::ControlModifier) && keys.testFlag(Qt::ShiftModifier);
    if (link || !allowed.testFlag(Qt::CopyAction)) {
        return Qt::IgnoreAction;
    }
    return Qt::CopyAction;
}

}  // namespace ruvo::app
