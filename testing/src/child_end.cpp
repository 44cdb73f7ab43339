/*
 * Turns a child's recorded end into the status a shell would report.
 */
#include "ruvo/testing/child_process.h"

namespace ruvo::testing {

int ChildEnd::ShellStatus() const {
    if (!started || hung) {
        return -1;
    }
    // A child killed by signal 9, for example, gives 137.
    return killed ? 128 + signal : code;
}

}  // namespace ruvo::testing
