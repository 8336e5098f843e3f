#pragma once

#include "core/engine/RingRequest.h"
#include "core/ports/TimerService.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace quellora {

class EngineContext;

// The garden before the wake was recorded: the celebration's sounds compare
// against it.
struct GardenBefore {
    bool wasWilted = false;
    std::int64_t longestStreak = 0;
};

// From the solved missions to the menu bar: the prayer time with its
// reminders and its ring again when unanswered, the good-morning screen that
// closes by itself, and the early-wake celebration of a skipped alarm.
class Celebration {
public:
    static constexpr Millis evolutionDelay{600};
    static constexpr Millis withEvolution{22'100};
    static constexpr Millis plain = std::chrono::seconds(10);

    explicit Celebration(EngineContext& context);

    // The good-morning screen closed on its own or by the user; an ordinary
    // (not early-wake) celebration then hands its ring on (the alarm and the
    // occurrence it stood for), and the receiver ends the flow.
    std::function<void(const RingRequest& ring)> onFinished;

    void beginPrayer(const std::shared_ptr<RingingSession>& session, GardenBefore before);
    void start(const std::shared_ptr<RingingSession>& session, GardenBefore before);
    // The skipped alarm's occurrence counted as a wake that grew the companion.
    void presentEarlyWake(const Alarm& alarm, int fromStage, int toStage);
    // The user answered the prayer once its time was over.
    void amen(const std::shared_ptr<RingingSession>& session);
    // The good-morning screen closes: by the user, or by itself.
    void finish();

private:
    void prayerTimeEnded(const std::shared_ptr<RingingSession>& session);
    void endPrayerTimers();
    void scheduleAutoDismiss(const std::shared_ptr<RingingSession>& session);
    void fetchWeatherFor(const std::shared_ptr<RingingSession>& session);

    EngineContext& m_context;
    Timer m_prayerTimer;
    Timer m_prayerReminder;
    Timer m_autoDismissTimer;
    // The garden before the wake the prayer follows: the celebration after
    // the amen compares against it.
    GardenBefore m_prayerBefore;
};

} // namespace quellora
