/*
 * Checks how the root view turns the router's route into a screen, paints its backdrop, slides
 * between screens and lays the onboarding cover on top. Tests move the router, the view asks the
 * fixture's factory for a RouteScreen, and the result is read from the widget tree or from pixels
 * of a rendered image. A view that is not shown changes screens at once, so most tests need no
 * waiting; the sliding test shows the view and holds the transition at a fixed point. Pixel
 * positions assume the 1080 by 700 size set in SetUp().
 */
#include "core/shell/Router.h"
#include "ui/design/Dov.h"
#include "ui/shell/NavHeader.h"
#include "ui/shell/RootView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

namespace quellora::ui {

// Passes the call on to the view's holdTransitionAt for the tests. It stands outside the unnamed
// namespace because a friend declaration in another file can only name a type that is visible
// beyond this one.
struct RootViewTestAccess {
    static void holdTransitionAt(RootView& view, double progress) { view.holdTransitionAt(progress); }
};

namespace {

// A screen for each route: home shows a large centred title near the top,
// every other route the navigation header with the route's key as its title.
class RouteScreen final : public QWidget {
public:
    // A null router means the home screen: no header is built, and paintEvent draws the title
    // instead.
    RouteScreen(Router* router, const QString& title, QWidget* parent) : QWidget(parent), m_title(title)
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        if (router)
            column->addWidget(new NavHeader(title, *router, nullptr, this));
        // The stretch takes the spare height and so keeps the header at the top, where the tests
        // look for its pixels.
        column->addStretch(1);
        m_hasHeader = router != nullptr;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_hasHeader)
            return;
        QPainter painter(this);
        painter.setFont(interfaceFont(28, QFont::Bold));
        painter.setPen(DOV::C::fg1);
        // The box ends at 16 % of the height: at 700 it covers y 72 to 112, which is why the
        // sliding test looks for this title in rows 70 to 110.
        painter.drawText(QRectF(0, height() * 0.16 - 40, width(), 40), Qt::AlignCenter, m_title);
    }

private:
    QString m_title;
    bool m_hasHeader = false;
};

// The parent owns the new screen. The router goes only to screens with a header, whose back button
// needs it.
QWidget* screenFor(Router& router, const AppRoute& route, QWidget* parent)
{
    if (route.kind() == AppRoute::Kind::dashboard)
        return new RouteScreen(nullptr, QStringLiteral("Quellora"), parent);
    return new RouteScreen(&router, QString::fromStdString(route.key()), parent);
}

QImage render(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before the widget is drawn into it.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    widget.render(&painter);
    painter.end();
    return image;
}

