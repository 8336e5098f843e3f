// The good-morning screen offscreen: the streak or evolution line, the
// weather card when a forecast arrives, the figures from their factories,
// and "Start my day" reaching the engine.
#include "core/design/HomeClock.h"
#include "support/Calendars.h"
#include "support/VirtualTime.h"
#include "ui/ringing/CelebrationView.h"
#include "ui/ringing/MorningWeatherCard.h"
#include "ui/ringing/WarmCapsuleButton.h"
#include "RingViewSupport.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <vector>

namespace quellora::ui::uitest {
namespace {

using quellora::testing::VirtualTime;
using quellora::testing::utc;
using Phase = RingingSession::Phase;

// A day of 24 hours at 5 + 0.5 × hour °C, rain likely from noon.
std::shared_ptr<const WeatherInfo> forecast(std::string city)
{
    auto weather = std::make_shared<WeatherInfo>();
    weather->city = std::move(city);
    weather->tempC = 8;
    weather->code = 3;
    // Hours run from 0 to 23, so a card made for hour 7 still has 8, 12 and 17 ahead of it to fill
    // its later slots. The formula gives 8.5 at hour 7 and 13.5 at hour 17.
    for (int hour = 0; hour < 24; ++hour)
        weather->hours.push_back({hour, 5 + 0.5 * hour, hour < 12 ? 2 : 61, hour < 12 ? 10 : 60, 0, hour >= 7});
    return weather;
}

// A figure that records what it was asked to draw.
struct Figure : QWidget {
    using QWidget::QWidget;
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(0xFF, 0xC5, 0x6B));
        painter.setPen(Qt::NoPen);
        // The inset takes 20 from each side, so a figure laid out at 180 by 180 shows a disc 140
        // across with sky around it.
        painter.drawEllipse(rect().adjusted(20, 20, -20, -20));
    }
};

// `session` and `startDays` are references into `fixture`, so `fixture` has to be declared before
// them. `startDays` reads the action's live counter, which lets a test check it before and after a
// click without fetching it again.
struct GoodMorning : ::testing::Test {
    VirtualTime time{utc("2026-12-16T07:05:00Z")};
    SessionFixture fixture{Phase::celebration};
    RingingSession& session = *fixture.session;
    const int& startDays = fixture.actions->dayStarts;

    void SetUp() override
    {
        // Equal old and new stages give the plain streak screen. Tests that need an evolution or a
        // longer streak overwrite these values before they build the view.
        session.setNewStage(2);
        session.setOldStage(2);
        session.setStreak(1);
        session.setProgress(0.6);
    }

    static void waitForReveal(CelebrationView& view)
    {
        // The reveal is awaited on the real event loop for up to 10 seconds; `time` is not
        // advanced here. A failed ASSERT returns from this helper alone, so the calling test
        // carries on after a timeout with the failure recorded.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !view.revealing(); }, 10000));
        QApplication::processEvents();
    }
};

TEST_F(GoodMorning, StreakScreenStartsTheDayOnlyByItsButton)
{
    auto* view = new CelebrationView(fixture.session, time, {});
    EXPECT_EQ(view->startButton()->opacity(), 0); // fades in once shown
    auto host = onDawnSky(view);
    showOffscreen(*host);
    EXPECT_EQ(view->companionLine(), "1-day streak");
    EXPECT_FALSE(view->showsWeatherCard());
    // Just the comma is checked, which leaves the exact wording of the date open.
    EXPECT_TRUE(view->dateText().contains(QLatin1Char(',')));
    waitForReveal(*view);
    EXPECT_EQ(view->startButton()->opacity(), 1);
    render(*host, QStringLiteral("celebration-no-weather"));

    // The key goes to the view after the reveal, when the button is already at full opacity. A
    // count of 0 therefore can't be put down to a button that is still hidden.
    QTest::keyClick(view, Qt::Key_Return); // no keyboard shortcut
    EXPECT_EQ(startDays, 0);
    QTest::mouseClick(view->startButton(), Qt::LeftButton);
    EXPECT_EQ(startDays, 1);
}

TEST_F(GoodMorning, WeatherCardAppearsWhenTheForecastArrives)
{
    auto* view = new CelebrationView(fixture.session, time, {true, false});
    auto host = onDawnSky(view);
    showOffscreen(*host);
    waitForReveal(*view);
    EXPECT_FALSE(view->showsWeatherCard());
    // Taken after the reveal has ended, so the fade-in can't be what makes the two pictures
    // differ.
    const QImage before = render(*host, QStringLiteral("celebration-before-forecast"));
    // No events are processed between this call and the next check, so the view has to report the
    // card as soon as the session holds a forecast.
    session.setWeather(forecast("Lyon"));
    EXPECT_TRUE(view->showsWeatherCard());
    const QImage after = render(*host, QStringLiteral("celebration-weather"));
    EXPECT_NE(before, after);
}

