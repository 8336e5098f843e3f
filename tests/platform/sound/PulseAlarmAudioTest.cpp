#include "PulseTestSupport.h"

#include "core/sound/AlarmAudioEngine.h"
#include "core/sound/AlarmRenderer.h"
#include "core/sound/AlarmSoundBuffers.h"
#include "core/sound/ToneSynth.h"
#include "core/sound/VolumeController.h"
#include "core/util/Log.h"
#include "platform/sound/module/PulseAudioOutputs.h"
#include "platform/sound/module/PulseOutputVolume.h"
#include "platform/sound/module/PulseSoundServer.h"
#include "platform/time/QtTime.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>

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

double secondsBetween(MonitorRecording::Clock::time_point from, MonitorRecording::Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

// When a recording first heard sound.
MonitorRecording::Clock::time_point firstHeard(const MonitorRecording& recording)
{
    return recording.timeOfFrame(recording.firstAudibleFrame().value_or(recording.frames()));
}

// The loudest 100 ms of what a recording heard from frame `from` on.
double loudestSince(const MonitorRecording& recording, std::size_t from)
{
    const auto samples = recording.samples();
    return loudest(std::vector<float>(samples.begin() + static_cast<std::ptrdiff_t>(std::min(2 * from, samples.size())),
                                      samples.end()));
}

// Tests that change the shared server's default output, volumes or mute
// states; ctest runs them one at a time (see tests/CMakeLists.txt).
class PulseSoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const QString reason = reasonNotToTouchTheServer(); !reason.isEmpty())
            GTEST_SKIP() << reason.toStdString();
        m_touched = true;
        resetSinks();
    }
    void TearDown() override
    {
        if (m_touched)
            resetSinks();
    }
    static void resetSinks()
    {
        pactl({"set-default-sink", QString::fromStdString(externalSink)});
        for (const auto& sink : {externalSink, speakersSink}) {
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
    bool m_touched = false;
};

} // namespace

TEST_F(PulseSoundTest, RingIsFirstHeardAtItsStartOnTheDefaultOutputAndTheBuiltInSpeakersAlike)
{
    ASSERT_EQ(outputs.defaultOutput(), externalSink);
    ASSERT_EQ(outputs.builtInSpeakers(), speakersSink);
    MonitorRecording external(externalSink);
    MonitorRecording speakers(speakersSink);
    ASSERT_TRUE(external.waitUntilSettled());
    ASSERT_TRUE(speakers.waitUntilSettled());

    AlarmAudioEngine engine(outputs, buffers, timers, std::nullopt, true);
    const auto before = MonitorRecording::Clock::now();
    engine.startBuffer(siren(), false, 1.0f);
    const auto after = MonitorRecording::Clock::now();
    ASSERT_TRUE(engine.isHealthy());
    ASSERT_NE(engine.twin(), nullptr);
    EXPECT_EQ(engine.boundDevice(), externalSink);
    EXPECT_EQ(engine.twin()->boundDevice(), speakersSink);
    ASSERT_TRUE(external.waitUntilHeard(0.5));
    ASSERT_TRUE(speakers.waitUntilHeard(0.5));

    // Both outputs begin at the ring's start, together. The recordings are
    // stamped as their data arrives, which a loaded machine delays by a
    // tenth of a second and more; a late or split start is up to 2 s long.
    const auto heardExternal = firstHeard(external);
    const auto heardSpeakers = firstHeard(speakers);
    EXPECT_GT(secondsBetween(before, heardExternal), -0.25);
    EXPECT_LT(secondsBetween(after, heardExternal), 0.5);
    EXPECT_GT(secondsBetween(before, heardSpeakers), -0.25);
    EXPECT_LT(secondsBetween(after, heardSpeakers), 0.5);
    EXPECT_LT(std::abs(secondsBetween(heardExternal, heardSpeakers)), 0.3);
    EXPECT_GT(loudest(external.samples()), 0.3);
    EXPECT_GT(loudest(speakers.samples()), 0.3);

    engine.stop();
    EXPECT_TRUE(external.waitUntilSilent(0.3, external.frames()));
    EXPECT_TRUE(speakers.waitUntilSilent(0.3, speakers.frames()));
}

