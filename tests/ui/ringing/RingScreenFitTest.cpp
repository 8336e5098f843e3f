// The ring screen on the displays people have, with the tallest mission cards:
// every control lies inside the display, none covers another, and a click at
// the centre of one reaches it. A picture of each display is kept in the
// gallery.
#include "../GallerySupport.h"
#include "../missions/MissionTestSupport.h"
#include "RingViewSupport.h"
#include "RingingViewSupport.h"

#include "core/model/MissionType.h"
#include "core/weather/WeatherInfo.h"
#include "support/VirtualTime.h"
#include "ui/missions/DovKeypad.h"
#include "ui/missions/MathMissionView.h"
#include "ui/missions/MissionButton.h"
#include "ui/missions/MissionScaffold.h"
#include "ui/ringing/CelebrationView.h"
#include "ui/ringing/PrayerLight.h"
#include "ui/ringing/PrayerView.h"
#include "ui/ringing/QuietBar.h"
#include "ui/ringing/ReadableText.h"
#include "ui/ringing/RingPillButton.h"
#include "ui/ringing/WarmCapsuleButton.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <utility>

namespace quellora::ui::uitest {
namespace {

using namespace std::chrono_literals;
using Phase = RingingSession::Phase;

struct FitDisplay {
    QSize pixels;
    qreal ratio;
    QString name() const
    {
        return QStringLiteral("%1x%2%3")
            .arg(pixels.width())
            .arg(pixels.height())
            .arg(ratio == 1 ? QString() : QStringLiteral("@%1x").arg(ratio));
    }
    QSize points() const { return (QSizeF(pixels) / ratio).toSize(); }
};

const FitDisplay fitDisplays[] = {
    {{1280, 720}, 1},  {{1280, 800}, 1},  {{1366, 768}, 1},  {{1920, 1080}, 1},
    {{2560, 1440}, 1}, {{3840, 2160}, 1}, {{2560, 1600}, 2},
};

const MissionType fitMissions[] = {MissionType::tap,        MissionType::math,          MissionType::typing,
                                   MissionType::colorTiles, MissionType::missingSymbol, MissionType::aim,
                                   MissionType::clicks};

// A widget's rectangle in the ring screen's points, through the host that
// scales the mission card.
QRectF fitRectInScreen(const RingingView& view, const QWidget* widget)
{
    const ScaledWidgetHost* host = view.missionHost();
    if (host && host->hosted() && (widget == host->hosted() || host->hosted()->isAncestorOf(widget))) {
        const QPointF topLeft = host->mapFromHosted(widget, QPointF(0, 0));
        const QPointF bottomRight = host->mapFromHosted(widget, QPointF(widget->width(), widget->height()));
        return QRectF(topLeft, bottomRight).translated(host->pos());
    }
    return QRectF(widget->mapTo(&view, QPoint(0, 0)), QSizeF(widget->size()));
}

QRectF fitCapsuleInScreen(const RingingView& view, const RingPillButton* pill)
{
    return pill->capsuleRect().translated(pill->mapTo(&view, QPoint(0, 0)));
}

// A click where a user's pointer would land at `point`: on whatever widget
// lies on top there, as the window system would deliver it.
void fitClickAt(RingingView& view, QPointF point)
{
    const QPoint at = point.toPoint();
    QWidget* target = view.childAt(at);
    if (!target)
        target = &view;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&view, at));
    QApplication::processEvents();
}

// The parts laid out in the main column; none may reach into another.
std::vector<std::pair<QString, QRectF>> fitColumnParts(const RingingView& view)
{
    std::vector<std::pair<QString, QRectF>> parts{
        {QStringLiteral("phase bar"), view.phaseBarRect()},
        {QStringLiteral("clock"), view.clockRect()},
        {QStringLiteral("header"), view.headerRect()},
        {QStringLiteral("snooze pill"), fitCapsuleInScreen(view, view.snoozePill())},
        {QStringLiteral("mission card"), QRectF(view.missionHost()->geometry())},
    };
    if (view.quietBar())
        parts.emplace_back(QStringLiteral("quiet bar"), QRectF(view.quietBar()->geometry()));
    return parts;
}

