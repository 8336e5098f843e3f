// The real dovrel program on an X server of the test's own (Xvfb), where Qt
// could reach the GL driver, unlike on the offscreen platform.
#include "XvfbProgramFixture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTest>

namespace {

struct ProgramXvfbTest : XvfbProgramFixture {};

// Heavy libraries wait until a feature needs them: the GL driver and the web
// engine for a video alarm, Qt Positioning and its plugin for the weather,
// the image plugins for a picture in one of their formats, OpenSSL for an
// update to prepare. TLS never loads into the clock: the day's update check,
// which starts after the first frame, runs in a child process.
TEST_F(ProgramXvfbTest, TheClockOnScreenMapsNoHeavyLibraryNoFeatureAskedFor)
{
    auto firstPaint = startFirstPaintProbe();
    auto program = startProgram({});
    ASSERT_TRUE(firstPaint->waitForFinished(60000));
    EXPECT_EQ(firstPaint->exitCode(), 0) << firstPaint->readAllStandardError().toStdString();
    ASSERT_EQ(program->state(), QProcess::Running) << whatWasSaid(*program);
    // Start-up's later steps run on the next turns of the loop: a launch
    // that the running clock answers has waited behind them.
    auto launch = startProgram({});
    ASSERT_TRUE(launch->waitForFinished(30000));
    EXPECT_EQ(launch->exitCode(), 0) << launch->readAllStandardError().toStdString();
    ASSERT_EQ(program->state(), QProcess::Running);

    QFile maps(QStringLiteral("/proc/%1/maps").arg(program->processId()));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    for (const char* library : {"_dri.so", "libGLX_mesa", "libLLVM", "WebEngine", "Positioning", "/position/",
                                "libquellora_location", "/imageformats/", "libssl", "/tls/"})
        EXPECT_FALSE(mapped.contains(library)) << library << " is mapped";
    program->terminate();
    EXPECT_TRUE(program->waitForFinished(10000));
}

} // namespace