TEST_F(PulseSoundTest, ATwinWhoseIdleSinkHoldsAQueueDelaysBothOutputsAlike)
{
    // Nothing asks the speakers' null sink for a short latency, so it sits on
    // up to 2 s of silence, and unlike a hardware sink it plays that out
    // before a new stream: the twin is heard only after it, and so must the
    // default output be.
    //
    // The null sink renders that silence in whole blocks. A start that falls
    // on a block's edge is measured just before the sink takes the next
    // block, which a hardware sink never does, and is then heard a block
    // later than measured. A loaded machine makes that edge likelier, so the
    // start is tried up to three times: an engine that never delays the
    // default output, or delays it twice, fails every try.
    if (serverIsPipeWire())
        GTEST_SKIP() << "PipeWire's null sinks play a new stream at once, with no queue of silence in front: "
                        "the lead-in this test needs does not arise there";
    struct Try {
        double speakersAfterStart = 0.0;
        double externalAfterStart = 0.0;
        double apart = 0.0;
        bool heard = false;
        bool delayedAlike() const
        {
            return heard && speakersAfterStart > 0.3 && externalAfterStart > 0.3 && apart < 0.7;
        }
    };
    Try last;
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (attempt > 0) {
            // The last try's siren plays out of both queues first, so that
            // this try hears only its own start.
            MonitorRecording drainExternal(externalSink);
            MonitorRecording drainSpeakers(speakersSink, MonitorRecording::SinkLatency::leftAlone);
            ASSERT_TRUE(drainExternal.waitUntilSilent(2.5, 0));
            ASSERT_TRUE(drainSpeakers.waitUntilSilent(2.5, 0));
        }
        MonitorRecording external(externalSink);
        MonitorRecording speakers(speakersSink, MonitorRecording::SinkLatency::leftAlone);
        ASSERT_TRUE(external.waitUntilSettled());
        ASSERT_TRUE(speakers.isRecording());
        ASSERT_TRUE(waitFor([&] { return speakers.queuedInSink() > 1.0; }));

        AlarmAudioEngine engine(outputs, buffers, timers, std::nullopt, true);
        const auto before = MonitorRecording::Clock::now();
        engine.startBuffer(siren(), false, 1.0f);
        ASSERT_NE(engine.twin(), nullptr);
        // A first frame's time comes from the piece that arrived soonest for
        // its place among all that followed it: a loaded machine hands a
        // recording its pieces late, and seldom every one of two seconds of
        // them. Late pieces only make a sound seem later.
        last = Try{};
        last.heard = external.waitUntilHeard(2.0) && speakers.waitUntilHeard(2.0);
        if (last.heard) {
            last.speakersAfterStart = secondsBetween(before, firstHeard(speakers));
            last.externalAfterStart = secondsBetween(before, firstHeard(external));
            // A lead-in missed or doubled is a whole queue (over 1 s) off. The
            // idle sink hands its monitor part of a block ahead of time, and a
            // loaded machine the other recording late, up to half a second
            // between them.
            last.apart = std::abs(secondsBetween(firstHeard(external), firstHeard(speakers)));
        }
        engine.stop();
        if (last.delayedAlike())
            return;
    }
    ASSERT_TRUE(last.heard);
    EXPECT_GT(last.speakersAfterStart, 0.3);
    EXPECT_GT(last.externalAfterStart, 0.3) << "the default output did not wait for the twin";
    EXPECT_LT(last.apart, 0.7);
}

