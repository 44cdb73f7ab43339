// The window as the program runs it, in a process of its own, for what only a whole process
// shows: a signal that ends it. Its message boxes are written to the standard error stream
// rather than shown. The first argument says what the window is to do once it runs, before it
// sends itself SIGTERM:
//   random        draw a random password and print it
//   typed TEXT    hold TEXT in the password box, as typing leaves it
//   flow FILE     encrypt FILE, with 加密后删除原文件 ticked; the signal comes at its first piece

#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ruvo/app/main_window.h"
#include "ruvo/app/window_command_line.h"
#include "ruvo/app/window_launch.h"
#include "ruvo/documents/document_flow.h"

namespace {

using ruvo::app::MainWindow;

ruvo::app::MessageBoxAnswer WriteBox(const ruvo::app::MessageBoxRequest& request) {
    std::fprintf(stderr, "box: %s\n", request.text.toUtf8().constData());
    return ruvo::app::MessageBoxAnswer::No;
}

void EndBySignal() {
    ::kill(::getpid(), SIGTERM);
}

// Encrypts as a drop does, sending the signal once the first piece is done: the window cancels
// the flow while it runs.
ruvo::documents::DocumentOutcome EncryptSignalled(const ruvo::app::FlowRunner::Request& request) {
    ruvo::documents::FlowOptions options = request.options;
    bool sent = false;
    options.progress = [&sent, shown = request.options.progress](std::int64_t done,
                                                                 std::int64_t total) {
        if (!sent) {
            sent = true;
            EndBySignal();
        }
        shown(done, total);
    };
    return ruvo::documents::EncryptDocument(request.path, request.password, options);
}

ruvo::documents::DocumentOutcome DecryptPlainly(const ruvo::app::FlowRunner::Request& request) {
    return ruvo::documents::DecryptDocument(request.path, request.password, request.options);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        return EXIT_FAILURE;
    }
    const std::string mode = argv[1];
    int qtArgumentCount = 1;
    QApplication application(qtArgumentCount, argv);
    MainWindow window(&WriteBox);
    ruvo::app::WindowCommandLine commandLine;
    if (mode == "random") {
        QTimer::singleShot(0, &window, [&window] {
            window.findChild<QPushButton*>(QStringLiteral("randomPasswordButton"))->click();
            std::printf("%s\n", window.Password().c_str());
            std::fflush(stdout);
            EndBySignal();
        });
    } else if (mode == "typed" && argc == 3) {
        QTimer::singleShot(0, &window, [&window, typed = QString::fromUtf8(argv[2])] {
            window.findChild<QLineEdit*>(QStringLiteral("passwordEdit"))->setText(typed);
            EndBySignal();
        });
    } else if (mode == "flow" && argc == 3) {
        window.SetDropFlows(&EncryptSignalled, &DecryptPlainly);
        window.findChild<QCheckBox*>(QStringLiteral("deleteAfterEncryptCheck"))->setChecked(true);
        commandLine.action = ruvo::app::WindowCommandLine::Action::RunDocuments;
        commandLine.paths = {argv[2]};
    } else {
        return EXIT_FAILURE;
    }
    return ruvo::app::RunWindow(window, commandLine);
}
