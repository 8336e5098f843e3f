#include "PulseTestSupport.h"

#include "core/sound/AlarmAudioEngine.h"
#include "core/sound/AlarmRenderer.h"
#include "core/sound/AlarmSoundBuffers.h"
#include "core/sound/ToneSynth.h"
#include "core/sound/VolumeController.h"
#include "core/util/Log.h"
#include "platform/sound/PulseAudioOutputs.h"
#include "platform/sound/PulseOutputVolume.h"
#include "platform/sound/PulseSoundServer.h"
#include "platform/time/QtTime.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

using namespace quellora;
using namespace quellora::testing;
using quellora::platform::PulseAudioOutputs;
using quellora::platform::PulseOutputVolume;
using quellora::platform::PulseSoundServer;

namespace {

class NoBuffers final : public AlarmSoundBuffers {
public:
    std::shared_ptr<const AudioBuffer> makeBuffer(const AlarmSound&) override { return nullptr; }
};

std::shared_ptr<const AudioBuffer> siren()
{
    return std::make_shared<const AudioBuffer>(*ToneSynth::makeBuffer(ToneSynth::siren()));
}

// The loudest 100 ms of a recording.
double loudest(const std::vector<float>& samples)
{
    double peak = 0.0;
    for (double at = 0.0; at * 44100.0 * 2 < static_cast<double>(samples.size()); at += 0.1)
        peak = std::max(peak, rms(samples, at, at + 0.1));
    return peak;
}

double seconds(const std::vector<float>& samples) { return static_cast<double>(samples.size()) / 2.0 / 44100.0; }

class PulseSoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const QString reason = reasonNotToTouchTheServer(); !reason.isEmpty())
            GTEST_SKIP() << reason.toStdString();
        m_lock = std::make_unique<PulseTestLock>();
        resetSinks();
    }
    void TearDown() override
    {
        if (m_lock)
            resetSinks();
    }
    static void resetSinks()
    {
        pactl({"set-default-sink", QString::fromStdString(kExternalSink)});
        for (const auto& sink : {kExternalSink, kSpeakersSink}) {
            pactl({"set-sink-volume", QString::fromStdString(sink), "100%"});
            pactl({"set-sink-mute", QString::fromStdString(sink), "0"});
        }
    }

    PulseSoundServer server;
    PulseAudioOutputs outputs{server};
    PulseOutputVolume volumes{server};
    platform::QtTimerService timers;
    NoBuffers buffers;

private:
    std::unique_ptr<PulseTestLock> m_lock;
};

} // namespace

TEST_F(PulseSoundTest, RingIsHeardOnTheDefaultOutputAndTheBuiltInSpeakersTogether)
{
    ASSERT_EQ(outputs.defaultOutput(), kExternalSink);
    ASSERT_EQ(outputs.builtInSpeakers(), kSpeakersSink);
    MonitorRecording external(kExternalSink);
    MonitorRecording speakers(kSpeakersSink);
    AlarmAudioEngine engine(outputs, buffers, timers, std::nullopt, true);
    engine.startBuffer(siren(), false, 1.0f);
    ASSERT_TRUE(engine.isHealthy());
    ASSERT_NE(engine.twin(), nullptr);
    EXPECT_EQ(engine.boundDevice(), kExternalSink);
    EXPECT_EQ(engine.twin()->boundDevice(), kSpeakersSink);
    waitMs(1000);
    engine.stop();
    waitMs(400);
    const auto heardExternal = external.finish();
    const auto heardSpeakers = speakers.finish();
    EXPECT_GT(loudest(heardExternal), 0.3);
    EXPECT_GT(loudest(heardSpeakers), 0.3);
    // Silent again after the stop.
    EXPECT_LT(rms(heardExternal, seconds(heardExternal) - 0.2, seconds(heardExternal)), 1e-4);
    EXPECT_LT(rms(heardSpeakers, seconds(heardSpeakers) - 0.2, seconds(heardSpeakers)), 1e-4);
}

