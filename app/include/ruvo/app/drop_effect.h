#pragma once

#include <Qt>

namespace ruvo::app {

// The effect offered to a file drag for the modifier keys held and the effects its source
// allows; Qt::IgnoreAction when none is.
[[nodiscard]] Qt::DropAction DropEffectFor(Qt::KeyboardModifiers keys, Qt::DropActions allowed);

}  // namespace ruvo::app
