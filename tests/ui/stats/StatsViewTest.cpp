/*
 * Drives the statistics screen as a user would, on a fixed day and with a fixed history, and reads
 * back its tiles, titles and pixels. The fixture hands the view a function that returns its
 * `input`, so a test changes the data by editing `input` and then firing `changed`. Clicks on the
 * history card's chips and arrows choose the period, which the fourth tile has to follow in both
 * its label and its count. Colours are checked on a rendered picture of the host widget, where a
 * day is found through the grid's own layout figures.
 */
#include "ui/stats/StatsView.h"

#include "../GallerySupport.h"
#include "core/shell/Router.h"
#include "support/Calendars.h"
#include "ui/design/Dov.h"
#include "ui/design/SelectChip.h"
#include "ui/stats/HistoryCard.h"
#include "ui/stats/HistoryPainting.h"
#include "ui/stats/LocaleCalendarNames.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLocale>
#include <QTest>

namespace quellora::ui {
namespace {

using quellora::testing::berlin;
using quellora::testing::local;
using stats::HistoryRange;

// Wednesday 18 March 2026 at 10:00 in Berlin, in English whatever the
// machine's locale.
struct StatsScreen : ::testing::Test {
    StatsScreen()
    {
        // Set before the view is built, so that its first texts are already in English. The
        // default is shared by the whole process, hence the destructor that puts the old one back.
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        input.garden.currentStreak = 3;
        input.garden.longestStreak = 9;
        input.garden.totalWakeUps = 41;
        input.use24HourClock = true;
        for (int day : {2, 3, 9, 16, 17})
            input.wakeHistory.push_back(at(2026, 3, day, 7, 0));
        for (int day : {4, 10, 11})
            input.wakeHistory.push_back(at(2026, 2, day, 6, 30));
        // The history now holds nine wake-ups: five in March, three in February and one in the
        // year before. It is separate from totalWakeUps, which stays 41 whatever the list holds.
        input.wakeHistory.push_back(at(2025, 11, 20, 8, 0));
        view = std::make_unique<StatsView>(
            router, time, [this] { return input; }, &changed, calendar);
        host = uitest::darkHost(view.get(), 0);
        // The view is now a descendant of the host, which deletes it, so the unique_ptr must let
        // go or it would be deleted twice. `view` is null from here on; tests reach the screen
        // through stats().
        view.release();
        host->resize(820, 1100);
        host->setAttribute(Qt::WA_DontShowOnScreen);
        host->show();
        QApplication::processEvents();
    }

    ~StatsScreen() override { QLocale::setDefault(m_locale); }

