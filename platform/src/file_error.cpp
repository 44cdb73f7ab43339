#include "ruvo/platform/file_error.h"

namespace ruvo::platform {

const char* Describe(FileError /*error*/) {
    return "";
}

}  // namespace ruvo::platform