// The largest difference in any one of red, green and blue, with alpha left out: (10, 20, 30)
// against (12, 20, 25) gives 5.
int channelDistance(QColor a, QColor b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

// The window colour with `glow` laid over it at 10 %.
QColor glowOverWindow(QColor glow)
{
    const QColor bg = DOV::C::bgWindow;
    // Each channel is mixed alone: a window value of 20 under a glow value of 250 gives 18 + 25 =
    // 43.
    return QColor(qRound(bg.red() * 0.9 + glow.red() * 0.1), qRound(bg.green() * 0.9 + glow.green() * 0.1),
                  qRound(bg.blue() * 0.9 + glow.blue() * 0.1));
}

// Pixels in `area` clearly brighter than the backdrop: drawn text or controls.
int brightPixels(const QImage& image, QRect area, int threshold = 150)
{
    int count = 0;
    // QRect's bottom() and right() are the last row and column inside it, hence the <=. A
    // rectangle at x 440 with width 200 covers 440 to 639. The area must lie within the image.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) > threshold)
                ++count;
    return count;
}

// The router comes before the view, so it is built first and destroyed last; the view and the
// headers in its screens refer to it.
struct RootViewTest : ::testing::Test {
    Router router;
    RootView view{router, [this](const AppRoute& route, QWidget* parent) { return screenFor(router, route, parent); }};

    void SetUp() override { view.resize(1080, 700); }
};

TEST_F(RootViewTest, RendersTheBackdropGlowsAndHeaderAt1080x700)
{
    router.go(AppRoute::settings());
    ASSERT_FALSE(view.isTransitioning()) << "an unshown view changes at once";
    const QImage image = render(view);
    const QString folder = QStringLiteral(QUELLORA_BINARY_DIR "/artifacts");
    QDir().mkpath(folder);
    ASSERT_TRUE(image.save(folder + QStringLiteral("/root-view.png")));

    // Far from both glows the window colour shows through.
    EXPECT_LE(channelDistance(image.pixelColor(1079, 699), DOV::C::bgWindow), 2);
    // This point is about 795 pixels from the top-right corner, beyond the radius of 720. The one
    // before is 699 away, just inside it, so what is left of the glow there has to fit the
    // tolerance of 2.
    EXPECT_LE(channelDistance(image.pixelColor(700, 699), DOV::C::bgWindow), 2);
    // The glows are strongest at their corners: orange top right, violet bottom left.
    EXPECT_LE(channelDistance(image.pixelColor(1079, 0), glowOverWindow(DOV::C::orange)), 2);
    EXPECT_LE(channelDistance(image.pixelColor(0, 699), glowOverWindow(DOV::C::violet)), 2);
    // ... and gone past their radius (720 from the top-right corner).
    EXPECT_LE(channelDistance(image.pixelColor(0, 100), DOV::C::bgWindow), 2);

    // The header: its title centred near the top, "Back" at the left.
    EXPECT_GT(brightPixels(image, QRect(440, 10, 200, 40)), 30) << "title text";
    EXPECT_GT(brightPixels(image, QRect(24, 10, 100, 40), 120), 15) << "back button text";
    // The orange glow lies behind this area but stays below the threshold of 150, so any pixel
    // counted would belong to a control.
    EXPECT_EQ(brightPixels(image, QRect(700, 10, 350, 40)), 0) << "no trailing view";
    // The capsule behind "Back" is lighter than the backdrop around it.
    const int capsule = qGray(image.pixel(30, 33));
    // The button starts at x 24, so x 30 is on the capsule and x 10 beside it, in the same row.
    EXPECT_GT(capsule, qGray(image.pixel(10, 33)));
}

TEST_F(RootViewTest, TheRouteDecidesTheScreenAndItsKeyItsIdentity)
{
    QWidget* home = view.currentScreen();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(view.currentKey(), "dashboard");
    router.go(AppRoute::companion());
    EXPECT_EQ(view.currentKey(), "companion");
    // QPointer turns null when the widget is deleted, which lets the end of the test see that the
    // screen is really gone.
    QPointer<QWidget> companion = view.currentScreen();
    router.go(AppRoute::companion());
    EXPECT_EQ(view.currentScreen(), companion) << "same key: the screen keeps its state";
    // The second go() added a step although the screen stayed, so it takes two steps back to reach
    // the dashboard.
    router.back();
    EXPECT_EQ(view.currentScreen(), companion);
    router.back();
    EXPECT_EQ(view.currentKey(), "dashboard");
    EXPECT_TRUE(companion.isNull()) << "a new key builds a new screen";
}

TEST_F(RootViewTest, HeaderBackButtonGoesBackAlongTheRouter)
{
    router.go(AppRoute::settings());
    auto* header = view.currentScreen()->findChild<NavHeader*>();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->title(), QStringLiteral("settings"));
    EXPECT_EQ(header->trailing(), nullptr);
    // The click replaces the screen that holds this header, so the header is read before it and
    // not used after.
    header->backButton()->click();
    EXPECT_EQ(router.route(), AppRoute::dashboard());
    EXPECT_FALSE(router.goingForward());
}

TEST_F(RootViewTest, HeaderPlacesATrailingViewAtTheRight)
{
    auto* trailing = new QLabel(QStringLiteral("Edit"));
    NavHeader header(QStringLiteral("Weather"), router, trailing);
    header.resize(1080, header.sizeHint().height());
    // Showing the header and running the events gets the layout done; before that the geometries
    // would not be the final ones.
    header.show();
    QApplication::processEvents();
    EXPECT_GT(trailing->geometry().left(), 900);
    EXPECT_EQ(header.backButton()->geometry().left(), 24);
    EXPECT_EQ(header.backButton()->geometry().top(), 16);
}

