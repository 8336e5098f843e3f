#pragma once

#include "core/design/HomeClock.h"
#include "core/model/IdleGuardConfig.h"
#include "core/onboarding/OnboardingFinish.h"
#include "core/onboarding/OnboardingFlow.h"
#include "ui/design/AnimationDriver.h"
#include "ui/design/NowClock.h"

#include <QImage>
#include <QWidget>

#include <functional>

class QLabel;
class QVBoxLayout;
class QVariantAnimation;

namespace quellora::ui {

class DOVButton;
class PageDots;

// The first-run overlay: five pages on a sky that brightens from night to
// day as they advance (welcome, missions, no way out, the companion's growth,
// quick setup), with page dots and Back / Continue. It keeps the walk's
// choices until the user finishes; only the Idle Guard's details are stored
// as they change.
class OnboardingView final : public QWidget {
    Q_OBJECT
public:
    struct Services {
        bool hasLid = false;
        std::function<IdleGuardConfig()> idleGuardConfig;
        std::function<void(const std::function<void(IdleGuardConfig&)>&)> changeIdleGuard;
        // Stores the walk's choices; `createAlarm` then opens the editor.
        std::function<void(const onboarding::OnboardingFlow&, bool createAlarm)> finish;
        std::function<void()> requestWeather;
        std::function<void()> playWelcomeSound;
        // How a stored start or end reads on today's clock (as stored when empty).
        std::function<onboarding::ClockReading(std::int64_t hour, std::int64_t minute)> guardTimeToday;
        // Whether times read on the 24-hour clock; empty: the 12-hour clock.
        std::function<bool()> use24HourClock;
    };

    explicit OnboardingView(Services services, QWidget* parent = nullptr);

    const onboarding::OnboardingFlow& flow() const { return m_flow; }
    onboarding::OnboardingFlow& flow() { return m_flow; }
    HomeClock::Sky shownSky() const { return m_sky; }
    QWidget* page() const { return m_page; }
    DOVButton* backButton() const { return m_back; }
    DOVButton* continueButton() const { return m_continue; }
    DOVButton* finishButton() const { return m_finishButton; }
    QWidget* laterButton() const { return m_later; }
    // Ends running animations at their final state (stills, tests).
    void settle();

    void goBack();
    void goNext();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void showStep();
    QWidget* buildPage();
    QWidget* textPage(QWidget* art);
    QWidget* missionsArt();
    QWidget* noWayOutArt();
    QWidget* escapeChoice();
    QWidget* growthRow();
    void finishLater(bool createAlarm);
    void startAppear();
    void stepPageTransition(double progress);

    Services m_services;
    NowClock m_clock;
    // The one tick of the companions on the pages.
    AnimationDriver m_animation;
    onboarding::OnboardingFlow m_flow;
    HomeClock::Sky m_sky;
    HomeClock::Sky m_skyFrom;
    HomeClock::Sky m_skyTo;
    QVariantAnimation* m_skyAnimation;
    QVBoxLayout* m_pageSlot = nullptr;
    QWidget* m_page = nullptr;
    PageDots* m_dots = nullptr;
    DOVButton* m_back = nullptr;
    DOVButton* m_continue = nullptr;
    DOVButton* m_finishButton = nullptr;
    QWidget* m_later = nullptr;
    // The page change: the old page's still slides out towards the leading
    // edge while the new page comes in from the trailing edge.
    QVariantAnimation* m_pageAnimation;
    // The sky as last painted, for the frames that only the companion moves in.
    QImage m_skyStill;
    HomeClock::Sky m_skyStillFor;
    QImage m_outgoing;
    QPointF m_outgoingAt;
    double m_pageProgress = 1.0;
    // The column's entrance: a still that fades in, grows from 96 % and
    // sharpens, standing in for the live column until it ends.
    QVariantAnimation* m_appearAnimation;
    QImage m_appearStill;
    QImage m_appearBlurred;
    QPointF m_appearAt;
    double m_appearProgress = 1.0;
    bool m_appeared = false;
    bool m_finishing = false;
};

} // namespace quellora::ui
