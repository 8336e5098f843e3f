#pragma once

#include "core/design/AntiEscapeLevel.h"
#include "core/model/MissionType.h"

#include <array>
#include <string_view>

namespace quellora::onboarding {

// The sky behind a page: how much dawn glow and how much daylight.
struct SkyLevels {
    double glow = 0;
    double day = 0;
    bool operator==(const SkyLevels&) const = default;
};

struct MissionChip {
    MissionType type;
    std::string_view title;
    std::string_view symbol;
};

inline constexpr std::array<MissionChip, 4> missionChips{{
    {MissionType::math, "Math", "plusminus"},
    {MissionType::typing, "Typing", "keyboard"},
    {MissionType::colorTiles, "Color Tiles", "square.grid.3x3.fill"},
    {MissionType::aim, "Aim Trainer", "scope"},
}};

std::string_view escapeLevelTitle(AntiEscapeLevel level);
std::string_view escapeLevelCaption(AntiEscapeLevel level);

// The first-run walk through five pages and the choices made on them. Pages
// 0 to 3 only show; the last one holds the quick setup. Nothing here is
// stored: finishing applies the choices (OnboardingFinish).
class OnboardingFlow {
public:
    static constexpr int lastStep = 4;

    explicit OnboardingFlow(bool hasLid) : m_hasLid(hasLid) {}

    int step() const { return m_step; }
    bool hasLid() const { return m_hasLid; }
    bool canGoBack() const { return m_step >= 1; }
    bool canContinue() const { return m_step < lastStep; }
    bool isLastStep() const { return m_step == lastStep; }
    void back();
    void next();

    static SkyLevels skyLevels(int step);
    // Page texts get a shadow once the sky is light enough.
    static bool textShadow(int step) { return step >= 2; }
    // The companion is drawn in daylight from page 2 on.
    static bool daylight(int step) { return step >= 2; }
    // Title and line of pages 0 to 3; empty for the quick setup.
    std::string_view title() const;
    std::string_view line() const;
    // Page 2 offers the lid guard strength only on a computer with a lid.
    bool offersEscapeChoice() const { return m_hasLid; }

    bool launchAtLogin = true;
    bool idleGuard = false;
    AntiEscapeLevel escapeLevel = AntiEscapeLevel::off;
    bool weatherRequested = false;

private:
    int m_step = 0;
    bool m_hasLid;
};

} // namespace quellora::onboarding
