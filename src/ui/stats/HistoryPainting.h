#pragma once

#include "core/stats/StatsModel.h"

#include <QColor>
#include <QRectF>

class QPainter;

namespace quellora::ui {

// The day grids of the history card, drawn from the stats model: the five
// Monday-first weeks, one month, or a year of day bars. Geometry is pure so
// that the card's height and the tests do not need a widget.
struct HistoryLayout {
    static constexpr qreal columnSpacing = 6;
    static constexpr qreal rowSpacing = 6;
    static constexpr qreal headerHeight = 14;
    static constexpr qreal weeksCellHeight = 34;
    static constexpr qreal monthCellHeight = 30;
    static constexpr qreal monthBlankHeight = 26;
    static constexpr qreal yearBarHeight = 11;
    static constexpr qreal yearRowSpacing = 8;
    static constexpr qreal yearLabelWidth = 26;
    static constexpr qreal yearBarSpacing = 3;
};

// The colour of a day number on a day with a wake.
QColor wokeDayNumberColour();

// The height of the grid of `range` for the month or year of `anchor`.
qreal historyGridHeight(const stats::StatsModel& model, stats::HistoryRange range, TimePoint anchor);

// Column `column` (0 Monday ... 6 Sunday) of a seven-column grid in `width`.
QRectF gridColumn(qreal width, int column);

void paintHistoryGrid(QPainter& painter, const stats::StatsModel& model, stats::HistoryRange range, TimePoint anchor,
                      const QRectF& rect);

} // namespace quellora::ui
