#include "ui/companion/LiveDuzav.h"
#include "../Gallery.h"
#include "../ImageDifference.h"
#include "core/companion/DuzavMotion.h"
#include "core/home/HomeRules.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace quellora::ui {
namespace {

Duzav companionAt(int stage, double frameRate = 30)
{
    Duzav duzav;
    duzav.stage = stage;
    duzav.fills = true;
    duzav.animated = true;
    duzav.frameRate = frameRate;
    return duzav;
}

// The companion's time value t as a moment of the clock.
TimePoint momentAt(double t)
{
    return TimePoint(Millis(978'307'200'000 + std::llround(t * 1000)));
}

// Context switches of every thread of this process but the calling one: the
// raster engine's helper threads wake only when a fill is shared out.
long otherThreadsSwitches()
{
    long total = 0;
    const QString self = QString::number(gettid());
    for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (task == self)
            continue;
        QFile status(QStringLiteral("/proc/self/task/%1/status").arg(task));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("voluntary_ctxt_switches:"))
                total += line.mid(24).trimmed().toLong();
    }
    return total;
}

// How many threads of the global thread pool are running: a task handed to
// it starts one that stays for half a minute.
int pooledThreads()
{
    int running = 0;
    for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        if (name.open(QIODevice::ReadOnly) && name.readAll().startsWith("Thread (pooled)"))
            ++running;
    }
    return running;
}

bool poolThreadsHaveLeft()
{
    QElapsedTimer waited;
    waited.start();
    while (pooledThreads() > 0) {
        if (waited.hasExpired(20000))
            return false;
        usleep(1000);
    }
    return true;
}

struct LiveFixture : ::testing::Test {
    void SetUp() override
    {
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.resize(240, 240);
        live = new LiveDuzav(clock, animation, companionAt(5), &window);
        live->resize(240, 240);
    }

    void show()
    {
        window.show();
        QApplication::processEvents();
    }

    void at(double t) { clock.jumpTo(momentAt(t)); }

    testing::VirtualTime clock{momentAt(1000)};
    AnimationDriver animation;
    QWidget window;
    LiveDuzav* live = nullptr;
};

TEST_F(LiveFixture, PacesRideOnlyOnScreenAndTheFastOneOnlyForMovingRiders)
{
    EXPECT_EQ(animation.riders(), 0);
    show();
    EXPECT_EQ(animation.riders(), 2);
    EXPECT_NEAR(live->slowPace(), 30, 1);
    EXPECT_NEAR(live->fastPace(), 60, 3);

    // No riders at the halo stage, and none on a wilted companion.
    live->setDuzav(companionAt(2));
    EXPECT_GT(live->slowPace(), 0);
    EXPECT_EQ(live->fastPace(), 0);
    Duzav wilted = companionAt(7);
    wilted.wilted = true;
    live->setDuzav(wilted);
    EXPECT_EQ(live->fastPace(), 0);

    // Slow rates of 1 or less (or not a number) run at one frame a second;
    // above 60 the riders keep up with the companion.
    live->setDuzav(companionAt(7, std::nan("")));
    EXPECT_NEAR(live->slowPace(), 1, 1e-9);
    live->setDuzav(companionAt(7, 120));
    EXPECT_GE(live->fastPace(), 120);

    window.hide();
    QApplication::processEvents();
    EXPECT_EQ(live->slowPace(), 0);
    EXPECT_EQ(animation.riders(), 0);
    EXPECT_EQ(animation.tickPace(), 0);
}

