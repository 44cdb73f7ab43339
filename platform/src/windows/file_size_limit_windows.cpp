#include "ruvo/platform/file_size_limit.h"

namespace ruvo::platform {

// Windows sends no signal: a write past what the file system holds fails with an error.
void FailWritesPastFileSizeLimit() {}

}  // namespace ruvo::platform
