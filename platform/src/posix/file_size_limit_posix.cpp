#include <csignal>

#include "ruvo/platform/file_size_limit.h"

namespace ruvo::platform {

// The signal's default action ends the process; ignored, the write fails with EFBIG.
void FailWritesPastFileSizeLimit() {
    std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace ruvo::platform
