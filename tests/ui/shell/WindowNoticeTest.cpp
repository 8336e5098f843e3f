/*
 * Checks that a notice over a screen leaves the texts beneath it readable. The place is first
 * tested as plain geometry: noticePlace gets a window size, two shapes of the notice and the
 * rectangles to stay clear of. The fixture then lays out real screens at four window sizes, grabs
 * a picture before WindowNotice::show and another after it, and compares the pixels under the
 * texts. A screen has to be shown and its events processed before the first grab, so that its
 * layout has settled.
 */
#include "ui/shell/WindowNotice.h"
#include "../home/HomeFixture.h"
#include "ui/companion/GardenView.h"
#include "ui/home/HomeDock.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

namespace quellora::ui {
namespace {

const QString refusal = QStringLiteral("Quellora can't quit while a snoozed alarm is waiting to ring again.");

TEST(WindowNotice, TakesTheFreePlaceNearestTheBottomCentre)
{
    const QSize host(1000, 700);
    const QSize line(400, 40);
    const QSize block(240, 60);
    struct Case {
        const char* name;
        std::vector<QRect> shown;
        QRect place;
    };
    // At the bottom the notice ends 28 above the edge (632 + 40 = 672 of 700), and it keeps 8 from
    // what is shown: over the bar at 620 the line ends at 612. Beside the column 280 is free on
    // either side, too narrow for the line's 400, so the block is taken, at 280 - 8 - 240 = 32. In
    // the last case just 20 rows are free: the line starts 8 below the upper rectangle and covers
    // 28 rows of the lower one.
    const std::vector<Case> cases = {
        {"nothing shown: at the bottom centre", {}, QRect(300, 632, 400, 40)},
        {"beside what is shown", {QRect(0, 600, 250, 100), QRect(760, 0, 240, 700)}, QRect(300, 632, 400, 40)},
        // The dock at the bottom: just above it, with room kept.
        {"above a bar at the bottom", {QRect(350, 620, 300, 60)}, QRect(300, 572, 400, 40)},
        {"in the gap between two cards",
         {QRect(300, 500, 400, 200), QRect(300, 0, 400, 420)},
         QRect(300, 452, 400, 40)},
        // A centred column from top to bottom: the block in the room beside it.
        {"beside a column", {QRect(280, 0, 440, 700)}, QRect(32, 612, 240, 60)},
        // Every place taken: the band along the middle covered least.
        {"the least covered band", {QRect(0, 0, 1000, 300), QRect(0, 320, 1000, 380)}, QRect(300, 308, 400, 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(noticePlace(host, {line, block}, c.shown), c.place);
    }
}

// The screens it was seen over, at common window sizes: the notice leaves the
// pixels of the texts it used to cover as they were.
struct NoticeOverScreens : ::testing::Test {
    void expectNothingCovered(QWidget& screen, const std::vector<QWidget*>& texts, const QString& picture)
    {
        screen.setAttribute(Qt::WA_DontShowOnScreen);
        screen.show();
        QApplication::processEvents();
        const QImage before = screen.grab().toImage();
        WindowNotice* notice = WindowNotice::show(screen, refusal);
        QApplication::processEvents();
        // A failed ASSERT leaves this helper but not the test that called it, whose loop goes on
        // with the next window size.
        ASSERT_TRUE(notice->isVisible());
        EXPECT_TRUE(screen.rect().contains(notice->geometry()));
        const QImage after = screen.grab().toImage();
        gallery::keep(after, picture);
        EXPECT_NE(before.copy(notice->geometry()), after.copy(notice->geometry())) << "the notice shows";
        for (QWidget* text : texts) {
            ASSERT_TRUE(text->isVisible());
            // The notice's geometry is in the screen's coordinates, so a text nested deeper is
            // mapped there before the two are compared.
            const QRect area(text->mapTo(&screen, QPoint(0, 0)), text->size());
            EXPECT_FALSE(area.intersects(notice->geometry())) << text->objectName().toStdString();
            EXPECT_EQ(before.copy(area), after.copy(area)) << text->objectName().toStdString();
        }
    }

    // Full screen, and the window's own size (1080 x 700 of content) as it
    // opens on a small laptop with a panel.
    const std::vector<QSize> windows{QSize(1280, 800), QSize(1366, 768), QSize(1366, 700), QSize(1080, 700)};
};

TEST_F(NoticeOverScreens, TheHomesDockStaysReadable)
{
    for (const QSize window : windows) {
        SCOPED_TRACE(window.width() * 10000 + window.height());
        uitest::HomeFixture home(12);
        home.add(6, 45, {}, "Morning run");
        home.nextIsFirstEnabled();
        DashboardView& view = home.view();
        view.resize(window);
        expectNothingCovered(view, {view.dock()->nextAlarm(), view.dock()->newAlarm()},
                             QStringLiteral("quit-notice-home-%1x%2").arg(window.width()).arg(window.height()));
    }
}

TEST_F(NoticeOverScreens, TheCompanionPagesTextsStayReadable)
{
    for (const QSize window : windows) {
        SCOPED_TRACE(window.width() * 10000 + window.height());
        Router router;
        quellora::testing::VirtualTime time{uitest::atLocalHour(22)};
        GardenView view(router, time, [] { return Garden{}; });
        view.resize(window);
        std::vector<QWidget*> texts;
        // Shown here already, ahead of the helper: before that isVisible() is false for every
        // label and the filter below would collect nothing.
        view.setAttribute(Qt::WA_DontShowOnScreen);
        view.show();
        QApplication::processEvents();
        for (QLabel* label : view.findChildren<QLabel*>()) {
            const QRect area(label->mapTo(&view, QPoint(0, 0)), label->size());
            if (label->isVisible() && view.rect().contains(area) && !label->text().isEmpty())
                texts.push_back(label);
        }
        ASSERT_NE(view.findChild<QLabel*>(QStringLiteral("gardenPercent")), nullptr);
        expectNothingCovered(view, texts,
                             QStringLiteral("quit-notice-companion-%1x%2").arg(window.width()).arg(window.height()));
    }
}

} // namespace
} // namespace quellora::ui
