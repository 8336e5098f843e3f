#include "ui/onboarding/OnboardingView.h"

#include "../GallerySupport.h"
#include "ui/design/Button.h"
#include "ui/design/SkyChoice.h"
#include "ui/design/Toggle.h"
#include "ui/onboarding/QuickSetupPage.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimeEdit>

#include <optional>

namespace quellora::ui {
namespace {

using onboarding::OnboardingFlow;

// Holds its own copy of the flow, because the finish callback only receives a reference and the
// tests read the result later.
struct Finished {
    OnboardingFlow flow;
    bool createAlarm;
};

struct OnboardingOverlay : ::testing::Test {
    // Calling this again replaces the view but keeps the recorded fields, so a test that opens
    // twice must reset what it depends on.
    void open(bool hasLid)
    {
        // Designated initialisers have to follow the declaration order of the Services members.
        view = std::make_unique<OnboardingView>(OnboardingView::Services{
            .hasLid = hasLid,
            .idleGuardConfig = [this] { return stored.value_or(IdleGuardConfig{}); },
            .changeIdleGuard =
                [this](const std::function<void(IdleGuardConfig&)>& edit) {
                    // An edit starts from the last stored config, or from a default one if nothing
                    // was stored. Reading never fills the optional, so an empty one means that no
                    // edit has been made.
                    IdleGuardConfig config = stored.value_or(IdleGuardConfig{});
                    edit(config);
                    stored = config;
                    ++writes;
                },
            .finish =
                [this](const OnboardingFlow& flow, bool createAlarm) {
                    finished = Finished{flow, createAlarm};
                },
            .requestWeather = [this] { ++weatherRequests; },
            .playWelcomeSound = [this] { ++welcomes; },
            .use24HourClock = [this] { return clock24; },
        });
        view->resize(1000, 760);
        // Qt treats the widget as shown without putting a window on the screen, so the isVisible()
        // checks still work.
        view->setAttribute(Qt::WA_DontShowOnScreen);
        view->show();
        QApplication::processEvents();
    }

    // Whether all that moves on a timer of its own has come to rest: a
    // chooser's fill, a switch's knob, a pressed button.
    bool atRest() const
    {
        // The search is recursive and covers the whole view, not just the current page.
        for (const auto* choice : view->findChildren<SkyChoiceBase*>())
            if (choice->isSliding())
                return false;
        // The knob rests at exactly 1.0 when on and 0.0 when off. A switch just turned on whose
        // knob is at 0.4 therefore still counts as moving.
        for (const auto* toggle : view->findChildren<DOVToggle*>())
            if (toggle->knobPosition() != (toggle->isOn() ? 1.0 : 0.0))
                return false;
        for (const auto* button : view->findChildren<DOVButton*>())
            if (button->pressScale() != 1.0)
                return false;
        return true;
    }

    // The order matters: widgets come to rest, the view's transitions are settled, pending events
    // run and the layout is activated, so the render sees final geometry. A timeout is recorded as
    // a failure, yet the picture is still taken; ASSERT_TRUE could not be used in a function that
    // returns a value.
    QImage picture(const QString& name)
    {
        // The view's own transitions settle at once; the widgets' do not.
        EXPECT_TRUE(QTest::qWaitFor([this] { return atRest(); }, 10000)) << name.toStdString();
        view->settle();
        QApplication::processEvents();
        view->layout()->activate();
        QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
        view->render(&image);
        image.save(uitest::galleryPath(name));
        return image;
    }

    // The marker text makes a missing label fail a comparison differently from an empty one.
    QString pageText(const char* name) const
    {
        const auto* found = view->page()->findChild<QLabel*>(QString::fromLatin1(name));
        return found ? found->text() : QStringLiteral("<none>");
    }

    void click(QWidget* widget)
    {
        // The events processed afterwards let queued reactions to the click run before the caller
        // checks anything.
        QTest::mouseClick(widget, Qt::LeftButton, {}, QRect(QPoint(), widget->size()).center());
        QApplication::processEvents();
    }