TEST_F(PulseSoundTest, NoTwinWhenTheSpeakersAreTheDefaultOutput)
{
    pactl({"set-default-sink", QString::fromStdString(speakersSink)});
    MonitorRecording external(externalSink);
    MonitorRecording speakers(speakersSink);
    AlarmAudioEngine engine(outputs, buffers, timers, std::nullopt, true);
    engine.startBuffer(siren(), false, 1.0f);
    EXPECT_TRUE(engine.isHealthy());
    EXPECT_EQ(engine.twin(), nullptr);
    ASSERT_TRUE(speakers.waitUntilHeard(0.5));
    engine.stop();
    EXPECT_LT(loudest(external.finish()), 1e-4);
    EXPECT_GT(loudest(speakers.finish()), 0.3);
}

TEST_F(PulseSoundTest, GuardKeepsTheRingAudibleAndRestoresWhatWasSaved)
{
    pactl({"set-sink-volume", QString::fromStdString(externalSink), "30%"});
    pactl({"set-sink-mute", QString::fromStdString(externalSink), "1"});
    VolumeController guard(volumes);
    ASSERT_EQ(guard.alarmOutputs(), (std::vector<AudioDeviceId>{externalSink, speakersSink}));

    const auto saved = guard.enforceAudibleEverywhere(0.6f, true);
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].device, externalSink);
    EXPECT_NEAR(*saved[0].volume, 0.3f, 1e-4f);
    EXPECT_TRUE(saved[0].muted);
    EXPECT_NEAR(*saved[1].volume, 1.0f, 1e-6f);
    EXPECT_FALSE(saved[1].muted);
    EXPECT_NEAR(*volumes.readVolume(externalSink), 0.6f, 1e-4f);
    EXPECT_EQ(volumes.readMute(externalSink), false);

    MonitorRecording external(externalSink);
    AlarmAudioEngine engine(outputs, buffers, timers, std::nullopt, true);
    engine.startBuffer(siren(), false, 1.0f);
    // At 60 % the mixer's cubic curve leaves about a fifth of the amplitude.
    ASSERT_TRUE(external.waitUntilHeard(0.3));
    EXPECT_GT(loudest(external.samples()), 0.08);

    // The user mutes and lowers the output in the middle of the ring; then
    // the ring controller's once-a-second check comes.
    pactl({"set-sink-mute", QString::fromStdString(externalSink), "1"});
    pactl({"set-sink-volume", QString::fromStdString(externalSink), "10%"});
    ASSERT_TRUE(external.waitUntilSilent(0.1, external.frames()));
    guard.holdAudible(0.6f, true);
    const std::size_t held = external.frames();
    ASSERT_TRUE(external.waitUntilHeard(0.3, held));
    EXPECT_GT(loudestSince(external, *external.firstAudibleFrame(held)), 0.08);
    EXPECT_NEAR(*volumes.readVolume(externalSink), 0.6f, 1e-4f);
    engine.stop();

    guard.restore(saved);
    EXPECT_NEAR(*volumes.readVolume(externalSink), *saved[0].volume, 1e-6f);
    EXPECT_EQ(volumes.readMute(externalSink), true);
    EXPECT_NEAR(*volumes.readVolume(speakersSink), 1.0f, 1e-6f);
    EXPECT_EQ(volumes.readMute(speakersSink), false);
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
    pactl({"set-default-sink", QString::fromStdString(speakersSink)});
    EXPECT_TRUE(waitFor([&] { return !bound.isHealthy() && !following.isHealthy(); }));
    EXPECT_TRUE(bound.isPlaying()); // still "playing" as far as it knows: the owner recovers it

    // Started again, it plays where the sound now goes.
    following.startBuffer(siren(), false, 0.5f);
    EXPECT_TRUE(following.isHealthy());
    EXPECT_EQ(following.boundDevice(), speakersSink);
}