// While riders move, both paces ride one tick at the fast pace, so a paint
// carries the slow layers and the riders together; slow frames keep their
// own pace on it, including paces that do not divide it.
TEST_F(LiveFixture, OneTickPacesBothLayersWhileRidersMove)
{
    struct Case {
        double frameRate;
        double slowPerFast; // slow frames per fast frame
    };
    show();
    for (const Case& c : {Case{30, 17.0 / 33}, Case{15, 17.0 / 67}, Case{45, 17.0 / 22}, Case{120, 1}}) {
        SCOPED_TRACE(c.frameRate);
        live->setDuzav(companionAt(7, c.frameRate));
        EXPECT_NEAR(animation.tickPace(), std::max(live->fastPace(), live->slowPace()), 1e-9);
        const int slowBefore = live->slowFrames();
        const int fastBefore = live->fastFrames();
        constexpr int ticks = 120;
        for (int k = 0; k < ticks; ++k)
            animation.tick();
        const int fast = live->fastFrames() - fastBefore;
        EXPECT_EQ(fast, ticks);
        const double share = static_cast<double>(live->slowFrames() - slowBefore) / fast;
        EXPECT_NEAR(share, c.slowPerFast, 1.5 / fast);
        EXPECT_NEAR(live->slowPace(), std::max(1000.0 / std::lround(1000 / c.frameRate), 1.0), 1e-9);
    }
}

// The largest difference of a colour channel between two pictures.
// The share of pixels whose colour differs by more than `allowed` in a channel.
double shareBeyond(const QImage& a, const QImage& b, int allowed)
{
    int beyond = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const int worst = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                        std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            beyond += worst > allowed ? 1 : 0;
        }
    return static_cast<double>(beyond) / (a.width() * a.height());
}