    // Pills sit side by side across the choice: pick one by its index.
    void choose(SkyChoiceBase* choice, int index)
    {
        // The position is in the chooser's own coordinates, rounded from the pill's centre to
        // whole pixels.
        const QPoint at = choice->pillRect(index).center().toPoint();
        QTest::mouseClick(choice, Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }

    std::unique_ptr<OnboardingView> view;
    std::optional<IdleGuardConfig> stored;
    std::optional<Finished> finished;
    int writes = 0;
    int weatherRequests = 0;
    int welcomes = 0;
    bool clock24 = false;
};

TEST_F(OnboardingOverlay, WalksThePagesWithTheirSkyAndControls)
{
    open(false);
    EXPECT_EQ(welcomes, 1);
    EXPECT_EQ(pageText("onboardingTitle"), "Quellora");
    EXPECT_EQ(pageText("onboardingLine"), "The computer alarm that makes sure you're really up.");
    EXPECT_FALSE(view->backButton()->isVisible());
    EXPECT_TRUE(view->continueButton()->isVisible());
    EXPECT_FALSE(view->laterButton()->isVisible());
    picture(QStringLiteral("onboarding-0-welcome"));

    click(view->continueButton());
    EXPECT_EQ(pageText("onboardingTitle"), "Solve it to stop it");
    // Chips are counted by the prefix of their object names, so other widgets on the page don't
    // matter.
    EXPECT_EQ(view->page()->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^missionChip:"))).size(), 4);
    picture(QStringLiteral("onboarding-1-missions"));

    click(view->continueButton());
    // The sky is read only after settling, since it would otherwise be compared in mid-transition.
    view->settle();
    EXPECT_EQ(view->shownSky(), (HomeClock::Sky{0.8, 0.45}));
    EXPECT_EQ(pageText("onboardingLine"), "Turn it down: it keeps ringing.");
    EXPECT_EQ(view->page()->findChild<QWidget*>(QStringLiteral("escapeCard")), nullptr);
    picture(QStringLiteral("onboarding-2-no-way-out-desktop"));

    click(view->backButton());
    view->settle();
    EXPECT_EQ(view->shownSky(), (HomeClock::Sky{1.0, 0.0}));

    // Going back left the view on page 1, counting from 0, so two clicks lead to page 3.
    click(view->continueButton());
    click(view->continueButton());
    EXPECT_EQ(pageText("onboardingTitle"), "It grows every morning you're up");
    EXPECT_NE(view->page()->findChild<QWidget*>(QStringLiteral("growthStage3")), nullptr);
    picture(QStringLiteral("onboarding-3-growth"));

    click(view->continueButton());
    EXPECT_TRUE(view->flow().isLastStep());
    EXPECT_FALSE(view->continueButton()->isVisible());
    EXPECT_TRUE(view->finishButton()->isVisible());
    EXPECT_TRUE(view->laterButton()->isVisible());
    picture(QStringLiteral("onboarding-4-quick-setup"));
}

TEST_F(OnboardingOverlay, NotebooksChooseAStrengthThatIsOnlyKeptUntilFinishing)
{
    open(true);
    click(view->continueButton());
    click(view->continueButton());
    EXPECT_EQ(pageText("onboardingLine"), "Close the lid, turn it down: it keeps ringing.");
    auto* choice = view->page()->findChild<SkyChoiceBase*>(QStringLiteral("escapeChoice"));
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(pageText("escapeCaption"), "Leave the lid open at night.");
    // Index 2 is the third pill, which the flow records as hard.
    choose(choice, 2);
    EXPECT_EQ(view->flow().escapeLevel, AntiEscapeLevel::hard);
    EXPECT_EQ(pageText("escapeCaption"), "Close the lid for the night, it still rings. Keep it plugged in.");
    picture(QStringLiteral("onboarding-2-no-way-out-notebook"));
    // The choice lives in the flow alone: neither the finish nor the Idle Guard service has been
    // called.
    EXPECT_FALSE(finished.has_value());
    EXPECT_EQ(writes, 0);
}

TEST_F(OnboardingOverlay, QuickSetupKeepsSwitchesAndStoresTheIdleGuardDetails)
{
    open(true);
    // Four clicks lead from page 0 to page 4, the quick setup; the cast gives null if another page
    // is showing.
    for (int i = 0; i < 4; ++i)
        click(view->continueButton());
    auto* setup = qobject_cast<QuickSetupPage*>(view->page());
    ASSERT_NE(setup, nullptr);
    EXPECT_NE(setup->findChild<QWidget*>(QStringLiteral("idleGuardExplainer")), nullptr);

    click(setup->loginToggle());
    EXPECT_FALSE(view->flow().launchAtLogin);
    click(setup->idleGuardToggle());
    EXPECT_TRUE(view->flow().idleGuard);
    QApplication::processEvents();
    auto* after = setup->findChild<SkyChoiceBase*>(QStringLiteral("idleGuardAfter"));
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->titles(), (QStringList{"15 min", "30 min", "45 min", "1h"}));
    // With nothing stored, the default config selects index 1, "30 min".
    EXPECT_EQ(after->chosenIndex(), 1);
    EXPECT_EQ(setup->findChild<SkyChoiceBase*>(QStringLiteral("idleGuardDays"))->chosenIndex(), 0);
    picture(QStringLiteral("onboarding-4-quick-setup-idle-guard"));
    choose(after, 3);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->thresholdMinutes, 60);
    // One write in total shows that turning the switch on changed only the flow; the store was
    // first written by choosing "1h", kept as 60 minutes.
    EXPECT_EQ(writes, 1);

