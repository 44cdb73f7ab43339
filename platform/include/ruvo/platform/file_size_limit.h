#pragma once

namespace ruvo::platform {

// A write past the process's file size limit (`ulimit -f`) then fails with an error, which the
// flows report for the document whose copy it was, instead of the system ending the program
// without a word in the middle of a batch. To be called early in main, before any thread starts.
void FailWritesPastFileSizeLimit();

}  // namespace ruvo::platform
