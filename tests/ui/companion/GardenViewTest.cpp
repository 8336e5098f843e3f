#include "ui/companion/GardenView.h"

#include "../Gallery.h"
#include "../GallerySupport.h"
#include "../TextContrast.h"
#include "core/design/HomeClock.h"
#include "core/shell/Router.h"
#include "ui/companion/CompanionForms.h"
#include "ui/companion/LiveDuzav.h"
#include "ui/design/LabelShadowEffect.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFontMetricsF>
#include <QLabel>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <utility>
#include <vector>

namespace quellora::ui {
namespace {

using uitest::atLocalHour;

struct GardenPage : ::testing::Test {
    std::unique_ptr<GardenView> show(Garden garden, const QString& picture, int hour = 22)
    {
        m_garden = garden;
        time.jumpTo(atLocalHour(hour));
        auto view = std::make_unique<GardenView>(
            router, time, [this] { return m_garden; }, &changed);
        const QImage image = uitest::snapshot(view.get(), QSize(700, 1500), picture);
        gallery::keep(image, QStringLiteral("companion-") + picture);
        return view;
    }

    QString text(const QWidget& view, const char* name) const
    {
        const auto* found = view.findChild<QLabel*>(QString::fromLatin1(name));
        return found ? found->text() : QStringLiteral("<none>");
    }

    int hiddenForms(const QWidget& view) const
    {
        int hidden = 0;
        for (const auto* form : view.findChildren<CompanionForm*>())
            hidden += form->isHidden() ? 1 : 0;
        return hidden;
    }

