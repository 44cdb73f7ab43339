#pragma once

namespace ruvo::cli {

// Standard output and error carry the tool's bytes as they are: no line end changes on the way,
// so that a script reads the same lines on every system (Windows' C runtime would write "\r\n"
// for each "\n" in its text mode).
void KeepStreamBytes();

}  // namespace ruvo::cli
