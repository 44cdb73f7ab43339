#include "byte_streams.h"

namespace ruvo::cli {

// POSIX streams have no text mode.
void KeepStreamBytes() {}

}  // namespace ruvo::cli
