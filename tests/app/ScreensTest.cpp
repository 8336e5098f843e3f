#include "app/Screens.h"

#include "core/shell/Router.h"
#include "ui/companion/GardenView.h"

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
    Screens screens(router, {}, [&garden] { return garden; }, &stateChanged);
    QWidget parent;
    auto* page = dynamic_cast<ui::GardenView*>(screens.build(AppRoute::companion(), &parent));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->parentWidget(), &parent);
    EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("gardenStageName"))->text(), QStringLiteral("Halo"));
    garden.growthPoints = 210;
    stateChanged.notify();
    EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("gardenStageName"))->text(), QStringLiteral("Orbit"));
}

TEST(Screens, WeatherRouteShowsWhatTheWeatherBuilderGivesElseAStandIn)
{
    Router router;
    Screens screens(router, {});
    QWidget parent;
    QWidget* built = nullptr;
    screens.setWeatherBuilder([&built](QWidget* host) { return built = new QWidget(host); });
    EXPECT_EQ(screens.build(AppRoute::weather(), &parent), built);

    screens.setWeatherBuilder([](QWidget*) { return nullptr; });
    QWidget* standIn = screens.build(AppRoute::weather(), &parent);
    ASSERT_NE(standIn, nullptr);
    EXPECT_NE(standIn, built);
}

} // namespace
} // namespace quellora::app