struct FitScreen {
    MissionHarness harness;
    RingScreen screen;
    const int& snoozes = screen.actions->snoozes;

    FitScreen(MissionType mission, const FitDisplay& display)
        : screen({mission, mission}, Phase::ringing, labelledAlarm(), false, RingingSession::Trigger::scheduled, 5)
    {
        // Two steps show the header; a quiet hold shows its bar: the tallest column.
        RingScreenParts parts;
        parts.missionView = [this](MissionType type, int difficulty, std::function<void(MissionOutcome)> done) {
            return new MissionContainerView(type, difficulty, std::move(done), harness.services());
        };
        screen.session->setQuietUntil(screen.time.now() + 25s);
        screen.show(true, parts, {}, display.points());
        QApplication::setActiveWindow(screen.view.get());
    }

    static Alarm labelledAlarm()
    {
        Alarm alarm;
        alarm.label = "Morning run";
        alarm.snoozeEnabled = true;
        alarm.snoozeLimit = 3;
        return alarm;
    }
};

class RingScreenFit : public ::testing::TestWithParam<FitDisplay> {};

TEST_P(RingScreenFit, EveryControlFitsAndTakesItsClicks)
{
    const FitDisplay& display = GetParam();
    for (const MissionType mission : fitMissions) {
        const std::string where = display.name().toStdString() + " " + std::string(rawValue(mission));
        SCOPED_TRACE(where);
        FitScreen fit(mission, display);
        RingingView& view = *fit.screen.view;
        ASSERT_TRUE(fit.screen.settle());
        ASSERT_NE(view.missionHost(), nullptr);
        ASSERT_TRUE(view.snoozePill()->isVisible());
        EXPECT_LE(view.contentScale(), 1.0);

        // The small texts stay readable however far the column shrinks; the
        // header, the date and the snooze count among them.
        const auto texts = view.mainColumnTexts();
        QStringList shown;
        for (const auto& text : texts) {
            shown << text.what;
            EXPECT_GE(text.shownPixels, std::min(text.designPixels, minimumTextPixels) - 1e-9)
                << text.what.toStdString() << " at scale " << view.contentScale();
            // Font sizes are whole pixels of the design: a raised one may
            // land up to one such pixel above the minimum.
            EXPECT_LE(text.shownPixels, std::max(text.designPixels, minimumTextPixels + 1))
                << text.what.toStdString() << " never above its design size";
        }
        for (const char* what : {"mission header", "date", "label", "snooze pill"})
            EXPECT_TRUE(shown.contains(QString::fromLatin1(what))) << what;
        EXPECT_EQ(view.snoozePill()->look().trailing, QStringLiteral("\u00B7 3 left"));

        const QRectF screenRect(QPointF(0, 0), QSizeF(display.points()));
        const auto parts = fitColumnParts(view);
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const auto& [name, rect] = parts[i];
            EXPECT_FALSE(rect.isEmpty()) << name.toStdString();
            EXPECT_TRUE(screenRect.contains(rect)) << name.toStdString() << " lies outside the display";
            for (std::size_t j = i + 1; j < parts.size(); ++j)
                EXPECT_FALSE(rect.intersects(parts[j].second))
                    << name.toStdString() << " overlaps " << parts[j].first.toStdString();
        }

        // The mission's own buttons lie on the card and apart from each other.
        const QRectF card = view.missionHost()->geometry();
        const auto buttons = view.missionView()->findChildren<MissionButton*>();
        for (qsizetype i = 0; i < buttons.size(); ++i) {
            if (!buttons[i]->isVisible())
                continue;
            const QRectF rect = fitRectInScreen(view, buttons[i]);
            EXPECT_TRUE(screenRect.contains(rect)) << buttons[i]->text().toStdString();
            EXPECT_TRUE(card.intersects(rect)) << buttons[i]->text().toStdString();
            for (qsizetype j = i + 1; j < buttons.size(); ++j) {
                if (buttons[j]->isVisible()) {
                    EXPECT_FALSE(rect.intersects(fitRectInScreen(view, buttons[j])))
                        << buttons[i]->text().toStdString() << " overlaps " << buttons[j]->text().toStdString();
                }
            }
        }

        if (display.points().height() >= 1440) {
            // A large display shows the design as drawn.
            EXPECT_EQ(view.contentScale(), 1.0);
        }
        auto* math =
            qobject_cast<MathMissionView*>(static_cast<MissionContainerView*>(view.missionView())->missionView());
        if (!math && display.pixels == QSize(1280, 720)) {
            // Every mission on the smallest display, kept to be looked at.
            const QImage picture = fit.screen.render();
            EXPECT_TRUE(picture.save(galleryPath(QStringLiteral("ringscreen-fit-1280x720-")
                                                 + QString::fromStdString(std::string(rawValue(mission))))));
            // The card's white title is drawn near its top.
            const qreal titleY = card.top() + MissionScaffold::padding * view.contentScale() + 10;
            int brightest = 0;
            for (qreal x = card.center().x() - 80; x < card.center().x() + 80; x += 1)
                brightest = std::max(brightest, brightness(pixel(picture, x, titleY)));
            EXPECT_GT(brightest, 600);
        }
        if (math) {
            const QImage picture = fit.screen.render(display.ratio);
            EXPECT_EQ(picture.size(), display.pixels);
            EXPECT_TRUE(picture.save(galleryPath(QStringLiteral("ringscreen-fit-") + display.name())));
            const auto at = [&](qreal x, qreal y) {
                return brightness(picture.pixelColor(QPointF(x * display.ratio, y * display.ratio).toPoint()));
            };
            // The keys stand out from the card between them.
            const QRectF five = fitRectInScreen(view, math->keypad()->key(QStringLiteral("5")));
            EXPECT_GT(at(five.left() + 4, five.center().y()), at(five.left() - 3, five.center().y()) + 15);
            // The pill's capsule darkens the sky it lies on.
            const QRectF pill = fitCapsuleInScreen(view, view.snoozePill());
            EXPECT_LT(at(pill.left() + 6, pill.center().y()), at(pill.left() - 6, pill.center().y()));
            // Some of the clock's digits are drawn near white.
            const QRectF clock = view.clockRect();
            int brightest = 0;
            for (qreal x = clock.left(); x < clock.right(); x += 2)
                brightest = std::max(brightest, at(x, clock.top() + clock.height() * 0.3));
            EXPECT_GT(brightest, 600);
        }

        // A click at the pill's centre snoozes.
        fitClickAt(view, fitCapsuleInScreen(view, view.snoozePill()).center());
        EXPECT_EQ(fit.snoozes, 1);

        if (math) {
            for (int digit = 0; digit <= 9; ++digit) {
                MissionButton* key = math->keypad()->key(QString::number(digit));
                ASSERT_NE(key, nullptr);
                fitClickAt(view, fitRectInScreen(view, key).center());
                EXPECT_EQ(math->mission().entry(), std::to_string(digit)) << "key " << digit;
                fitClickAt(view, fitRectInScreen(view, math->keypad()->key(QStringLiteral("C"))).center());
                EXPECT_EQ(math->mission().entry(), "");
            }
        } else {
            // Every other button of the mission takes a click at its centre.
            for (const QPointer<MissionButton> button : view.missionView()->findChildren<MissionButton*>()) {
                if (!button || !button->isVisible() || !button->isEnabled())
                    continue;
                QSignalSpy pressed(button.data(), &QAbstractButton::pressed);
                const std::string label = button->text().toStdString();
                fitClickAt(view, fitRectInScreen(view, button).center());
                EXPECT_EQ(pressed.count(), 1) << label;
            }
        }
    }
}

