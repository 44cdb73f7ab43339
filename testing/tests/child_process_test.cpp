/*
 * Checks RunProgram and RunFunction on POSIX. Arguments, environment, input and both outputs must
 * reach their places, a missing program must be reported as never started, and a killed child must
 * be told apart from a hung one.
 */
#include "ruvo/testing/child_process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>

namespace ruvo::testing {
namespace {

TEST(ChildProcess, ProgramGetsItsArgumentsEnvironmentAndInput) {
    ChildCall call;
    // sh takes "sh" as $0 and "first arg" as $1, so stdout is "first arg|set for the child|"
    // followed by the copied input "typed", and exit 3 becomes the code.
    call.args = {"-c", "printf '%s|%s|' \"$1\" \"$RUVO_CHILD_TEST\"; cat; echo oops >&2; exit 3",
                 "sh", "first arg"};
    call.environment = {{"RUVO_CHILD_TEST", "set for the child"}};
    call.stdinText = "typed";
    const ChildEnd end = RunProgram("/bin/sh", call);
    EXPECT_TRUE(end.exited());
    EXPECT_EQ(end.code, 3);
    EXPECT_EQ(end.out, "first arg|set for the child|typed");
    EXPECT_EQ(end.err, "oops\n");
}

TEST(ChildProcess, MissingProgramNeverStarted) {
    const ChildEnd end = RunProgram("/nonexistent/program", {});
    EXPECT_FALSE(end.started);
    EXPECT_EQ(end.ShellStatus(), -1);
}

// A killed child and a hung one must not be taken for each other: fault tests accept the first.
TEST(ChildProcess, KilledAndHungChildrenAreTold) {
    const ChildEnd killed = RunFunction({}, [] { return ::raise(SIGKILL); });
    EXPECT_TRUE(killed.killed);
    EXPECT_EQ(killed.signal, SIGKILL);
    EXPECT_FALSE(killed.hung);

    ChildCall call;
    call.args = {"-c", "sleep 30"};
    // A one-second timeout against a thirty-second sleep makes the child hang.
    call.timeout = std::chrono::seconds(1);
    const ChildEnd hung = RunProgram("/bin/sh", call);
    EXPECT_TRUE(hung.hung);
    EXPECT_FALSE(hung.killed);
    EXPECT_FALSE(hung.ok() || hung.failed());
}

}  // namespace
}  // namespace ruvo::testing