TEST_F(PulseSoundTest, NoTwinWhenTheSpeakersAreTheDefaultOutput)
{
    pactl({"set-default-sink", QString::fromStdString(kSpeakersSink)});
    MonitorRecording external(kExternalSink);
    MonitorRecording speakers(kSpeakersSink);
    AlarmAudioEngine engine(outputs, buffers, timers, std::nullopt, true);
    engine.startBuffer(siren(), false, 1.0f);
    EXPECT_TRUE(engine.isHealthy());
    EXPECT_EQ(engine.twin(), nullptr);
    waitMs(800);
    engine.stop();
    EXPECT_LT(loudest(external.finish()), 1e-4);
    EXPECT_GT(loudest(speakers.finish()), 0.3);
}

TEST_F(PulseSoundTest, GuardKeepsTheRingAudibleAndRestoresWhatWasSaved)
{
    pactl({"set-sink-volume", QString::fromStdString(kExternalSink), "30%"});
    pactl({"set-sink-mute", QString::fromStdString(kExternalSink), "1"});
    VolumeController guard(volumes);
    ASSERT_EQ(guard.alarmOutputs(), (std::vector<AudioDeviceId>{kExternalSink, kSpeakersSink}));

    const auto saved = guard.enforceAudibleEverywhere(0.6f, true);
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].device, kExternalSink);
    EXPECT_NEAR(*saved[0].volume, 0.3f, 1e-4f);
    EXPECT_TRUE(saved[0].muted);
    EXPECT_NEAR(*saved[1].volume, 1.0f, 1e-6f);
    EXPECT_FALSE(saved[1].muted);
    EXPECT_NEAR(*volumes.readVolume(kExternalSink), 0.6f, 1e-4f);
    EXPECT_EQ(volumes.readMute(kExternalSink), false);

    MonitorRecording external(kExternalSink);
    AlarmAudioEngine engine(outputs, buffers, timers, std::nullopt, true);
    engine.startBuffer(siren(), false, 1.0f);
    QTimer hold;
    QObject::connect(&hold, &QTimer::timeout, [&] { guard.holdAudible(0.6f, true); });
    hold.start(1000);
    waitMs(500);
    // The user mutes and lowers the output in the middle of the ring.
    pactl({"set-sink-mute", QString::fromStdString(kExternalSink), "1"});
    pactl({"set-sink-volume", QString::fromStdString(kExternalSink), "10%"});
    waitMs(1600);
    engine.stop();
    hold.stop();
    const auto heard = external.finish();
    // Loud, then a muted stretch, then loud again within the guard's period
    // (at 60 % the mixer's cubic curve leaves about a fifth of the amplitude).
    EXPECT_GT(loudest(heard), 0.08);
    EXPECT_LT(std::min({rms(heard, 0.9, 1.0), rms(heard, 1.0, 1.1), rms(heard, 1.1, 1.2)}), 1e-4);
    EXPECT_GT(rms(heard, seconds(heard) - 0.45, seconds(heard) - 0.35), 0.08);
    EXPECT_NEAR(*volumes.readVolume(kExternalSink), 0.6f, 1e-4f);

    guard.restore(saved);
    EXPECT_NEAR(*volumes.readVolume(kExternalSink), *saved[0].volume, 1e-6f);
    EXPECT_EQ(volumes.readMute(kExternalSink), true);
    EXPECT_NEAR(*volumes.readVolume(kSpeakersSink), 1.0f, 1e-6f);
    EXPECT_EQ(volumes.readMute(kSpeakersSink), false);
}

