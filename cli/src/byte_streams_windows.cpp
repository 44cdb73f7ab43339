/*
 * Puts standard output and error into binary mode, so line ends pass unchanged.
 */
#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "byte_streams.h"

namespace ruvo::cli {

void KeepStreamBytes() {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

}  // namespace ruvo::cli
