/*
 * Fires an alarm that has a video, gives the player factory a module path that cannot load, and
 * checks that the session drops the video and the alarm's own volume returns.
 */
#include "app/VideoPlayerFactory.h"

#include "support/EngineHarness.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include <memory>

namespace quellora::app {
namespace {

// Without the web engine's module the stage still gets a widget, and the ring
// falls back to its sound.
TEST(VideoPlayerFactory, WithoutTheModuleTheRingKeepsItsSound)
{
    testing::LogCapture log;
    testing::EngineHarness harness;
    Alarm alarm = harness.addAlarm(6, 0);
    alarm.youtubeVideoID = "dQw4w9WgXcQ";
    harness.controller().fire({.alarm = alarm});
    const auto session = harness.session();
    ASSERT_TRUE(session->videoID());
    // The video is to be heard instead of the alarm, so the ring starts silent. This is the state
    // the fallback has to undo.
    EXPECT_FLOAT_EQ(harness.audio.volume, 0.0f);

    auto factory = videoPlayerFactory(
        std::make_shared<platform::VideoPlayerModule>(std::vector<std::string>{"/nonexistent/libnothing.so"}));
    std::unique_ptr<QWidget> player(factory(session));
    ASSERT_TRUE(player);
    // The factory returns its widget first; the video is given up while the event loop runs.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !session->videoID(); }, 60000));
    EXPECT_FLOAT_EQ(harness.audio.volume, static_cast<float>(alarm.volume));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("loading the video player"), std::string::npos) << log.lines[0];
}

} // namespace
} // namespace quellora::app
