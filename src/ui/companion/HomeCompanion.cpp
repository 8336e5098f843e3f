/*
 * Draws the home card's companion and gives the card the functions to work it with. homeDuzav()
 * turns the card's look into a Duzav; HomeCompanionDrawing shows that in one of two child views,
 * depending on whether it is animated. homeCompanionHooks() bundles making and updating the
 * drawing and, given toss services, making a HomeThrow, which builds its own look on homeDuzav()
 * as well.
 */
#include "ui/companion/HomeCompanion.h"

#include "core/sound/SoundBank.h"
#include "ui/companion/DuzavView.h"
#include "ui/companion/HomeThrow.h"
#include "ui/companion/LiveDuzav.h"

#include <QGuiApplication>

#include <chrono>
#include <memory>
#include <random>

namespace quellora::ui {

namespace {

DuzavMood duzavMood(home::HomeMood mood)
{
    switch (mood) {
    case home::HomeMood::natural: return DuzavMood::natural;
    case home::HomeMood::happy: return DuzavMood::happy;
    case home::HomeMood::asleep: return DuzavMood::asleep;
    }
    // Reached only by a value outside the enumerators. The switch has no default, so compilers can
    // warn when a new mood is not handled.
    return DuzavMood::natural;
}

} // namespace

Duzav homeDuzav(const HomeCompanionLook& look)
{
    Duzav duzav;
    duzav.stage = look.stage;
    duzav.wilted = look.wilted;
    duzav.mood = duzavMood(look.mood);
    // The whole figure fits the canvas the home screen sized for its stage.
    duzav.fills = true;
    duzav.animated = look.animated;
    duzav.frameRate = look.frameRate;
    duzav.lively = true;
    duzav.daylight = look.daylight;
    duzav.drowsy = look.drowsy;
    if (look.gaze) {
        // The closure holds its own copy of the card's function, so it may outlive the look, and
        // it asks for the direction afresh at each call.
        duzav.gaze = [gaze = look.gaze] {
            const QPointF direction = gaze();
            return design::Point{direction.x(), direction.y()};
        };
    }
    return duzav;
}

HomeCompanionDrawing::HomeCompanionDrawing(const Clock& clock, AnimationDriver& animation, QWidget* parent)
    : QWidget(parent)
    , m_live(new LiveDuzav(clock, animation, Duzav{}, this))
    , m_still(new DuzavView(clock, animation, Duzav{}, this))
{
    // The card handles presses; the drawing never takes them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_still->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Until setDuzav() chooses, the plain drawing is the one on show.
    m_live->hide();
}

void HomeCompanionDrawing::setDuzav(Duzav duzav)
{
    m_duzav = std::move(duzav);
    const bool live = m_duzav.animated;
    // Hide the leaving form first, so the two never animate together.
    if (live) {
        m_still->hide();
        // Given before showing: a hidden LiveDuzav only notes the change and draws once when it
        // appears. If it is already on screen, it redraws here.
        m_live->setDuzav(m_duzav);
        m_live->show();
    } else {
        m_live->hide();
        m_still->setDuzav(m_duzav);
        m_still->show();
    }
}

bool HomeCompanionDrawing::isLive() const
{
    // Asks for the form chosen, not for what is visible: isVisible() would also be false while the
    // window itself is hidden.
    return !m_live->isHidden();
}

void HomeCompanionDrawing::resizeEvent(QResizeEvent*)
{
    // No layout manages the two, so both are sized here, the hidden one too, and a switch finds it
    // at the right size.
    m_live->setGeometry(rect());
    m_still->setGeometry(rect());
}

CompanionHooks homeCompanionHooks(std::optional<CompanionToss::Services> toss)
{
    CompanionHooks hooks;
    hooks.make = [](QWidget* parent, const Clock& clock, AnimationDriver& animation) -> QWidget* {
        return new HomeCompanionDrawing(clock, animation, parent);
    };
    hooks.update = [](QWidget* drawing, const HomeCompanionLook& look) {
        // A widget of another type, or null, is left alone.
        auto* view = qobject_cast<HomeCompanionDrawing*>(drawing);
        if (!view)
            return;
        view->setDuzav(homeDuzav(look));
    };
    if (toss) {
        hooks.makeOuting = [services = *toss](QWidget* screen, const Clock& clock) -> std::unique_ptr<CompanionOuting> {
            return std::make_unique<HomeThrow>(services, clock, screen);
        };
    }
    return hooks;
}

CompanionToss::Services desktopTossServices(TimerService& timers, SoundBank& sounds)
{
    // Shared, because copying the services copies the closure: all copies then draw from one
    // sequence instead of repeating each other's numbers. The sounds are held by address and must
    // outlive every copy.
    auto generator = std::make_shared<std::mt19937>(std::random_device{}());
    return CompanionToss::Services{
        .motion =
            TossMotion::Services{
                .timers = timers,
                .sounds = &sounds,
                .uptime =
                    [] {
                        // The steady clock does not jump when the system time is set.
                        const auto since = std::chrono::steady_clock::now().time_since_epoch();
                        return std::chrono::duration<double>(since).count();
                    },
                .random =
                    [generator](double low, double high) {
                        return std::uniform_real_distribution<double>(low, high)(*generator);
                    },
                .touched = [&sounds] { sounds.companionTouched(false, false); },
            },
        .primaryButtonDown = [] { return QGuiApplication::mouseButtons().testFlag(Qt::LeftButton); },
    };
}

} // namespace quellora::ui
