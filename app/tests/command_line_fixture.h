#pragma once

#include <QTest>
#include <string>
#include <string_view>
#include <vector>

#include "ruvo/app/window_command_line.h"
#include "ruvo/app/window_launch.h"
#include "ruvo/platform/file_io.h"
#include "window_fixture.h"

namespace ruvo::app::testing {

// A window opened as the program opens it from its command line, on documents named by paths
// in the file system's encoding, as the program's arguments are.
class CommandLineWindowTest : public FolderWindowTest {
protected:
    static constexpr int kFlowTimeoutMs = 60'000;

    // Opens a window as the program does with these arguments.
    MainWindow& Launch(const std::vector<std::string>& arguments) {
        MainWindow& window = NewWindow();
        OpenWindow(window, ParseWindowCommandLine(arguments));
        return window;
    }

    // Through the platform layer, as the program reads files: a name that is not UTF-8 stays
    // bytes on POSIX, and a UTF-8 name is the UTF-16 one on Windows, where the C library's
    // streams would read it in the ANSI code page.
    static bool Exists(const std::string& path) { return platform::ReadWholeFile(path).ok(); }

    static void WriteDocument(const std::string& path, std::string_view content) {
        ASSERT_EQ(platform::WriteWholeFile(path, AsBytes(content)), platform::FileError::None)
            << path;
    }

    // Waits until the file exists and the flow that wrote it has shown its outcome.
    static bool WaitForCopy(const MainWindow& window, const std::string& path) {
        const bool made = QTest::qWaitFor([&path] { return Exists(path); }, kFlowTimeoutMs);
        WaitForFlow(window);
        return made;
    }

    // A file in the test's folder as the program's arguments name it.
    [[nodiscard]] std::string NativePath(const std::string& name) const {
        return FileSystemPath(folder_.path()) + "/" + name;
    }

    // The name the window gives the encrypted copy of base.ext.
    static std::string EncryptedName(const std::string& base, const std::string& extension) {
        return base + "-加密-" + extension;
    }
};

}  // namespace ruvo::app::testing
