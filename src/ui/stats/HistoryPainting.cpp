/*
 * Measures and draws the day grids with free functions that keep no state between calls. Weeks and
 * month share one path, a row of weekday letters above day cells in seven columns, while the year
 * is drawn as rows of thin bars, one row for each month. historyGridHeight() and
 * paintHistoryGrid() switch on the same range and use the same layout constants, so the height a
 * widget reserves matches what is drawn. A change to the rows or their spacing must therefore be
 * made in both.
 */
#include "ui/stats/HistoryPainting.h"

#include "ui/design/ContinuousRect.h"
#include "ui/design/Dov.h"
#include "ui/design/Fonts.h"

#include <QPainter>

namespace quellora::ui {

namespace {

using stats::HistoryDay;
using stats::HistoryRange;
using stats::StatsModel;

constexpr qreal todayRing = 1.5;

// Rounds up to whole weeks: 35 cells give 41 / 7 = 5 rows, 36 give 42 / 7 = 6, and none give 0.
int rowsFor(int cells)
{
    return (cells + 6) / 7;
}

// The spacing lies above each row, the first included, and none follows the last. Five rows of 34
// take 14 + 5 * (6 + 34) = 214.
qreal gridHeight(int rows, qreal rowHeight)
{
    return HistoryLayout::headerHeight + rows * (HistoryLayout::rowSpacing + rowHeight);
}

void paintHeader(QPainter& painter, const StatsModel& model, const QRectF& rect)
{
    painter.setFont(uiFont(10, QFont::Bold));
    painter.setPen(DOV::C::fg3);
    for (int column = 0; column < 7; ++column) {
        // gridColumn() starts at x 0 and has no height, so the cell is moved to the rectangle and
        // given the header's height.
        QRectF cell = gridColumn(rect.width(), column).translated(rect.left(), rect.top());
        cell.setHeight(HistoryLayout::headerHeight);
        painter.drawText(cell, Qt::AlignCenter, QString::fromStdString(model.weekdayLetter(column)));
    }
}

void paintDayCell(QPainter& painter, const HistoryDay& day, const QRectF& cell)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(day.woke ? DOV::C::orange : DOV::C::glass2);
    painter.drawPath(continuousRoundedRect(cell, 6));
    if (day.isToday) {
        // A pen is centred on its path. Moving the path in by half the pen, 0.75, keeps the ring
        // inside the cell, and the radius shrinks by as much, from 6 to 5.25, so that the corners
        // run parallel.
        const qreal inset = todayRing / 2;
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(DOV::C::dawnSun, todayRing));
        painter.drawPath(continuousRoundedRect(cell.adjusted(inset, inset, -inset, -inset), 6 - inset));
    }
    painter.setFont(uiFont(11, QFont::Medium));
    painter.setPen(day.woke ? wokeDayNumberColour() : DOV::C::fg3);
    painter.drawText(cell, Qt::AlignCenter, QString::number(day.dayOfMonth));
}

// Cells laid out Monday first from `firstColumn`; a day still to come stays
// an empty, clear cell.
void paintDays(QPainter& painter, const std::vector<HistoryDay>& days, int firstColumn, qreal cellHeight,
               const QRectF& rect)
{
    for (std::size_t i = 0; i < days.size(); ++i) {
        // Blanks before the first day count as cells. With firstColumn 2 the sixth day (i = 5) has
        // index 7, which is row 1, column 0.
        const int index = firstColumn + static_cast<int>(i);
        const qreal top = rect.top() + HistoryLayout::headerHeight + HistoryLayout::rowSpacing
                          + (index / 7) * (cellHeight + HistoryLayout::rowSpacing);
        const QRectF column = gridColumn(rect.width(), index % 7);
        if (days[i].isFuture)
            continue;
        paintDayCell(painter, days[i], QRectF(rect.left() + column.left(), top, column.width(), cellHeight));
    }
}

