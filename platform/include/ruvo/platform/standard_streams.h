#pragma once

namespace ruvo::platform {

// Makes sure the standard input, output and error are open, each missing one on the null
// device. A program started with one of them closed would otherwise hand its number to the
// next file it opens (a document, a copy, an unnamed temporary), and its own status lines or a
// library's messages would land inside that file. To be called first thing in main, before
// anything opens a file or starts a thread. False when a missing stream cannot be opened; the
// program must then end before it touches any file.
[[nodiscard]] bool OpenStandardStreams();

// A write to a pipe whose reader has gone then fails with an error instead of ending the
// program, so that a document under way is finished cleanly and the lost output is reported.
void IgnoreBrokenPipes();

// Standard output and error carry the program's bytes as they are: no line end changes on the
// way, so that a script reads the same lines on every system (Windows' C runtime would write
// "\r\n" for each "\n" in its text mode).
void KeepStreamBytes();

}  // namespace ruvo::platform
