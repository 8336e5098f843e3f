// The evolution preview: its window and what it shows, on the offscreen
// platform, and the program refusing stages before any window opens.
#include "app/EvolutionPreview.h"
#include "ui/ringing/RingingWindow.h"

#include "ProgramUnderTest.h"
#include "support/VirtualTime.h"
#include "support/fakes/FakeEvolutionJinglePlayer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QProcess>
#include <QScreen>

namespace quellora::app {
namespace {

using quellora::testing::FakeEvolutionJinglePlayer;
using quellora::testing::VirtualTime;

// Scene starts are given as offsets from this instant, so its calendar date does not matter.
const TimePoint fixedNow{Millis(1'800'000'000'000)};

// Saved for people to look at, beside the test run's other pictures.
QString picturePath(const QString& name)
{
    // The macro has to expand to a string literal, because it is joined with "/gallery" at compile
    // time.
    const QString folder = QStringLiteral(QUELLORA_BINARY_DIR "/gallery");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name + QStringLiteral(".png");
}

// Holds the virtual time, the fake player and the two counters that the window's callbacks raise.
// The callbacks capture the fixture, so a window must not outlive it; the tests keep theirs in a
// local variable.
struct EvolutionPreviewTest : ::testing::Test {
    VirtualTime time{fixedNow};
    FakeEvolutionJinglePlayer jingle;
    int finishes = 0;
    int escapes = 0;

    // The window of a scene that began `ago` before now.
    std::unique_ptr<ui::RingingWindow> window(Millis ago, EvolutionStages stages = {6, 7})
    {
        // A negative `ago` puts the start in the future: with -400 the scene begins at fixedNow +
        // 400 ms.
        auto made = makeEvolutionPreviewWindow(
            stages, QGuiApplication::primaryScreen(), fixedNow - ago, {time, time, &jingle}, [this] { ++finishes; },
            [this] { ++escapes; });
        // Has to be set before show(): the widget is then laid out and treated as shown without
        // appearing on a display.
        made->setAttribute(Qt::WA_DontShowOnScreen);
        made->show();
        QApplication::processEvents();
        time.runPending();
        return made;
    }
};

TEST_F(EvolutionPreviewTest, CoversTheScreenAndPlaysTheSceneWithItsJingle)
{
    auto shown = window(Millis(-400));
    EXPECT_EQ(shown->geometry(), QGuiApplication::primaryScreen()->geometry());
    EXPECT_TRUE(shown->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(shown->windowFlags() & Qt::WindowStaysOnTopHint);
    // Virtual time still stands before the start, so the jingle is handed over ahead, once, with
    // the instant it should begin.
    ASSERT_EQ(jingle.plays.size(), 1u);
    EXPECT_EQ(jingle.plays.front(), fixedNow + Millis(400));

    // Before the start: the old companion alone over the sunrise sky.
    const QImage before = shown->grab().toImage();
    EXPECT_TRUE(before.save(picturePath(QStringLiteral("evolution-preview-lead-in"))));
    // Four pixels in from the left and bottom edges. The sum of the three channels runs from 0 for
    // black to 765 for white, and is kept to compare with the later frame.
    const QColor corner = before.pixelColor(4, before.height() - 4);
    EXPECT_GT(corner.red() + corner.green() + corner.blue(), 60) << "the sky shows, undimmed";

    // 400 ms reach the start and 9'000 more go into the scene, which matches the name of the
    // picture.
    time.advance(Millis(400 + 9'000));
    const QImage reveal = shown->grab().toImage();
    EXPECT_TRUE(reveal.save(picturePath(QStringLiteral("evolution-preview-9.0s"))));
    const QColor dimmed = reveal.pixelColor(4, reveal.height() - 4);
    EXPECT_LT(dimmed.red() + dimmed.green() + dimmed.blue(), corner.red() + corner.green() + corner.blue());

    // Not finished at 9.0 s, finished once by 11.5 s (9'000 + 2'500), so the end lies between the
    // two.
    EXPECT_EQ(finishes, 0);
    time.advance(Millis(2'500));
    EXPECT_EQ(finishes, 1);
}

TEST_F(EvolutionPreviewTest, EscapeEndsItAtOnce)
{
    // The scene is already two seconds in, so the key arrives in the middle of it.
    auto shown = window(Millis(2'000));
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent delivers before it returns, so the counters can be read at once. Escape has its
    // own callback and must not count as a finish.
    QApplication::sendEvent(shown.get(), &escape);
    EXPECT_EQ(escapes, 1);
    EXPECT_EQ(finishes, 0);
}

TEST(EvolutionPreviewProgram, RefusesWhatIsNoStageWithoutOpeningAWindow)
{
    struct Case {
        QStringList arguments;
        QString output;
    };
    // The cases are a stage above the range, one below it with a valid "--from", the last stage
    // with no target, and a number too large for 64 bits, which must be echoed as typed rather
    // than wrapped.
    const std::vector<Case> cases = {
        {{"--from", "8"}, "Preview failed: \"--from\" 8 is not a stage: stages go from 0 to 7.\n"},
        {{"--from", "2", "--to", "-1"}, "Preview failed: \"--to\" -1 is not a stage: stages go from 0 to 7.\n"},
        {{"--from", "7"}, "Preview failed: stage 7 is the last one: give \"--to\" to say where its evolution ends.\n"},
        {{"--to", "99999999999999999999"},
         "Preview failed: \"--to\" 99999999999999999999 is not a stage: stages go from 0 to 7.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        // No display at all: a window it tried to open would fail differently.
        QProcess process;
        // Starts from the full environment, so whatever else the program needs to run stays in
        // place.
        auto env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS"})
            env.remove(QLatin1String(name));
        process.setProcessEnvironment(env);
        process.start(programUnderTest, QStringList{QStringLiteral("--preview-evolution")} + c.arguments);
        // Also false when the program could not be started. The assertion ends the whole test, so
        // later cases are not tried.
        ASSERT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitCode(), 1);
        // The refusal is expected on standard output, with nothing at all on standard error.
        EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()), c.output);
        EXPECT_TRUE(process.readAllStandardError().isEmpty());
    }
}

} // namespace
} // namespace quellora::app