TEST_F(PulseSoundTest, StreamsOpenedInTwoSessionsStillStartTogether)
{
    // A reconnection between opening the ring and its twin leaves their
    // streams in different sessions.
    PulseSoundServer otherServer;
    PulseAudioOutputs otherOutputs{otherServer};
    auto ring =
        outputs.open(AudioDeviceId(externalSink), std::make_shared<AlarmRenderer>(siren(), nullptr, false, 0.5f));
    auto twin =
        otherOutputs.open(AudioDeviceId(speakersSink), std::make_shared<AlarmRenderer>(siren(), nullptr, false, 0.5f));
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
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"Dovrel: unmuting quellora_gone \u2014 No such entity",
                                        "Dovrel: setting the volume of quellora_gone \u2014 No such entity"}));

    PulseSoundServer nowhere("unix:/nonexistent/quellora/native");
    PulseOutputVolume unreachable(nowhere);
    EXPECT_FALSE(unreachable.writeMute(externalSink, true));
    EXPECT_EQ(log.lines.back(), "Dovrel: muting " + externalSink + " \u2014 no sound server answers");
}

TEST(PulseNoServer, WithoutASoundServerTheRingBeepsAndLogs)
{
    LogCapture log;
    PulseSoundServer nowhere("unix:/nonexistent/quellora/native");
    PulseAudioOutputs outputs(nowhere);
    platform::QtTimerService timers;
    NoBuffers buffers;
    AlarmAudioEngine engine(outputs, buffers, timers, std::nullopt, true);
    engine.startBuffer(siren(), true, 1.0f);
    EXPECT_FALSE(engine.isPlaying());
    EXPECT_TRUE(engine.isBeeping());
    EXPECT_FALSE(engine.isHealthy());
    ASSERT_FALSE(log.lines.empty());
    EXPECT_EQ(log.lines.back(), "Dovrel: audio engine failed to start \u2014 no sound server answers");
    engine.stop();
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
        GTEST_SKIP() << "could not start a private sound server";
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
        GTEST_SKIP() << "could not start a private sound server";
    LogCapture log;
    bool lost = false;
    PulseSoundServer server(daemon.address());
    QObject::connect(&server, &PulseSoundServer::serverLost, &server, [&] { lost = true; });
    PulseAudioOutputs outputs(server);
    platform::QtTimerService timers;
    NoBuffers buffers;
    AlarmAudioEngine engine(outputs, buffers, timers, std::nullopt, true);
    engine.startBuffer(siren(), false, 1.0f);
    ASSERT_TRUE(engine.isHealthy());
    EXPECT_EQ(engine.boundDevice(), "quellora_private");
    EXPECT_EQ(engine.twin(), nullptr); // no built-in speakers on this server

    daemon.kill();
    EXPECT_TRUE(waitFor([&] { return lost; }));
    EXPECT_FALSE(engine.isHealthy());
    // The owner's recovery starts it again: no server, so the beep.
    engine.startBuffer(siren(), false, 1.0f);
    EXPECT_TRUE(engine.isBeeping());
    EXPECT_FALSE(engine.isHealthy());
    engine.stop();
    ASSERT_FALSE(log.lines.empty());
    EXPECT_EQ(log.lines.back(), "Dovrel: audio engine failed to start \u2014 no sound server answers");
}

TEST(PulseLostServer, AServerThatStopsAnsweringFreezesNothing)
{
    if (!pulseServerConfigured())
        GTEST_SKIP() << "PULSE_SERVER is not set: no sound server for this run";
    PrivatePulseDaemon daemon;
    if (!daemon.running())
        GTEST_SKIP() << "could not start a private sound server";
    PulseSoundServer server(daemon.address());
    PulseAudioOutputs outputs(server);
    ASSERT_EQ(outputs.defaultOutput(), "quellora_private");

    ASSERT_TRUE(daemon.pause());
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_EQ(outputs.defaultOutput(), std::nullopt);
    // The next ask does not wait on the silent session again: it tries a new
    // connection, which gives up in its own time.
    EXPECT_EQ(outputs.open(std::nullopt, std::make_shared<AlarmRenderer>(siren(), nullptr, false, 0.5f)).ok(), false);
    EXPECT_LT(elapsed.elapsed(), 3 * platform::PulseSession::answerTimeout.count());
    daemon.resume();
}