    click(setup->weatherButton());
    EXPECT_EQ(weatherRequests, 1);
    EXPECT_EQ(setup->weatherButton()->text(), "Asked");
    EXPECT_FALSE(setup->weatherButton()->isEnabled());

    // Both buttons are clicked in turn, and the first must win: createAlarm stays false although
    // the finish button follows.
    click(view->laterButton());
    click(view->finishButton());
    ASSERT_TRUE(QTest::qWaitFor([this] { return finished.has_value(); }, 5000));
    EXPECT_FALSE(finished->createAlarm);
    EXPECT_FALSE(finished->flow.launchAtLogin);
    EXPECT_TRUE(finished->flow.idleGuard);
    EXPECT_TRUE(finished->flow.weatherRequested);
    // Emptying the record makes a second finish call visible, as it would fill it again.
    finished.reset();
    QApplication::processEvents();
    EXPECT_FALSE(finished.has_value()) << "finishing runs once";
}

TEST_F(OnboardingOverlay, SetMyFirstAlarmFinishesWithTheEditor)
{
    open(false);
    for (int i = 0; i < 4; ++i)
        click(view->continueButton());
    click(view->finishButton());
    // Finishing may come some time after the click, so the test waits up to five seconds for it.
    ASSERT_TRUE(QTest::qWaitFor([this] { return finished.has_value(); }, 5000));
    EXPECT_TRUE(finished->createAlarm);
    // The login switch was not touched here, so this checks its starting value.
    EXPECT_TRUE(finished->flow.launchAtLogin);
}

// The Idle Guard's hours on the page read on the user's clock, as the
// settings card's wheels and every other time do; the stored hours are the same.
TEST_F(OnboardingOverlay, IdleGuardHoursReadOnTheUsersClock)
{
    struct Case {
        bool use24Hour;
        const char* from;
        const char* to;
    };
    for (const Case& c : {Case{false, "9:00 AM", "6:00 PM"}, Case{true, "09:00", "18:00"}}) {
        SCOPED_TRACE(c.use24Hour ? "24-hour clock" : "12-hour clock");
        // Set before opening, so the page is built with the right clock.
        clock24 = c.use24Hour;
        // Without this the second round would start from the 7:45 stored by the first and not show
        // "09:00".
        stored.reset();
        open(false);
        for (int i = 0; i < 4; ++i)
            click(view->continueButton());
        auto* setup = qobject_cast<QuickSetupPage*>(view->page());
        ASSERT_NE(setup, nullptr);
        click(setup->idleGuardToggle());
        QApplication::processEvents();
        auto* from = setup->findChild<QTimeEdit*>(QStringLiteral("idleGuardFrom"));
        auto* to = setup->findChild<QTimeEdit*>(QStringLiteral("idleGuardTo"));
        ASSERT_TRUE(from && to);
        EXPECT_EQ(from->text(), QString::fromLatin1(c.from));
        EXPECT_EQ(to->text(), QString::fromLatin1(c.to));
        picture(QStringLiteral("onboarding-4-quick-setup-idle-guard-%1").arg(c.use24Hour ? 24 : 12));

        // Setting the time from code emits the editor's change signal just as typing does, which
        // leads to the store. Both rounds must store 7 and 45, whatever the clock format.
        from->setTime(QTime(7, 45));
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(std::pair(stored->startHour, stored->startMinute), std::pair(std::int64_t{7}, std::int64_t{45}));
    }
}

} // namespace
} // namespace quellora::ui
