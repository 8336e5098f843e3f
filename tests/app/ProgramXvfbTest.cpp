// The real dovrel program on an X server of the test's own (Xvfb), where Qt
// could reach the GL driver, unlike on the offscreen platform.
#include "XvfbProgramFixture.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <limits>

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

// Windows and sound go at once; the process must not linger after them, as a
// thread's join or a child's wait would keep it. Timed from outside, as the
// session and the user see it. The process ends in about 0.1 s; the bound is
// well under the one-second wait that a lingering thread costs and, with the
// best of three tries, well over what a loaded machine's pause adds.
TEST_F(ProgramXvfbTest, ASigtermEndsTheProgramAtOnceWithItsStateWhole)
{
    const QString stateFile = home.filePath(QStringLiteral("data/Dovrel/state.json"));
    const QString socketFile = home.filePath(QStringLiteral("runtime/com.dovrel.app.socket"));
    constexpr qint64 endBound = 600;
    qint64 fastest = std::numeric_limits<qint64>::max();
    for (int attempt = 0; attempt < 3 && fastest > endBound; ++attempt) {
        // Onboarding done: the home screen comes up.
        QFile::remove(stateFile);
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUELLORA_FIXTURES_DIR "/state/golden/full.json"), stateFile));
        QFile::setPermissions(stateFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        auto firstPaint = startFirstPaintProbe();
        auto program = startProgram({});
        ASSERT_TRUE(firstPaint->waitForFinished(60000));
        ASSERT_EQ(firstPaint->exitCode(), 0) << whatWasSaid(*program);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(socketFile); }, 30000)) << whatWasSaid(*program);
        // Up long enough for everything start-up leaves to later turns.
        QTest::qWait(1000);
        ASSERT_EQ(program->state(), QProcess::Running) << whatWasSaid(*program);
        QFile::remove(stateFile); // the one the end writes

        QElapsedTimer sinceSignal;
        sinceSignal.start();
        ::kill(static_cast<pid_t>(program->processId()), SIGTERM);
        ASSERT_TRUE(program->waitForFinished(30000));
        fastest = std::min(fastest, sinceSignal.elapsed());
        EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program->exitCode(), 0);

        QFile file(stateFile);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QJsonParseError error{};
        const auto document = QJsonDocument::fromJson(file.readAll(), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError);
        EXPECT_TRUE(document.object()
                        .value(QStringLiteral("settings"))
                        .toObject()
                        .value(QStringLiteral("hasCompletedOnboarding"))
                        .toBool());
    }
    EXPECT_LE(fastest, endBound) << "ms from SIGTERM to the end of the process";
}

} // namespace