// The mean x of the bright pixels in a band of rows, or -1 when there are none.
double brightCentroid(const QImage& image, int top, int bottom, int threshold = 120)
{
    // Bright pixels at x 10, 20 and 60 give 90 / 3 = 30. Real positions are 0 or more, so -1
    // cannot be mistaken for one.
    double sum = 0;
    int count = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) > threshold) {
                sum += x;
                ++count;
            }
    return count ? sum / count : -1;
}

// Runs the event loop so the animation can move, for at most ten seconds. The result is dropped,
// so the caller has to check isTransitioning() itself.
void waitForTransition(RootView& view)
{
    (void)QTest::qWaitFor([&] { return !view.isTransitioning(); }, 10000);
}

TEST_F(RootViewTest, ShownViewSlidesForwardFromTheRightAndBackFromTheLeft)
{
    view.show();
    // The view must be on screen first, since an unshown one would change without a transition.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QString folder = QStringLiteral(QUELLORA_BINARY_DIR "/artifacts");
    QDir().mkpath(folder);

    // Forward: the home screen's centred title (rows 70-110) leaves to the left.
    router.go(AppRoute::stats());
    EXPECT_TRUE(view.isTransitioning());
    EXPECT_TRUE(view.currentScreen()->isVisible()) << "it answers its keys from the start, under its moving still";
    // Holding the slide at 30 % gives the same frame on each run, however fast the machine is.
    RootViewTestAccess::holdTransitionAt(view, 0.3);
    const QImage forward = render(view);
    forward.save(folder + QStringLiteral("/root-view-forward.png"));
    const double leaving = brightCentroid(forward, 70, 110);
    EXPECT_GT(leaving, 0);
    // At rest the title is centred at x 540, so a mean below 500 shows that it moved left. The
    // check above rules out the -1 of an empty band. The arriving header's title lies higher up
    // and does not count here.
    EXPECT_LT(leaving, 500);
    view.finishTransition();
    EXPECT_FALSE(view.isTransitioning());
    EXPECT_TRUE(view.currentScreen()->isVisible());
    EXPECT_EQ(view.currentScreen()->geometry(), view.rect());

    // Back: the header's title (rows 20-40) leaves to the right.
    router.back();
    EXPECT_TRUE(view.isTransitioning());
    RootViewTestAccess::holdTransitionAt(view, 0.3);
    const QImage backward = render(view);
    backward.save(folder + QStringLiteral("/root-view-backward.png"));
    // "Back" lies in the same rows and pulls the mean to the left, yet it must still pass 580, to
    // the right of the centre at 540. An empty band would give -1 and fail.
    EXPECT_GT(brightCentroid(backward, 20, 40), 580);
    view.finishTransition();
    EXPECT_EQ(view.currentKey(), "dashboard");
    EXPECT_TRUE(view.currentScreen()->isVisible());

    // Left alone, a transition comes to rest by itself.
    router.go(AppRoute::stats());
    waitForTransition(view);
    EXPECT_FALSE(view.isTransitioning());
    EXPECT_TRUE(view.currentScreen()->isVisible());
}

TEST_F(RootViewTest, OnboardingCoversEverythingUntilDone)
{
    // With animations off the cover comes and goes at once, so the checks straight after each call
    // see the final state.
    view.setAnimationsEnabled(false);
    view.setOnboarding([](QWidget* parent) {
        auto* cover = new QLabel(QStringLiteral("Welcome"), parent);
        cover->setObjectName(QStringLiteral("cover"));
        return cover;
    });
    view.setOnboardingShown(true);
    ASSERT_NE(view.onboarding(), nullptr);
    EXPECT_EQ(view.onboarding()->geometry(), view.rect());
    router.go(AppRoute::settings());
    const auto children = view.children();
    // Qt keeps a raised widget last in its parent's list of children, so being last means being
    // drawn on top.
    EXPECT_EQ(children.last(), view.onboarding()) << "stays above a new screen";
    view.setOnboardingShown(false);
    EXPECT_EQ(view.onboarding(), nullptr);
    // The cover must be gone from the widget tree, not just hidden.
    EXPECT_EQ(view.findChild<QLabel*>(QStringLiteral("cover")), nullptr);
}

TEST_F(RootViewTest, CannotBeSmallerThan900x620)
{
    // The fixture's 1080 by 700 lies above this minimum, so its resize takes effect unchanged.
    EXPECT_EQ(view.minimumSize(), QSize(900, 620));
}

} // namespace
} // namespace quellora::ui
