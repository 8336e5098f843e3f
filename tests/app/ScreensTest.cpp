/*
 * Checks how Screens turns a route into a page, and what it does while the parts a page needs are
 * absent. The fixture gives Screens a FakeScreenSources whose public fields the tests change
 * between builds, so one Screens object meets both missing and present parts. A route whose parts
 * are absent yields a null pointer; a page that is built becomes a child of the widget passed in.
 */
#include "app/Screens.h"
#include "app/ScreenSources.h"

#include "core/model/Alarm.h"
#include "core/settings/AppStateSettingsStore.h"
#include "core/settings/SettingsWriter.h"
#include "core/shell/Router.h"
#include "core/store/AppState.h"
#include "support/InMemoryStateStorage.h"
#include "support/VirtualTime.h"
#include "support/fakes/FakeEffectSounds.h"
#include "ui/companion/GardenView.h"
#include "ui/settings/SettingsView.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>

namespace quellora::app {
namespace {

// Screen parts a test hands out; the engine's are absent until given.
struct FakeScreenSources final : ScreenSources {
    Garden garden() const override { return shownGarden; }
    ui::StatsInput stats() const override { return {shownGarden, {}, false}; }
    // Hands out the signal itself, so a test that calls changed.notify() reaches whoever
    // subscribed through this method.
    Signal<>& storeChanged() override { return changed; }
    std::optional<ui::HomeServices> homeServices(Router&) override { return std::nullopt; }
    std::optional<ui::WeatherView::Sources> weatherSources() override { return std::nullopt; }
    std::optional<SettingsScreenParts> settingsParts() override
    {
        // Counted before the answer is chosen, so a request that gets nothing counts too.
        ++settingsAsked;
        // An empty std::function tests as false, so until a test assigns settings the answer is
        // nullopt.
        return settings ? settings() : std::nullopt;
    }
    editor::EditorServices* editorServices() override { return nullptr; }
    std::optional<onboarding::OnboardingServices> onboardingServices() override { return std::nullopt; }
    bool hasLid() const override { return false; }
    void playWelcomeSound() override {}
    void requestLocation() override {}

    Garden shownGarden;
    Signal<> changed;
    std::function<std::optional<SettingsScreenParts>()> settings;
    int settingsAsked = 0;
};

// Member order matters: members are built from top to bottom, and screens comes last because its
// initializer uses router, sources, memory and time. Destruction runs the other way, so screens
// goes first.
struct ScreensTest : ::testing::Test {
    QTemporaryDir folder;
    QSettings memory{folder.filePath(QStringLiteral("memory.ini")), QSettings::IniFormat};
    testing::VirtualTime time{TimePoint(Millis(1740981600000))};
    Router router;
    FakeScreenSources sources;
    Screens screens{{router, {}, sources, memory, time, time}};
};

TEST_F(ScreensTest, CompanionRouteShowsTheCompanionPageOfTheStoredGarden)
{
    // Set before the page is built, so the first stage name comes from the stored garden and not
    // from a change signal: 95 points read as Halo, and 210 points after the signal as Orbit.
    sources.shownGarden.growthPoints = 95;
    QWidget parent;
    auto* page = dynamic_cast<ui::GardenView*>(screens.build(AppRoute::companion(), &parent));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->parentWidget(), &parent);
    EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("gardenStageName"))->text(), QStringLiteral("Halo"));
    sources.shownGarden.growthPoints = 210;
    sources.changed.notify();
    // The label is looked up again rather than kept, so the test holds even if the page replaces
    // its labels on a change.
    EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("gardenStageName"))->text(), QStringLiteral("Orbit"));
}

TEST_F(ScreensTest, SettingsRouteShowsTheSettingsScreenOnceTheStoreIsUp)
{
    QWidget parent;
    EXPECT_EQ(screens.build(AppRoute::settings(), &parent), nullptr) << "no parts yet: the backdrop shows alone";

    testing::InMemoryStateStorage storage;
    AppState state(time, [] { return Calendar::utc(); }, storage);
    AppStateSettingsStore store(state);
    testing::FakeEffectSounds sounds;
    SettingsWriter writer({.store = store, .sounds = sounds});
    // From here on settingsParts() returns real parts. The lambda refers to locals of this test,
    // so it may only be called while they live.
    sources.settings = [&]() -> std::optional<SettingsScreenParts> {
        return SettingsScreenParts{.state = state, .writer = writer, .clock = &time, .timers = &time};
    };
    auto* page = dynamic_cast<ui::SettingsView*>(screens.build(AppRoute::settings(), &parent));
    // One request came from the build that returned null and one from the build just above, so the
    // first empty answer was not remembered.
    EXPECT_EQ(sources.settingsAsked, 2) << "asked again for each screen";
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->parentWidget(), &parent);
}

TEST_F(ScreensTest, ScreensOfTheEngineAndTheFirstRunLayerWaitForItsParts)
{
    QWidget parent;
    for (const AppRoute& route : {AppRoute::dashboard(), AppRoute::weather(), AppRoute::editor(Alarm{})})
        EXPECT_EQ(screens.build(route, &parent), nullptr) << route.key();
    EXPECT_EQ(screens.buildOnboarding(&parent), nullptr);
    // stats() returns a plain value rather than an optional, so this page has something to show
    // from the start.
    EXPECT_NE(screens.build(AppRoute::stats(), &parent), nullptr) << "the statistics read the defaults meanwhile";
}

} // namespace
} // namespace quellora::app
