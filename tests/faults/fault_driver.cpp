// A small program that does one save the way Ruvo does it, so that tests can run it under
// strace and make a chosen system call fail or kill it there.
//
//   ruvo_fault_driver write|create <target> <size>     (create never replaces a file)
//   ruvo_fault_driver stream <target> <size> <piece> [create]
//   ruvo_fault_driver encrypt|decrypt <document> <password> <chunk> [delete] [replace]
//   ruvo_fault_driver save-password <settings file> <password>
//   ruvo_fault_driver keep-password <settings file> <password>   (as a window keeps it)
//
// The content written by write and stream is NewContent(size). Exit status 0 when the save
// succeeded (for keep-password: when the password is said to be kept) (and, with delete, the
// document was deleted), 1 when it failed, 2 on misuse. The save itself lies between two markers,
// calls of access() on kBeginMarker and kEndMarker, so that a trace tells which system calls belong
// to it.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "driver_report.h"
#include "fault_content.h"
#include "ruvo/documents/document_flow.h"
#include "ruvo/password/password_keeper.h"
#include "ruvo/password/password_store.h"
#include "ruvo/platform/file_io.h"
#include "ruvo/platform/file_stream.h"

namespace {

using ruvo::platform::FileError;

constexpr int kSucceeded = 0;
constexpr int kFailed = 1;
constexpr int kMisused = 2;

int Report(FileError error) {
    if (error != FileError::None) {
        std::fputs(ruvo::testing::FileErrorLine(error).c_str(), stderr);
        return kFailed;
    }
    return kSucceeded;
}

int Report(const ruvo::documents::DocumentOutcome& outcome, bool deleteOriginal) {
    if (outcome.failure.fault != ruvo::documents::Fault::None) {
        std::fprintf(stderr, "fault %d, %s", static_cast<int>(outcome.failure.fault),
                     ruvo::testing::FileErrorLine(outcome.failure.error).c_str());
    }
    if (outcome.deletion == ruvo::documents::Deletion::DeleteFailed) {
        std::fprintf(stderr, "not deleted: %s",
                     ruvo::testing::FileErrorLine(outcome.deleteError).c_str());
    }
    const bool done = outcome.ok() && (!deleteOriginal || outcome.originalDeleted());
    return done ? kSucceeded : kFailed;
}

// Everything the save needs is prepared before the first marker, so that the calls between
// the markers are the save's own.
int Run(const std::vector<std::string>& args) {
    const std::string_view command = args.at(0);
    if ((command == "write" || command == "create") && args.size() == 3) {
        const ruvo::Bytes content = ruvo::testing::NewContent(std::stoul(args[2]));
        ruvo::platform::WriteOptions options;
        options.replaceExisting = command == "write";
        FileError error = FileError::None;
        {
            const ruvo::testing::SaveMarkers markers;
            error = ruvo::platform::WriteWholeFile(args[1], content, options);
        }
        return Report(error);
    }
    if (command == "stream" && (args.size() == 4 || (args.size() == 5 && args[4] == "create"))) {
        const ruvo::Bytes content = ruvo::testing::NewContent(std::stoul(args[2]));
        const std::size_t piece = std::stoul(args[3]);
        ruvo::platform::WriteOptions options;
        options.replaceExisting = args.size() == 4;
        FileError error = FileError::None;
        {
            const ruvo::testing::SaveMarkers markers;
            auto writer = ruvo::platform::AtomicFileWriter::Create(args[1], options);
            for (std::size_t at = 0; at < content.size(); at += piece) {
                const std::size_t size = std::min(piece, content.size() - at);
                (void)writer.Append(ruvo::ByteView(content).subspan(at, size));
            }
            error = writer.Commit();
        }
        return Report(error);
    }
    if ((command == "encrypt" || command == "decrypt") && args.size() >= 4 && args.size() <= 6) {
        const auto flag = [&](std::string_view name) {
            return std::find(args.begin() + 4, args.end(), name) != args.end();
        };
        const ruvo::documents::FlowOptions options{.deleteOriginal = flag("delete"),
                                                   .replaceExisting = flag("replace"),
                                                   .chunkSize = std::stoul(args[3])};
        ruvo::documents::DocumentOutcome outcome;
        {
            const ruvo::testing::SaveMarkers markers;
            outcome = command == "encrypt"
                          ? ruvo::documents::EncryptDocument(args[1], args[2], options)
                          : ruvo::documents::DecryptDocument(args[1], args[2], options);
        }
        return Report(outcome, options.deleteOriginal);
    }
    if (command == "save-password" && args.size() == 3) {
        FileError error = FileError::None;
        {
            const ruvo::testing::SaveMarkers markers;
            error = ruvo::password::SavePassword(args[1], args[2]);
        }
        return Report(error);
    }
    if (command == "keep-password" && args.size() == 3) {
        // The window reads the file at start, long before it keeps a password.
        ruvo::password::PasswordKeeper keeper(args[1]);
        static_cast<void>(keeper.Load());
        const ruvo::testing::SaveMarkers markers;
        return keeper.Keep(args[2]).kept() ? kSucceeded : kFailed;
    }
    return kMisused;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: see the head of fault_driver.cpp\n");
        return kMisused;
    }
    try {
        return Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return kMisused;
    }
}