// A forecast with a full row of hours: the tallest good-morning screen.
std::shared_ptr<const WeatherInfo> fitForecast()
{
    auto weather = std::make_shared<WeatherInfo>();
    weather->city = "Lyon";
    weather->tempC = 8;
    weather->code = 61;
    for (int hour = 0; hour < 24; ++hour)
        weather->hours.push_back({hour, 5 + 0.5 * hour, 61, 60, 0, hour >= 7});
    return weather;
}

QRectF fitCapsuleOf(const QWidget& screen, const WarmCapsuleButton& button)
{
    return QRectF(button.mapTo(&screen, QPoint(0, 0)), QSizeF(button.size())).marginsRemoved(button.shadowMargins());
}

TEST_P(RingScreenFit, AwakeCheckPrayerAndGoodMorningFit)
{
    const FitDisplay& display = GetParam();
    SCOPED_TRACE(display.name().toStdString());
    const QRectF screenRect(QPointF(0, 0), QSizeF(display.points()));

    // "Still awake?": its rows and button on the display, the button hit at its centre.
    {
        RingScreen check({MissionType::tap}, Phase::awakeCheck);
        RingingView& view = check.show(true, {}, {}, display.points());
        const QRectF button = fitCapsuleInScreen(view, view.awakeButton());
        EXPECT_TRUE(screenRect.contains(button));
        EXPECT_TRUE(screenRect.contains(view.clockArea().adjusted(80, 80, -80, -80)));
        fitClickAt(view, button.center());
        EXPECT_EQ(check.actions->awakeConfirmations, 1);
    }

    // The prayer: the light and the Amen row on the display.
    {
        quellora::testing::VirtualTime time{quellora::testing::utc("2026-12-16T06:40:00Z")};
        SessionFixture fixture{Phase::prayer};
        fixture.session->setPrayerMinutes(5);
        fixture.session->setPrayerEnds(time.now() + 5min);
        PrayerView prayer(fixture.session, true, time);
        showOffscreen(prayer, display.points());
        EXPECT_TRUE(screenRect.contains(QRectF(prayer.light()->geometry())));
        EXPECT_TRUE(screenRect.contains(fitCapsuleOf(prayer, *prayer.amenButton())));
        EXPECT_FALSE(prayer.amenButton()->geometry().intersects(prayer.light()->geometry()));
    }

    // Good morning with a forecast: everything on the display, drawn
    // smaller only where it must be, the button hit at its centre.
    {
        quellora::testing::VirtualTime time{quellora::testing::utc("2026-12-16T07:05:00Z")};
        SessionFixture fixture{Phase::celebration};
        fixture.session->setStreak(4);
        fixture.session->setProgress(0.6);
        fixture.session->setWeather(fitForecast());
        CelebrationView celebration(fixture.session, time, {});
        showOffscreen(celebration, display.points());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !celebration.revealing(); }, 10000));
        QApplication::processEvents();
        EXPECT_LE(celebration.contentScale(), 1.0);
        if (display.points().height() >= 1080) {
            EXPECT_EQ(celebration.contentScale(), 1.0);
        }
        const QRectF button = fitCapsuleOf(celebration, *celebration.startButton());
        EXPECT_TRUE(screenRect.contains(button));
        const QPoint centre = button.center().toPoint();
        QWidget* target = celebration.childAt(centre);
        ASSERT_EQ(target, celebration.startButton());
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&celebration, centre));
        EXPECT_EQ(fixture.actions->dayStarts, 1);
        if (display.pixels == QSize(1280, 720)) {
            QImage picture(display.points(), QImage::Format_ARGB32_Premultiplied);
            picture.fill(Qt::black);
            celebration.render(&picture);
            // The button's warm capsule is drawn where it takes clicks.
            const QColor warm = picture.pixelColor(QPoint(qRound(button.left() + 8), centre.y()));
            EXPECT_GT(warm.red(), warm.blue() + 60);
            gallery::keep(picture, QStringLiteral("celebration-fit-1280x720"));
        }
    }
}

// One table: each display size runs as its own case.
INSTANTIATE_TEST_SUITE_P(Displays, RingScreenFit, ::testing::ValuesIn(fitDisplays),
                         [](const ::testing::TestParamInfo<FitDisplay>& param) {
                             return param.param.name().replace(QLatin1Char('@'), QStringLiteral("at")).toStdString();
                         });

} // namespace
} // namespace quellora::ui::uitest
