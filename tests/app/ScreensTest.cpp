#include "app/Screens.h"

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
#include <QWidget>

namespace quellora::app {
namespace {

TEST(Screens, CompanionRouteShowsTheCompanionPageOfTheStoredGarden)
{
    Router router;
    Signal<> stateChanged;
    Garden garden;
    garden.growthPoints = 95;
    Screens screens(router, {}, {}, [&garden] { return garden; }, &stateChanged);
    QWidget parent;
    auto* page = dynamic_cast<ui::GardenView*>(screens.build(AppRoute::companion(), &parent));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->parentWidget(), &parent);
    EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("gardenStageName"))->text(), QStringLiteral("Halo"));
    garden.growthPoints = 210;
    stateChanged.notify();
    EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("gardenStageName"))->text(), QStringLiteral("Orbit"));
}

TEST(Screens, SettingsRouteShowsTheSettingsScreenOnceTheStoreIsUp)
{
    Router router;
    Screens screens(router, {});
    QWidget parent;
    EXPECT_EQ(screens.build(AppRoute::settings(), &parent), nullptr) << "no parts yet: the backdrop shows alone";

    testing::VirtualTime time{TimePoint(Millis(1740981600000))};
    testing::InMemoryStateStorage storage;
    AppState state(time, [] { return Calendar::utc(); }, storage);
    AppStateSettingsStore store(state);
    testing::FakeEffectSounds sounds;
    SettingsWriter writer({.store = store, .sounds = sounds});
    bool asked = false;
    screens.setSettingsParts([&]() -> std::optional<SettingsScreenParts> {
        asked = true;
        return SettingsScreenParts{.state = state, .writer = writer, .clock = &time, .timers = &time};
    });
    auto* page = dynamic_cast<ui::SettingsView*>(screens.build(AppRoute::settings(), &parent));
    EXPECT_TRUE(asked);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->parentWidget(), &parent);
}

TEST(Screens, WeatherRouteShowsWhatTheWeatherBuilderGivesElseNothing)
{
    Router router;
    Screens screens(router, {});
    QWidget parent;
    QWidget* built = nullptr;
    screens.setWeatherBuilder([&built](QWidget* host) { return built = new QWidget(host); });
    EXPECT_EQ(screens.build(AppRoute::weather(), &parent), built);

    screens.setWeatherBuilder([](QWidget*) { return nullptr; });
    EXPECT_EQ(screens.build(AppRoute::weather(), &parent), nullptr);
}

} // namespace
} // namespace quellora::app