TEST_F(GoodMorning, LongCityNameIsCutToTheScreen)
{
    // The forecast is set before the view exists, so the card with its overlong name is part of
    // the first layout instead of arriving later as in the test above.
    session.setWeather(forecast("Llanfairpwllgwyngyllgogerychwyrndrobwllllantysiliogogogoch-on-the-Sea, "
                                "<b>Greater</b> Metropolitan Area of the Northern Coast"));
    auto* view = new CelebrationView(fixture.session, time, {false, true});
    auto host = onDawnSky(view);
    showOffscreen(*host);
    waitForReveal(*view);
    render(*host, QStringLiteral("celebration-long-label"));

    const auto card = MorningWeatherCard::make(*session.weather(), 7, false, true);
    // `size` takes the width available and has to stay within it: 1920 less 80 leaves 1840. The
    // 600 below forces the same name into about a third of that.
    EXPECT_LE(card.size(1920 - 80).width(), 1920 - 80);
    EXPECT_LE(card.size(600).width(), 600);
    // Hour 7 itself becomes "Now", and the three later slots are hours 8, 12 and 17, with 12
    // written as a word.
    EXPECT_EQ(card.slotLabels, (std::vector<QString>{"Now", "8 AM", "Noon", "5 PM"}));
    // The comparison covers order as well as content: the jacket comes before the umbrella.
    EXPECT_EQ(card.wear, (std::vector{WeatherInfo::Wear::jacket, WeatherInfo::Wear::umbrella}));
}

TEST_F(GoodMorning, OneRowSummaryWithoutHourSlots)
{
    // `hours` stays empty, and that is what leaves the card without moments and reduces it to its
    // summary.
    auto weather = std::make_shared<WeatherInfo>();
    weather->tempC = 21.5;
    weather->code = 2;
    const auto card = MorningWeatherCard::make(*weather, 7, true, false);
    EXPECT_TRUE(card.moments.empty());
    // 21.5 is rounded up to 22 for display.
    EXPECT_EQ(card.summary, QStringLiteral("22\u00B0  \u00B7  Partly cloudy"));
    EXPECT_EQ(card.summarySymbol, "cloud.sun.fill");
    EXPECT_TRUE(card.wear.empty());

    session.setWeather(weather);
    auto* view = new CelebrationView(fixture.session, time, {});
    auto host = onDawnSky(view);
    showOffscreen(*host);
    waitForReveal(*view);
    render(*host, QStringLiteral("celebration-summary-row"));
}

TEST_F(GoodMorning, EvolutionShowsThePrideAndNoStreak)
{
    // The streak of 1 from SetUp is still in place, so this also proves that the evolution line
    // wins over the streak line.
    session.setDidEvolve(true);
    session.setOldStage(2);
    session.setNewStage(3);
    // The factories below capture these two locals by reference, so they are declared ahead of the
    // view and its host and outlive both.
    std::vector<std::pair<int, bool>> asked;
    int sunMarks = 0;
    CelebrationFigures figures;
    figures.companion = [&](int stage, bool proud) -> QWidget* {
        asked.emplace_back(stage, proud);
        return new Figure;
    };
    figures.sunMark = [&](qreal) -> QWidget* {
        ++sunMarks;
        return new Figure;
    };
    auto* view = new CelebrationView(fixture.session, time, {}, figures);
    auto host = onDawnSky(view);
    showOffscreen(*host);
    EXPECT_EQ(view->companionLine(), "Evolved into Orbit!");
    // One call is expected, with the new stage 3. A second request, or one for the old stage 2,
    // would fail the comparison.
    EXPECT_EQ(asked, (std::vector<std::pair<int, bool>>{{3, true}}));
    EXPECT_EQ(sunMarks, 0);
    ASSERT_NE(view->companion(), nullptr);
    // `Figure` sets no size of its own, so the 180 by 180 comes from the view.
    EXPECT_EQ(view->companion()->size(), QSize(180, 180));
    waitForReveal(*view);
    render(*host, QStringLiteral("celebration-evolved"));
}

TEST_F(GoodMorning, ALongStreakIsNamedAndTheButtonReportsOnce)
{
    // Replaces the streak of 1 from SetUp; the view is built afterwards and reads 12.
    session.setStreak(12);
    auto* view = new CelebrationView(fixture.session, time, {});
    auto host = onDawnSky(view);
    showOffscreen(*host);
    EXPECT_EQ(view->companionLine(), "12-day streak");
    waitForReveal(*view);
    QTest::mouseClick(view->startButton(), Qt::LeftButton);
    EXPECT_EQ(startDays, 1);
}

} // namespace
} // namespace quellora::ui::uitest
