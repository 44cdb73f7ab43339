#pragma once

#include <Qt>

namespace ruvo::app {

// The effect offered to a file drag for the modifier keys held and the effects its source
// allows: a copy, whatever the keys, since the document stays where it is and a copy is
// written beside it; Qt::IgnoreAction when the source allows no copy or Ctrl and Shift are
// held together. A move is never offered: a source told "moved" may delete the document.
[[nodiscard]] Qt::DropAction DropEffectFor(Qt::KeyboardModifiers keys, Qt::DropActions allowed);

}  // namespace ruvo::app
