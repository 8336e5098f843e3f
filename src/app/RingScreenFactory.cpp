#include "app/RingScreenFactory.h"

#include "core/engine/RingingSession.h"
#include "ui/ringing/CelebrationView.h"
#include "ui/ringing/PrayerView.h"
#include "ui/ringing/RingScreenParts.h"
#include "ui/ringing/RingingView.h"

#include <utility>

namespace quellora::app {

ui::RingViewFactory ringScreenFactory(const Clock& clock, std::function<Settings()> settings)
{
    return [&clock, settings = std::move(settings)](std::shared_ptr<RingingSession> session,
                                                    const RingScreenLook& look, bool isInteractive) -> QWidget* {
        ui::RingScreenParts parts;
        parts.prayerView = [&clock](std::shared_ptr<RingingSession> shown, bool interactive) -> QWidget* {
            return new ui::PrayerView(std::move(shown), interactive, clock);
        };
        const ui::CelebrationLook celebrationLook{.use24Hour = look.use24Hour,
                                                  .fahrenheit = settings ? settings().useFahrenheit : false};
        parts.celebrationView = [&clock, celebrationLook](std::shared_ptr<RingingSession> shown) -> QWidget* {
            return new ui::CelebrationView(std::move(shown), clock, celebrationLook);
        };
        auto* view = new ui::RingingView(std::move(session), look, isInteractive, std::move(parts));
        view->setNow([&clock] { return clock.now(); });
        return view;
    };
}

} // namespace quellora::app
