/*
 * Tells the program that native paths take the POSIX form.
 */
#include "ruvo/platform/path_style.h"

namespace ruvo::platform {

PathStyle NativePathStyle() {
    return PathStyle::Posix;
}

}  // namespace ruvo::platform
