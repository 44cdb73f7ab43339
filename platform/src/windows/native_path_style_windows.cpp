#include "ruvo/platform/path_style.h"

namespace ruvo::platform {

// Names are UTF-8 inside Ruvo on Windows too; only the separators are Windows'.
PathStyle NativePathStyle() {
    return PathStyle::WindowsUtf8;
}

}  // namespace ruvo::platform
