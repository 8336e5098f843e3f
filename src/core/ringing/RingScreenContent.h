#pragma once

#include "core/engine/RingingSession.h"

#include <cstdint>
#include <string>

namespace quellora::ringing {

// What fills one display's ring screen, above the background.
enum class RingContent {
    evolution,          // the companion's evolution sequence
    prayer,             // the prayer screen
    celebration,        // the good-morning screen
    celebrationAmbient, // the companion and "Good morning", for the other displays
    awakeCheck,         // "Still awake?"
    mainColumn,         // phase bar, clock or video, mission area, snooze
};

struct RingContentInputs {
    RingingSession::Phase phase = RingingSession::Phase::ringing;
    bool didEvolve = false;
    bool evolutionFinished = false;
    bool hasEvolutionStart = false;
    bool isInteractive = true;
};

RingContent ringContent(const RingContentInputs& inputs);
RingContentInputs ringContentInputs(const RingingSession& session, bool isInteractive);

// What the mission area under the clock shows.
enum class MissionAreaContent {
    mission, // the current mission, on the interactive display while ringing
    ambient, // the companion and a pointer to the main display
    gentle,  // the companion and, on the interactive display, the start button
};

MissionAreaContent missionAreaContent(RingingSession::Phase phase, bool isInteractive);

// Whether the interactive display shows the video block instead of the clock
// block: a ringing video alarm whose video is still on stage.
bool showsVideo(RingingSession::Phase phase, bool isInteractive, bool hasVideoID, bool videoOnStage);

// The "PREVIEW" badge and exit button: an interactive display of a preview,
// except on the good-morning screen.
bool showsPreviewBar(RingingSession::Phase phase, bool isInteractive, bool isPreview);

// The dawn backdrop's progress and intensity.
struct DawnLook {
    double progress = 0;
    double intensity = 0;
    bool operator==(const DawnLook&) const = default;
};

// With the sunrise setting off the sky stays at a fixed deep night; with it on
// it follows the ramp, and the good-morning screen shows the full sunrise.
DawnLook dawnLook(bool sunriseEnabled, RingingSession::Phase phase, double sunriseProgress);

// The first element of the phase bar.
enum class PhaseMarker {
    speakerSlash, // a quiet hold is running
    gentleDot,    // violet dot
    ringingDot,   // coral dot
};

PhaseMarker phaseMarker(RingingSession::Phase phase, bool quiet);

struct PhaseLabelInputs {
    RingingSession::Phase phase = RingingSession::Phase::ringing;
    bool quiet = false;
    RingingSession::Trigger trigger = RingingSession::Trigger::scheduled;
    std::int64_t gentleWakeLeadMinutes = 0;
    std::int64_t idleMinutes = 0;
};

std::string phaseLabel(const PhaseLabelInputs& inputs);
PhaseLabelInputs phaseLabelInputs(const RingingSession& session);

} // namespace quellora::ringing