TEST_F(PulseSoundTest, LostDeviceOrMovedDefaultMakesTheEngineUnhealthy)
{
    const QString module = pactl({"load-module", "module-null-sink", "sink_name=quellora_unplugged"}).trimmed();
    ASSERT_FALSE(module.isEmpty());
    AlarmAudioEngine bound(outputs, buffers, timers, AudioDeviceId("quellora_unplugged"), false);
    bound.startBuffer(siren(), false, 0.5f);
    AlarmAudioEngine following(outputs, buffers, timers, std::nullopt, false);
    following.startBuffer(siren(), false, 0.5f);
    EXPECT_TRUE(bound.isHealthy());
    EXPECT_TRUE(following.isHealthy());

    pactl({"unload-module", module});
    pactl({"set-default-sink", QString::fromStdString(kSpeakersSink)});
    waitMs(300);
    EXPECT_FALSE(bound.isHealthy());
    EXPECT_FALSE(following.isHealthy());
    EXPECT_TRUE(bound.isPlaying()); // still "playing" as far as it knows: the owner recovers it

    // Started again, it plays where the sound now goes.
    following.startBuffer(siren(), false, 0.5f);
    EXPECT_TRUE(following.isHealthy());
    EXPECT_EQ(following.boundDevice(), kSpeakersSink);
}

TEST_F(PulseSoundTest, StreamsOpenedInTwoSessionsStillStartTogether)
{
    // A reconnection between opening the ring and its twin leaves their
    // streams in different sessions.
    PulseSoundServer otherServer;
    PulseAudioOutputs otherOutputs{otherServer};
    auto ring = outputs.open(AudioDeviceId(kExternalSink), std::make_shared<AlarmRenderer>(siren(), nullptr, false, 0.5f));
    auto twin =
        otherOutputs.open(AudioDeviceId(kSpeakersSink), std::make_shared<AlarmRenderer>(siren(), nullptr, false, 0.5f));
    ASSERT_TRUE(ring.ok()) << ring.message();
    ASSERT_TRUE(twin.ok()) << twin.message();
    outputs.startTogether({ring->get(), twin->get()});
    EXPECT_TRUE((*ring)->isRunning());
    EXPECT_TRUE((*twin)->isRunning());
}

TEST(PulseVolumeWrites, AFailedWriteIsLoggedWithTheReasonOnceUntilItSucceeds)
{
    if (!pulseServerConfigured())
        GTEST_SKIP() << "PULSE_SERVER is not set: no sound server for this run";
    LogCapture log;
    PulseSoundServer server;
    PulseOutputVolume volumes(server);
    EXPECT_FALSE(volumes.writeMute("quellora_gone", false));
    EXPECT_FALSE(volumes.writeMute("quellora_gone", false)); // the guard's next second
    EXPECT_FALSE(volumes.writeVolume("quellora_gone", 0.6f));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Dovrel: unmuting quellora_gone \u2014 No such entity",
                                                   "Dovrel: setting the volume of quellora_gone \u2014 No such entity"}));

    PulseSoundServer nowhere("unix:/nonexistent/quellora/native");
    PulseOutputVolume unreachable(nowhere);
    EXPECT_FALSE(unreachable.writeMute(kExternalSink, true));
    EXPECT_EQ(log.lines.back(), "Dovrel: muting " + kExternalSink + " \u2014 no sound server answers");
}

TEST(PulseNoServer, WithoutASoundServerTheRingBeepsAndLogs)
{
    std::vector<std::string> lines;
    auto previous = log::setSink([&](const std::string& line) { lines.push_back(line); });
    PulseSoundServer nowhere("unix:/nonexistent/quellora/native");
    PulseAudioOutputs outputs(nowhere);
    platform::QtTimerService timers;
    NoBuffers buffers;
    AlarmAudioEngine engine(outputs, buffers, timers, std::nullopt, true);
    engine.startBuffer(siren(), true, 1.0f);
    EXPECT_FALSE(engine.isPlaying());
    EXPECT_TRUE(engine.isBeeping());
    EXPECT_FALSE(engine.isHealthy());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Dovrel: audio engine failed to start \u2014 no sound server answers");
    engine.stop();
    log::setSink(previous);
}