    TimePoint at(int year, int month, int day, int hour = 0, int minute = 0)
    {
        return local(calendar, year, month, day, hour, minute);
    }
    StatsView* stats() const { return host->findChild<StatsView*>(); }
    HistoryCard* history() const { return stats()->history(); }
    void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, QRect(QPoint(), widget->size()).center()); }
    QImage picture(const QString& name)
    {
        QApplication::processEvents();
        // Applies pending layout changes at once, so that the picture and any position mapped
        // afterwards agree.
        host->layout()->activate();
        QImage image(host->size(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined contents, and the host is painted over whatever is there.
        image.fill(Qt::transparent);
        host->render(&image);
        image.save(uitest::galleryPath(name));
        return image;
    }
    // The colour at the centre of day cell `index` (counted from the grid's
    // first cell, blanks included) of a grid with rows `rowHeight` high.
    QColor cellColour(const QImage& image, int index, qreal rowHeight)
    {
        // Cells run row by row, seven to a row: index 24 is column 3 of row 3, both counted from
        // 0. The y skips the header and its spacing, then the rows above, then half a row. The
        // point is mapped to the host because the picture is of the host, not of the grid.
        HistoryGrid* grid = history()->grid();
        const QRectF column = gridColumn(grid->width(), index % 7);
        const qreal y = HistoryLayout::headerHeight + HistoryLayout::rowSpacing +
                        (index / 7) * (rowHeight + HistoryLayout::rowSpacing) + rowHeight / 2;
        // Beside the day number, clear of the rounded corners.
        const QPoint inGrid(static_cast<int>(column.left() + 3), static_cast<int>(y));
        return image.pixelColor(grid->mapTo(host.get(), inGrid));
    }

    // Read by its initialiser, which runs before the constructor's body replaces the default.
    QLocale m_locale; // the default before the test
    // Must stay above `time`: members are initialised in the order they are declared, and at()
    // reads the calendar.
    Calendar calendar = berlin();
    quellora::testing::VirtualTime time{at(2026, 3, 18, 10, 0)};
    StatsInput input;
    Router router;
    Signal<> changed;
    std::unique_ptr<StatsView> view;
    // Declared last and so destroyed first: the view goes while the input, router, clock and
    // signal it was given still exist.
    std::unique_ptr<QWidget> host;
};

TEST_F(StatsScreen, TilesAndAverageFollowTheStore)
{
    EXPECT_EQ(stats()->tileValue(0)->text(), "3");
    EXPECT_EQ(stats()->tileValue(1)->text(), "9");
    EXPECT_EQ(stats()->tileValue(2)->text(), "41");
    // Five weeks back from Wednesday 18 March: 16 February on; 4, 10 and 11 February fall before.
    EXPECT_EQ(stats()->tileValue(3)->text(), "5");
    EXPECT_EQ(stats()->tileLabel(3)->text(), "Last 5 weeks");
    // Mean of 5 x 07:00, 3 x 06:30 and 08:00.
    EXPECT_EQ(stats()->averageText()->text(), "06:56");
    // The average covers the whole history, not just the five weeks of the tile: 5 x 420 + 3 x 390
    // + 480 = 3750 minutes over 9 is 416.67, shown as 06:56 with the part of a minute dropped.
    EXPECT_EQ(stats()->averageCaption()->text(), "over your last 9 wake-ups");
    picture(QStringLiteral("stats-weeks"));

    input.wakeHistory.clear();
    // Editing `input` alone tells the view nothing; the signal makes it read the data again.
    changed();
    EXPECT_EQ(stats()->averageText()->text(), "Shows up after your first wake-up");
    EXPECT_EQ(stats()->averageCaption()->text(), "no wake-ups yet");
    EXPECT_EQ(stats()->tileValue(3)->text(), "0");
}

TEST_F(StatsScreen, ChipsSwitchTheRangeAndTheTileFollows)
{
    click(history()->chip(HistoryRange::month));
    EXPECT_EQ(history()->range(), HistoryRange::month);
    EXPECT_TRUE(history()->chip(HistoryRange::month)->isSelected());
    EXPECT_FALSE(history()->chip(HistoryRange::weeks)->isSelected());
    EXPECT_EQ(history()->periodTitle()->text(), "March 2026");
    EXPECT_EQ(stats()->tileLabel(3)->text(), "This month");
    EXPECT_EQ(stats()->tileValue(3)->text(), "5");
    EXPECT_FALSE(history()->forwardButton()->isEnabled());

    // A month already shown stays when the disabled forward arrow is clicked.
    click(history()->forwardButton());
    EXPECT_EQ(history()->periodTitle()->text(), "March 2026");

    click(history()->backButton());
    EXPECT_EQ(history()->periodTitle()->text(), "February 2026");
    EXPECT_EQ(stats()->tileLabel(3)->text(), "February 2026");
    EXPECT_EQ(stats()->tileValue(3)->text(), "3");
    EXPECT_TRUE(history()->forwardButton()->isEnabled());

    // Twelve steps back, then the chip again: the current month.
    for (int i = 0; i < 11; ++i)
        click(history()->backButton());
    EXPECT_EQ(history()->periodTitle()->text(), "March 2025");
    click(history()->chip(HistoryRange::month));
    EXPECT_EQ(history()->periodTitle()->text(), "March 2026");

    click(history()->chip(HistoryRange::year));
    EXPECT_EQ(history()->periodTitle()->text(), "2026");
    EXPECT_EQ(stats()->tileLabel(3)->text(), "This year");
    // The five of March and the three of February; the one of November 2025 shows up a step back.
    EXPECT_EQ(stats()->tileValue(3)->text(), "8");
    picture(QStringLiteral("stats-year"));
    click(history()->backButton());
    EXPECT_EQ(stats()->tileLabel(3)->text(), "2025");
    EXPECT_EQ(stats()->tileValue(3)->text(), "1");

    click(history()->chip(HistoryRange::weeks));
    // isVisibleTo() asks whether the arrow itself is hidden within the host, apart from whether
    // the host is on a screen.
    EXPECT_FALSE(history()->backButton()->isVisibleTo(host.get()));
    EXPECT_EQ(stats()->tileLabel(3)->text(), "Last 5 weeks");
}

TEST_F(StatsScreen, MonthViewDrawsWokeDaysOrangeAndTheFutureEmpty)
{
    click(history()->chip(HistoryRange::month));
    const QImage image = picture(QStringLiteral("stats-month"));
    // March 2026 begins on a Sunday: six blanks, then the 1st.
    const int blanks = 6;
    // Day 1 sits right after the blanks, at index 6, hence the - 1. Day 19 is index 6 + 19 - 1 =
    // 24, a Thursday in a week that starts on Monday.
    const auto cell = [&](int day) { return cellColour(image, blanks + day - 1, HistoryLayout::monthCellHeight); };
    // Two colours count as the same when red, green and blue each differ by at most 5.
    const auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) < 6 && std::abs(a.green() - b.green()) < 6 &&
               std::abs(a.blue() - b.blue()) < 6;
    };
    EXPECT_TRUE(near(cell(2), DOV::C::orange)) << cell(2).name().toStdString();
    // The 5th is past and has no wake-up in the fixture's history.
    const QColor missed = cell(5);
    EXPECT_FALSE(near(missed, DOV::C::orange));
    // A leading blank shows the card itself: so must every day still to come.
    const QColor empty = cellColour(image, 0, HistoryLayout::monthCellHeight);
    EXPECT_TRUE(near(cell(19), empty)) << cell(19).name().toStdString();
    EXPECT_TRUE(near(cell(31), empty)) << cell(31).name().toStdString();
    EXPECT_FALSE(near(cell(18), empty)) << "today is an ordinary cell";
    EXPECT_FALSE(near(missed, empty)) << "a missed day must differ from an empty future day";
}

TEST_F(StatsScreen, MonthNamesAreTheUsersLocales)
{
    const QLocale german(QStringLiteral("de_DE"));
    const stats::CalendarNames names = calendarNames(german);
    EXPECT_EQ(names.months[2], "März");
    EXPECT_EQ(names.months[11], "Dezember");
    EXPECT_EQ(names.shortMonths[9], "Okt");

    QLocale::setDefault(german);
    // Changing the default locale does not notify the view, so it is told to build its texts
    // again.
    stats()->refresh();
    click(history()->chip(HistoryRange::month));
    EXPECT_EQ(history()->periodTitle()->text(), QStringLiteral("März 2026"));
    click(history()->backButton());
    EXPECT_EQ(history()->periodTitle()->text(), QStringLiteral("Februar 2026"));
    EXPECT_EQ(stats()->tileLabel(3)->text(), QStringLiteral("Februar 2026")) << "the counted month, named";
    picture(QStringLiteral("stats-month-de"));
    click(history()->chip(HistoryRange::year));
    picture(QStringLiteral("stats-year-de"));
}

} // namespace
} // namespace quellora::ui
