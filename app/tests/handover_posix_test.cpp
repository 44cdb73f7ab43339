#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QTemporaryDir>
#include <cerrno>

#include "ruvo/app/handover_channel.h"

namespace ruvo::app {
namespace {

// Another user could listen in the window's place, or read which documents it is handed, where
// the channel's folder is not the user's alone: then no window listens and every start opens
// its own, as before there was a channel.
TEST(HandoverChannelPosixTest, AFolderOthersMayEnterCarriesNothing) {
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    const QByteArray previous = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    const QByteArray folder = (runtime.path() + QStringLiteral("/ruvo")).toLocal8Bit();
    for (const mode_t loose : {mode_t{0755}, mode_t{0770}, mode_t{0701}}) {
        SCOPED_TRACE(loose);
        ASSERT_EQ(::mkdir(folder.constData(), 0700) == 0 || errno == EEXIST, true);
        ASSERT_EQ(::chmod(folder.constData(), loose), 0);
        EXPECT_EQ(HandoverListener::Claim(), nullptr);
        EXPECT_EQ(DeliverToRunningWindow("ruvo"), HandoverDelivery::NoWindow);
    }
    // Made private again, it serves.
    ASSERT_EQ(::chmod(folder.constData(), 0700), 0);
    EXPECT_NE(HandoverListener::Claim(), nullptr);
    qputenv("XDG_RUNTIME_DIR", previous);
}

}  // namespace
}  // namespace ruvo::app