QImage layered(LiveDuzav& live)
{
    live.drawSlow();
    live.drawFast();
    QImage image(live.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    live.render(&image);
    return image;
}

TEST_F(LiveFixture, LayersTogetherMatchTheWholeDrawing)
{
    // The glow, orbits and body are kept pictures of the nearest breathing
    // size (a quarter of a pixel of the body's radius, half a pixel for the
    // back), placed on whole pixels; their gradients are soft, so inside
    // they paint what drawing afresh paints, give or take a few steps of a
    // channel (more on the last form's two narrow flare beams), and only the
    // antialiased edges, a fraction of a pixel apart, differ more. Everything
    // else is drawn exactly.
    struct Case {
        int stage;
        int worst;
    };
    for (const Case c : {Case{2, 4}, Case{5, 4}, Case{7, 12}})
        for (const double t : {17.25, 1003.9}) {
            const int stage = c.stage;
            SCOPED_TRACE(::testing::Message() << "stage " << stage << " at " << t);
            live->setDuzav(companionAt(stage));
            at(t);
            Duzav whole = companionAt(stage);
            whole.time = t;
            QImage direct(240, 240, QImage::Format_ARGB32_Premultiplied);
            direct.fill(Qt::black);
            {
                QPainter painter(&direct);
                paintDuzav(painter, whole, QRectF(0, 0, 240, 240), t);
            }
            const QImage pieces = layered(*live);
            EXPECT_LE(worstDifference(pieces, direct), 96);
            EXPECT_LT(shareBeyond(pieces, direct, c.worst), 0.03);
            if (stage == 7 && t == 17.25) {
                gallery::keep(direct, QStringLiteral("companion-live-whole"));
                gallery::keep(pieces, QStringLiteral("companion-live-layers"));
            }
        }
}

TEST_F(LiveFixture, KeptPicturesFollowEverythingTheyAreDrawnFrom)
{
    // One companion taken through changes of look and size against a new one
    // made with the last look: a kept picture that missed a change would show.
    at(42.5);
    Duzav look = companionAt(7);
    layered(*live);
    look.mood = DuzavMood::asleep;
    live->setDuzav(look);
    layered(*live);
    look.daylight = true;
    live->setDuzav(look);
    layered(*live);
    look.stage = 5;
    look.wilted = true;
    live->setDuzav(look);
    live->resize(200, 220);
    layered(*live);
    look.wilted = false;
    look.frameRate = 15;
    live->setDuzav(look);

    LiveDuzav fresh(clock, animation, look, &window);
    fresh.resize(200, 220);
    EXPECT_EQ(worstDifference(layered(*live), layered(fresh)), 0);
}

// A window being built looks and sizes its companion several times before it
// shows: only the show draws it, once.
TEST_F(LiveFixture, ChangesBeforeTheFirstShowDrawTheCompanionOnceAtTheShow)
{
    at(42.5);
    live->setDuzav(companionAt(7));
    live->resize(200, 220);
    live->setDuzav(companionAt(5));
    EXPECT_EQ(live->slowFrames(), 0);
    window.show();
    EXPECT_EQ(live->slowFrames(), 1);
    // Painting what the show drew draws nothing more.
    QImage surface(live->size(), QImage::Format_ARGB32_Premultiplied);
    live->render(&surface);
    EXPECT_EQ(live->slowFrames(), 1);
}

// Rendered off screen (a still of a page, a grab), the companion shows as it
// looks and is sized now, both before it was ever shown and after it was
// hidden.
TEST_F(LiveFixture, RenderedOffScreenItShowsTheCompanionAsItIsNow)
{
    struct Case {
        const char* name;
        bool shownBefore;
    };
    for (const Case c : {Case{"never shown", false}, Case{"shown, then hidden", true}}) {
        SCOPED_TRACE(c.name);
        at(42.5);
        if (c.shownBefore) {
            show();
            window.hide();
        }
        Duzav look = companionAt(7);
        look.mood = DuzavMood::asleep;
        live->setDuzav(look);
        live->resize(200, 220);
        QImage rendered(live->size(), QImage::Format_ARGB32_Premultiplied);
        rendered.fill(Qt::black);
        live->render(&rendered);

        LiveDuzav fresh(clock, animation, look, &window);
        fresh.resize(live->size());
        EXPECT_EQ(worstDifference(rendered, layered(fresh)), 0);
        QImage black(live->size(), QImage::Format_ARGB32_Premultiplied);
        black.fill(Qt::black);
        EXPECT_GT(worstDifference(rendered, black), 96);
    }
}

TEST_F(LiveFixture, AKeptFaceFollowsTheGazeAndComesBackWithIt)
{
    // The face is kept for each gaze it shows: a turn of the eyes shows what
    // a new companion looking there draws, and turning back shows the first
    // look again.
    at(42.5); // eyes open
    design::Point gaze{0, 0};
    Duzav watching = companionAt(5);
    watching.mood = DuzavMood::watching;
    watching.gaze = [&gaze] { return gaze; };
    live->setDuzav(watching);
    const auto freshLooking = [&](design::Point towards) {
        Duzav look = watching;
        look.gaze = [towards] { return towards; };
        LiveDuzav fresh(clock, animation, look, &window);
        fresh.resize(live->size());
        return layered(fresh);
    };
    const QImage ahead = layered(*live);
    EXPECT_EQ(worstDifference(ahead, freshLooking({0, 0})), 0);
    gaze = {0.6, -0.4};
    const QImage turned = layered(*live);
    EXPECT_GT(worstDifference(turned, ahead), 96);
    EXPECT_EQ(worstDifference(turned, freshLooking({0.6, -0.4})), 0);
    gaze = {0, 0};
    EXPECT_EQ(worstDifference(layered(*live), ahead), 0);
}

// A frame asks to repaint only where its layers showed or show now, and
// clears and places only what its front drew; whatever lies around keeps the
// last frame's pixels. Repainting just the asked area over the last frame
// gives what a new companion paints whole, through the breathing, blinks,
// twinkles, sleep letters and riders, at the home screen's and the page's
// sizes.
TEST_F(LiveFixture, AFrameRepaintedOnlyWhereItAskedShowsWhatANewCompanionPaintsWhole)
{
    struct Case {
        int stage;
        DuzavMood mood;
        bool fills;
    };
    for (const Case c :
         {Case{0, DuzavMood::natural, true}, Case{2, DuzavMood::asleep, true}, Case{5, DuzavMood::happy, true},
          Case{7, DuzavMood::natural, true}, Case{2, DuzavMood::natural, false}}) {
        SCOPED_TRACE(::testing::Message() << "stage " << c.stage);
        Duzav look = companionAt(c.stage, 15);
        look.mood = c.mood;
        look.fills = c.fills;
        look.lively = true;
        at(500);
        // The page's hero draws the body at its own size in a larger canvas.
        live->resize(c.fills ? QSize(240, 240) : QSize(380, 380));
        live->setDuzav(look);
        QImage shown = layered(*live);
        for (int frame = 1; frame <= 30; ++frame) {
            SCOPED_TRACE(frame);
            at(500 + 0.37 * frame);
            live->drawSlow();
            live->drawFast();
            const QRegion asked = live->lastSlowArea() + live->lastFastArea();
            {
                QPainter painter(&shown);
                painter.setClipRegion(asked);
                painter.fillRect(shown.rect(), Qt::black);
            }
            // Rendered where the area lies, as a repaint would.
            live->render(&shown, asked.boundingRect().topLeft(), asked);
            QImage whole(live->size(), QImage::Format_ARGB32_Premultiplied);
            whole.fill(Qt::black);
            live->render(&whole);
            ASSERT_EQ(worstDifference(shown, whole), 0);
            LiveDuzav fresh(clock, animation, look, &window);
            fresh.resize(live->size());
            // Kept pictures are a fraction of a pixel from a new companion's;
            // anything left behind differs by far more.
            const QImage fromNew = layered(fresh);
            ASSERT_LE(worstDifference(whole, fromNew), 96);
            ASSERT_LT(shareBeyond(whole, fromNew, 8), 0.03);
        }
    }
}

TEST_F(LiveFixture, LiftSpringsToFivePercentAndBack)
{
    show();
    live->setLifted(true);
    QElapsedTimer waited;
    waited.start();
    while (std::abs(live->liftScale() - 1.05) > 1e-3 && waited.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_NEAR(live->liftScale(), 1.05, 1e-3);
    live->setLifted(false);
    waited.restart();
    while (std::abs(live->liftScale() - 1.0) > 1e-3 && waited.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_NEAR(live->liftScale(), 1.0, 1e-3);
}

// After one cycle of the lively companion's beat every size the breathing
// gives the glow, orbits and body has its kept picture, and so has every
// petal and step of the crest's sway: the next frames draw none anew, and no frame hands a
// fill to the raster engine's helper threads (which wake only for that).
TEST_F(LiveFixture, FramesAfterTheFirstBeatComeFromKeptPicturesOnThisThread)
{
    live->resize(380, 380);
    show();
    QImage surface(380, 380, QImage::Format_ARGB32_Premultiplied);
    double t = 1000;
    const auto frames = [&](int count) {
        for (int k = 0; k < count; ++k) {
            t += 1.0 / 30;
            at(t);
            live->drawSlow();
            live->drawFast();
            surface.fill(Qt::black);
            live->render(&surface);
        }
    };
    // The halo's stage and the last, with rays, crest and riders.
    for (const int stage : {2, 7}) {
        SCOPED_TRACE(stage);
        Duzav hero = companionAt(stage);
        hero.lively = true;
        live->setDuzav(hero);
        frames(14 * 30); // a breath lasts 3.5 s, the lively beat's hop and yawn 13 s
        const int kept = live->keptPictures();
        EXPECT_GT(kept, 2);
        // The halo's stage keeps its ring for each size and half a pixel of
        // its bob as well: about a hundred in all.
        EXPECT_LT(kept, 120);
        const long switches = otherThreadsSwitches();
        frames(4 * 30);
        EXPECT_EQ(live->keptPictures(), kept);
        // A helper thread that ends after its idle time switches once; frames
        // whose fills were shared out would wake them thousands of times.
        EXPECT_LE(otherThreadsSwitches() - switches, 16);
    }
}

// The home's largest companion, through every kind of blink and the
// breathing and pulse around them, lying awake and dozing: once its pictures
// are kept, no frame hands work to the global thread pool (a fill of 96 spans
// or more would).
TEST_F(LiveFixture, TheHomesFramesThroughBlinksStayOffTheThreadPool)
{
    const int side = static_cast<int>(std::ceil(home::companionSize(2, 1440).canvas));
    live->resize(side, side);
    show();
    QImage surface(side, side, QImage::Format_ARGB32_Premultiplied);
    for (const DuzavMood mood : {DuzavMood::natural, DuzavMood::asleep}) {
        SCOPED_TRACE(static_cast<int>(mood));
        Duzav look = companionAt(2, 15);
        look.lively = true;
        look.mood = mood;
        live->setDuzav(look);
        // Every blink and size first, as the first breaths after showing draw them.
        double t = 1000;
        const auto frames = [&](double seconds) {
            int blinks = 0;
            for (const double end = t + seconds; t < end; t += 1.0 / 15) {
                at(t);
                live->drawSlow();
                surface.fill(Qt::black);
                live->render(&surface);
                blinks += companion::eyeOpenness(t) < 1 ? 1 : 0;
            }
            return blinks;
        };
        frames(60);
        // Waiting for the pool ends its threads; each leaves the process's
        // list of threads a moment after the wait has returned.
        QThreadPool::globalInstance()->waitForDone();
        ASSERT_TRUE(poolThreadsHaveLeft());
        // The blinks' times come back every 11 s or less (3.7, 5.3 and 11 s).
        EXPECT_GT(frames(12), 2);
        EXPECT_EQ(pooledThreads(), 0);
    }
}

// A frame benchmark of the live companion at the companion page's hero size:
// N slow frames (back and front layers, painted onto a surface as the page
// shows them) and N fast frames (the riders' strips), timed as processor time
// of the whole process, since the raster engine hands large fills to helper
// threads. The figure is printed; the bound only catches a companion that
// has lost its caches, never a loaded machine.
TEST_F(LiveFixture, FrameCostAtPageSize)
{
    // The companion page's hero: a 380-point canvas, the body at its own size.
    Duzav hero = companionAt(7);
    hero.fills = false;
    hero.lively = true;
    live->setDuzav(hero);
    live->resize(380, 380);
    double t = 1000;
    QImage surface(380, 380, QImage::Format_ARGB32_Premultiplied);
    surface.fill(Qt::black);
    const auto cpuMs = [] {
        timespec now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
    };
    constexpr int frames = 120;
    // A breath first: its sizes are drawn once and kept.
    for (int k = 0; k < frames; ++k) {
        t += 1.0 / 30;
        at(t);
        live->drawSlow();
    }
    double started = cpuMs();
    for (int k = 0; k < frames; ++k) {
        t += 1.0 / 30;
        at(t);
        live->drawSlow();
        live->render(&surface);
    }
    const double slowMs = (cpuMs() - started) / frames;
    started = cpuMs();
    for (int k = 0; k < frames; ++k) {
        t += 1.0 / 60;
        at(t);
        live->drawFast();
        live->render(&surface, live->lastFastArea().boundingRect().topLeft(), live->lastFastArea());
    }
    const double fastMs = (cpuMs() - started) / frames;
    const double share = (30 * slowMs + 60 * fastMs) / 1000;
    std::printf("live companion 380x380: slow frame %.2f ms, fast frame %.2f ms; at 30 and 60 frames a second "
                "%.1f%% of a core\n",
                slowMs, fastMs, share * 100);
    RecordProperty("slowFrameMicros", static_cast<int>(slowMs * 1000));
    RecordProperty("fastFrameMicros", static_cast<int>(fastMs * 1000));
    // Here about 1 to 2 ms a slow frame, 3 to 6 % of a core, on a busy
    // machine; the bound leaves room for a loaded two-core one.
    EXPECT_LT(share, 1.0);
}

} // namespace
} // namespace quellora::ui