    Router router;
    quellora::testing::VirtualTime time{atLocalHour(22)};
    Signal<> changed;
    Garden m_garden;
};

TEST_F(GardenPage, NewUserSeesTheSeed)
{
    const auto view = show(Garden{}, QStringLiteral("garden-new-user"));
    EXPECT_EQ(text(*view, "gardenEyebrow"), QStringLiteral("STAGE 1 OF 8"));
    EXPECT_EQ(text(*view, "gardenStageName"), QStringLiteral("Seed"));
    EXPECT_EQ(text(*view, "gardenStatus"), QStringLiteral("No streak yet"));
    EXPECT_EQ(text(*view, "gardenSunrisesLeft"), QStringLiteral("2 sunrises left"));
    EXPECT_EQ(text(*view, "gardenPercent"), QStringLiteral("0% there"));
    // Seven hidden cells in the map and the next form in the progress card.
    EXPECT_EQ(hiddenForms(*view), 8);
    EXPECT_EQ(view->findChild<DecayWarning*>(), nullptr);
    EXPECT_TRUE(view->hero()->isVisible());
    EXPECT_GT(view->hero()->slowPace(), 0);
}

TEST_F(GardenPage, WiltingWarnsOnlyWhenThereIsAStageToLose)
{
    Garden seed;
    seed.growthPoints = 20;
    seed.totalWakeUps = 2;
    auto view = show(seed, QStringLiteral("garden-wilted-seed"));
    EXPECT_EQ(text(*view, "gardenStatus"), QStringLiteral("Wake up tomorrow to bring it back."));
    EXPECT_EQ(view->findChild<DecayWarning*>(), nullptr);

    Garden orbit = seed;
    orbit.growthPoints = 250;
    view = show(orbit, QStringLiteral("garden-wilted-orbit"));
    EXPECT_NE(view->findChild<DecayWarning*>(), nullptr);
    EXPECT_EQ(text(*view, "gardenEyebrow"), QStringLiteral("STAGE 4 OF 8"));
}

TEST_F(GardenPage, LegendaryShowsItsFinalFormAndEveryStage)
{
    Garden legendary;
    legendary.growthPoints = 2400;
    legendary.currentStreak = 31;
    legendary.longestStreak = 40;
    legendary.totalWakeUps = 160;
    const auto view = show(legendary, QStringLiteral("garden-legendary"), 12);
    EXPECT_EQ(text(*view, "gardenEyebrow"), QStringLiteral("STAGE 8 OF 8"));
    EXPECT_EQ(text(*view, "gardenFinalForm"), QStringLiteral("Its final form."));
    EXPECT_EQ(hiddenForms(*view), 0);
    EXPECT_TRUE(view->hero()->duzav().daylight);
}

TEST_F(GardenPage, FollowsTheGardenAndTruncatesThePercentage)
{
    Garden garden;
    garden.growthPoints = 0;
    const auto view = show(garden, QStringLiteral("garden-progress"));
    // 29.97 of the 30 points to the spark.
    m_garden.growthPoints = 29;
    m_garden.currentStreak = 3;
    m_garden.totalWakeUps = 3;
    changed.notify();
    QApplication::processEvents();
    EXPECT_EQ(text(*view, "gardenStatus"), QStringLiteral("3 mornings in a row"));
    EXPECT_EQ(text(*view, "gardenPercent"), QStringLiteral("96% there"));
}

// The processor time the whole process spends per second of the event loop,
// as a share of one core: the raster engine hands large fills to helper
// threads, so the process's time counts, not the thread's.
double coreShareWhileRunning(int millis)
{
    const auto cpuMs = [] {
        timespec now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
    };
    QElapsedTimer wall;
    wall.start();
    const double started = cpuMs();
    QEventLoop loop;
    QTimer::singleShot(millis, &loop, &QEventLoop::quit);
    loop.exec();
    return (cpuMs() - started) / static_cast<double>(wall.elapsed());
}

// Counts the paints a widget receives.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

// The page shown on screen as the application shows it, in daylight (the
// texts under the companion carry their shadows) and at the last stage (the
// largest companion, with riders): what it costs to keep alive while shown,
// and that it costs nothing once hidden. The figures are printed; the bounds
// only catch a page that redraws far more than it should, never a loaded
// machine: one paint per tick of the companion's timer at most, and the
// shadowed texts over it never drawn afresh.
TEST_F(GardenPage, CostsLittleWhileShownAndNothingWhenHidden)
{
    Garden legendary;
    legendary.growthPoints = 2400;
    legendary.currentStreak = 31;
    time.jumpTo(atLocalHour(12));
    GardenView view(
        router, time, [legendary] { return legendary; }, &changed);
    view.resize(700, 900);
    view.show();
    QApplication::processEvents();
    ASSERT_GT(view.hero()->slowPace(), 0);
    ASSERT_GT(view.hero()->fastPace(), 0);
    coreShareWhileRunning(300);
    std::vector<std::pair<LabelShadowEffect*, int>> shadows;
    for (auto* shadow : view.findChildren<LabelShadowEffect*>())
        shadows.emplace_back(shadow, shadow->picturesMade());
    ASSERT_EQ(shadows.size(), 3U) << "the stage line, the name and the status line";
    PaintCounter counter;
    view.hero()->installEventFilter(&counter);
    const int ticksBefore = view.hero()->fastFrames();
    const double shown = coreShareWhileRunning(2000);
    const int ticks = view.hero()->fastFrames() - ticksBefore;
    view.hide();
    QApplication::processEvents();
    const double hidden = coreShareWhileRunning(500);
    std::printf("companion page 700x900: %.1f%% of a core while shown, %.1f%% when hidden; %d paints in %d ticks\n",
                shown * 100, hidden * 100, counter.paints, ticks);
    RecordProperty("shownPerMille", static_cast<int>(shown * 1000));
    EXPECT_LT(shown, 1.0);
    EXPECT_GT(ticks, 0);
    EXPECT_LE(counter.paints, ticks + 2);
    for (const auto& [shadow, made] : shadows)
        EXPECT_EQ(shadow->picturesMade(), made);
    EXPECT_EQ(view.hero()->slowPace(), 0);
    EXPECT_LT(hidden, 0.2);
}

// The stage line under the companion ("STAGE 1 OF 8") and, while the
// companion wilts, the note under its name read at 4.5:1 or more on the
// brightest sky the page has, at a laptop's sizes, the stage line gold while
// the companion thrives and grey while it wilts.
TEST_F(GardenPage, TheSmallLinesReadOnEverySky)
{
    Garden wilted;
    wilted.growthPoints = 250;
    wilted.totalWakeUps = 9;
    for (const QSize size : {QSize(1280, 800), QSize(1366, 768)}) {
        for (const int hour : {6, 8, 12, 16, 22}) {
            for (const Garden& garden : {Garden{}, wilted}) {
                SCOPED_TRACE(std::to_string(size.width()) + " at " + std::to_string(hour)
                             + (garden.isWilted() ? " wilted" : ""));
                m_garden = garden;
                time.jumpTo(atLocalHour(hour));
                GardenView view(
                    router, time, [this] { return m_garden; }, &changed);
                const QString name = QStringLiteral("companion-small-lines-%1x%2-%3h%4")
                                         .arg(size.width())
                                         .arg(size.height())
                                         .arg(hour)
                                         .arg(garden.isWilted() ? QStringLiteral("-wilted") : QString());
                const QImage image = uitest::snapshot(&view, size, name);
                // The line centred in a band three times its text's width, as
                // the probe reads a line.
                const auto contrast = [&](const char* objectName) {
                    const auto* line = view.findChild<QLabel*>(QString::fromLatin1(objectName));
                    if (line == nullptr) {
                        ADD_FAILURE() << objectName << " not shown";
                        return 0.0;
                    }
                    const QRectF shown(line->mapTo(&view, QPoint(0, 0)), line->size());
                    const qreal text = QFontMetricsF(line->font()).horizontalAdvance(line->text());
                    // The whole line shows, neither cut nor folded.
                    EXPECT_LE(text, line->contentsRect().width() + 1) << objectName;
                    return uitest::lineContrast(
                        image, QRectF(shown.center().x() - 1.5 * text, shown.top(), 3 * text, shown.height()));
                };
                EXPECT_GE(contrast("gardenEyebrow"), 4.5) << "the stage line";
                if (garden.isWilted()) {
                    EXPECT_GE(contrast("gardenStatus"), 4.5) << "Wake up tomorrow to bring it back.";
                }
            }
        }
    }
}

TEST(GardenViewRules, StageNamesAndDaylight)
{
    EXPECT_EQ(GardenView::stageName(0), QStringLiteral("Seed"));
    EXPECT_EQ(GardenView::stageName(7), QStringLiteral("Legendary"));
    EXPECT_EQ(GardenView::stageName(12), QStringLiteral("Legendary"));
    EXPECT_EQ(GardenView::stageName(-1), QStringLiteral("Seed"));
    for (int stage = 0; stage < 8; ++stage)
        EXPECT_EQ(GardenView::stageName(stage).toStdString(), Garden::stageName(stage));
    EXPECT_FALSE(GardenView::isDaylight(7.5));
    EXPECT_TRUE(GardenView::isDaylight(7.5 + 1.0 / 60));
    EXPECT_FALSE(GardenView::isDaylight(18.0));
}

// A form not reached yet is one flat silhouette: drawn part by part at its
// opacity, petals and crest would show lighter where they overlap the body.
TEST(CompanionFormLook, AHiddenFormIsOneFlatSilhouette)
{
    for (int stage : {1, 3, 5, 7}) {
        CompanionForm form(stage, true, 120);
        QImage image(form.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        form.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        image.save(uitest::galleryPath(QStringLiteral("companion-hidden-form-%1").arg(stage)));
        // The question mark sits in the middle; the silhouette is all around it.
        const QRect mark(36, 36, 48, 48);
        int highest = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (!mark.contains(x, y))
                    highest = std::max(highest, qAlpha(image.pixel(x, y)));
        EXPECT_NEAR(highest, std::lround(0.14 * 255), 2) << "stage " << stage;
    }
}

} // namespace
} // namespace quellora::ui