TEST(PulseBuiltInSpeakers, AnInternalCardsHdmiOutputIsNeitherTwinNorGuarded)
{
    if (!pulseServerConfigured())
        GTEST_SKIP() << "PULSE_SERVER is not set: no sound server for this run";
    // The internal card's HDMI sink carries the card's form factor; a TV is
    // plugged in there while the sound goes to the default output.
    PrivatePulseDaemon daemon({"sink_name=quellora_tv sink_properties='device.form_factor=internal "
                               "device.bus=pci device.profile.name=hdmi-stereo'"});
    if (!daemon.running())
        GTEST_SKIP() << "could not start a private pulseaudio";
    daemon.pactl({"set-default-sink", "quellora_private"});
    PulseSoundServer server(daemon.address());
    PulseAudioOutputs outputs(server);
    PulseOutputVolume volumes(server);
    platform::QtTimerService timers;
    NoBuffers buffers;

    EXPECT_EQ(outputs.builtInSpeakers(), std::nullopt);
    AlarmAudioEngine engine(outputs, buffers, timers, std::nullopt, true);
    engine.startBuffer(siren(), false, 1.0f);
    EXPECT_TRUE(engine.isHealthy());
    EXPECT_EQ(engine.twin(), nullptr);
    engine.stop();
    VolumeController guard(volumes);
    EXPECT_EQ(guard.alarmOutputs(), std::vector<AudioDeviceId>{"quellora_private"});
}

TEST(PulseLostServer, ARingWhoseServerDiesIsUnhealthyAndItsRestartBeeps)
{
    if (!pulseServerConfigured())
        GTEST_SKIP() << "PULSE_SERVER is not set: no sound server for this run";
    PrivatePulseDaemon daemon;
    if (!daemon.running())
        GTEST_SKIP() << "could not start a private pulseaudio";
    std::vector<std::string> lines;
    auto previous = log::setSink([&](const std::string& line) { lines.push_back(line); });
    PulseSoundServer server(daemon.address());
    bool lost = false;
    QObject::connect(&server, &PulseSoundServer::serverLost, [&] { lost = true; });
    PulseAudioOutputs outputs(server);
    platform::QtTimerService timers;
    NoBuffers buffers;
    AlarmAudioEngine engine(outputs, buffers, timers, std::nullopt, true);
    engine.startBuffer(siren(), false, 1.0f);
    ASSERT_TRUE(engine.isHealthy());
    EXPECT_EQ(engine.boundDevice(), "quellora_private");
    EXPECT_EQ(engine.twin(), nullptr); // no built-in speakers on this server

    daemon.kill();
    for (int i = 0; i < 50 && !lost; ++i)
        waitMs(20);
    EXPECT_TRUE(lost);
    EXPECT_FALSE(engine.isHealthy());
    // The owner's recovery starts it again: no server, so the beep.
    engine.startBuffer(siren(), false, 1.0f);
    EXPECT_TRUE(engine.isBeeping());
    EXPECT_FALSE(engine.isHealthy());
    engine.stop();
    log::setSink(previous);
    EXPECT_EQ(lines.back(), "Dovrel: audio engine failed to start \u2014 no sound server answers");
}

TEST(PulseLostServer, AServerThatStopsAnsweringFreezesNothing)
{
    if (!pulseServerConfigured())
        GTEST_SKIP() << "PULSE_SERVER is not set: no sound server for this run";
    PrivatePulseDaemon daemon;
    if (!daemon.running())
        GTEST_SKIP() << "could not start a private pulseaudio";
    PulseSoundServer server(daemon.address());
    PulseAudioOutputs outputs(server);
    ASSERT_EQ(outputs.defaultOutput(), "quellora_private");

    daemon.pause();
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_EQ(outputs.defaultOutput(), std::nullopt);
    // The next ask does not wait on the silent session again: it tries a new
    // connection, which gives up in its own time.
    EXPECT_EQ(outputs.open(std::nullopt, std::make_shared<AlarmRenderer>(siren(), nullptr, false, 0.5f)).ok(), false);
    EXPECT_LT(elapsed.elapsed(), 3 * platform::PulseSession::kAnswerTimeout.count());
    daemon.resume();
}
