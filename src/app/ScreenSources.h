#pragma once

#include "core/model/Garden.h"
#include "core/onboarding/OnboardingFinish.h"
#include "core/settings/SettingsScreenParts.h"
#include "core/util/Signal.h"
#include "ui/home/HomeServices.h"
#include "ui/stats/StatsView.h"
#include "ui/weather/WeatherView.h"

#include <optional>

namespace quellora {
class Router;
}

namespace quellora::editor {
class EditorServices;
}

namespace quellora::app {

// What the screens are made of. The companion page and the statistics read
// the stored state, which reads as the defaults before the engine runs; every
// other screen's parts come with the engine and are absent (null) before it,
// when the root view shows its backdrop alone.
class ScreenSources {
public:
    virtual ~ScreenSources() = default;

    virtual Garden garden() const = 0;
    virtual ui::StatsInput stats() const = 0;
    // Fired after any change of the stored state that a screen shows.
    virtual Signal<>& storeChanged() = 0;

    // The home screen's services, but for the interface memory, which the
    // screens keep.
    virtual std::optional<ui::HomeServices> homeServices(Router& router) = 0;
    virtual std::optional<ui::WeatherView::Sources> weatherSources() = 0;
    virtual std::optional<SettingsScreenParts> settingsParts() = 0;
    virtual editor::EditorServices* editorServices() = 0;

    // The first-run walk: what finishing it acts on, whether it offers the
    // lid guard's strength (a notebook), its welcome sound, and one request
    // for the computer's position, so the system shows its permission prompt.
    virtual std::optional<onboarding::OnboardingServices> onboardingServices() = 0;
    virtual bool hasLid() const = 0;
    virtual void playWelcomeSound() = 0;
    virtual void requestLocation() = 0;
};

} // namespace quellora::app
