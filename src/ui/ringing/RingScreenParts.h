#pragma once

#include "core/engine/RingingSession.h"
#include "core/ports/Clock.h"
#include "core/ringing/MissionArea.h"

#include <functional>
#include <memory>

class QWidget;

namespace quellora::ui {

class MissionKeeper;

// The views the ring screen hosts but does not build itself. Each factory
// returns a new widget (the ring screen takes ownership and sizes it); an
// absent factory gets a plain stand-in (see RingScreenFallbacks.h), so a ring
// always shows and can always be ended.
struct RingScreenParts {
    // The mission host for one step: reports each solve through `onComplete`
    // (it may report more than once; the ring counts the first).
    using MissionView = std::function<QWidget*(MissionType mission, int difficulty,
                                               std::function<void(MissionOutcome)> onComplete)>;
    // The prayer screen; only the interactive display takes input.
    using PrayerView = std::function<QWidget*(std::shared_ptr<const RingingSession> session, bool isInteractive)>;
    // The good-morning screen of the interactive display.
    using CelebrationView = std::function<QWidget*(std::shared_ptr<const RingingSession> session)>;
    // The companion at `stage`, filling the widget's size.
    struct Companion {
        int stage = 0;
        bool wilted = false;
        ringing::CompanionMood mood = ringing::CompanionMood::waking;
        bool animated = true;
    };
    using CompanionFigure = std::function<QWidget*(const Companion& companion)>;
    // The companion's evolution from `oldStage` to `newStage`, timed from
    // `start`; calls `onFinished` once when it has played.
    using EvolutionSequence = std::function<QWidget*(int oldStage, int newStage, TimePoint start, bool withSound,
                                                     std::function<void()> onFinished)>;
    // The video alarm's player for the session's video.
    using VideoPlayer = std::function<QWidget*(std::shared_ptr<const RingingSession> session)>;

    MissionView missionView;
    PrayerView prayerView;
    CelebrationView celebrationView;
    CompanionFigure companionFigure;
    EvolutionSequence evolutionSequence;
    VideoPlayer videoPlayer;
    // Shared by the screens of one set of ring windows, so that a screen
    // built again carries on with the mission of the one it replaces.
    std::shared_ptr<MissionKeeper> missionKeeper;
};

} // namespace quellora::ui
