#pragma once

#include <optional>

#include "../des_engine.h"
#include "batch_functions.h"

namespace ruvo::cipher::bitslice {

// The bitsliced transform of a path, or nothing for the table rounds and for a path that this
// processor (or this build) cannot run. One file per processor family defines it.
[[nodiscard]] std::optional<BatchPath> FindBatchPath(detail::DesPath path);

}  // namespace ruvo::cipher::bitslice