void paintYear(QPainter& painter, const StatsModel& model, TimePoint anchor, const QRectF& rect)
{
    qreal top = rect.top();
    for (const stats::YearRow& row : model.yearRows(anchor)) {
        const QRectF labelRect(rect.left(), top, HistoryLayout::yearLabelWidth, HistoryLayout::yearBarHeight);
        painter.setFont(uiFont(9, QFont::DemiBold));
        painter.setPen(DOV::C::fg3);
        // The text box is 4 points taller on either side, 19 in place of the bar's 11, and stays
        // centred on the bar.
        painter.drawText(labelRect.adjusted(0, -4, 0, 4), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromStdString(model.monthAbbreviation(row.month)));
        const int count = static_cast<int>(row.woke.size());
        const qreal barsLeft = labelRect.right() + HistoryLayout::yearBarSpacing;
        // Bars share what the label and the gaps leave, so rows of different length end at the
        // same right edge. In 400 points, 31 bars start at 29 and get (400 - 29 - 90) / 31, about
        // 9 each. The minimum of 1 keeps them visible in a narrow rectangle, where they may run
        // past the edge; a count of 0 skips the division.
        const qreal available = rect.right() - barsLeft - (count - 1) * HistoryLayout::yearBarSpacing;
        const qreal barWidth = count > 0 ? std::max<qreal>(1, available / count) : 0;
        painter.setPen(Qt::NoPen);
        for (int day = 0; day < count; ++day) {
            painter.setBrush(row.woke[static_cast<std::size_t>(day)] ? DOV::C::orange : DOV::C::glass2);
            const QRectF bar(barsLeft + day * (barWidth + HistoryLayout::yearBarSpacing), top, barWidth,
                             HistoryLayout::yearBarHeight);
            painter.drawPath(continuousRoundedRect(bar, 2));
        }
        top += HistoryLayout::yearBarHeight + HistoryLayout::yearRowSpacing;
    }
}

} // namespace

QColor wokeDayNumberColour()
{
    return QColor(58, 26, 6);
}

// Six gaps part seven columns: a width of 400 gives cells of (400 - 36) / 7 = 52, and column 6
// runs from 348 to 400. The height is 0, for the caller to fill in.
QRectF gridColumn(qreal width, int column)
{
    const qreal cellWidth = (width - 6 * HistoryLayout::columnSpacing) / 7;
    return QRectF(column * (cellWidth + HistoryLayout::columnSpacing), 0, cellWidth, 0);
}

qreal historyGridHeight(const StatsModel& model, HistoryRange range, TimePoint anchor)
{
    switch (range) {
    case HistoryRange::weeks:
        return gridHeight(rowsFor(static_cast<int>(model.weeksGrid().size())), HistoryLayout::weeksCellHeight);
    case HistoryRange::month: {
        const stats::MonthGrid grid = model.monthGrid(anchor);
        // Leading blanks take up cells too: 5 blanks and 31 days make 36 cells, hence 6 rows and
        // 14 + 6 * (6 + 30) = 230.
        return gridHeight(rowsFor(grid.leadingBlanks + static_cast<int>(grid.days.size())),
                          HistoryLayout::monthCellHeight);
    }
    case HistoryRange::year:
        // Twelve bars with gaps just between them: 132 + 88 = 220.
        return 12 * HistoryLayout::yearBarHeight + 11 * HistoryLayout::yearRowSpacing;
    }
    return 0;
}

void paintHistoryGrid(QPainter& painter, const StatsModel& model, HistoryRange range, TimePoint anchor,
                      const QRectF& rect)
{
    // Gives the caller's pen, brush, font and render hints back at restore().
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    switch (range) {
    case HistoryRange::weeks:
        paintHeader(painter, model, rect);
        paintDays(painter, model.weeksGrid(), 0, HistoryLayout::weeksCellHeight, rect);
        break;
    case HistoryRange::month: {
        paintHeader(painter, model, rect);
        const stats::MonthGrid grid = model.monthGrid(anchor);
        paintDays(painter, grid.days, grid.leadingBlanks, HistoryLayout::monthCellHeight, rect);
        break;
    }
    case HistoryRange::year:
        paintYear(painter, model, anchor, rect);
        break;
    }
    painter.restore();
}

} // namespace quellora::ui
