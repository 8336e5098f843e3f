#pragma once

#include "core/model/Garden.h"
#include "core/ports/Clock.h"
#include "core/stats/StatsModel.h"
#include "core/time/Calendar.h"
#include "core/util/Signal.h"

#include <QWidget>

#include <array>
#include <functional>
#include <vector>

class QLabel;

namespace quellora {
class Router;
}

namespace quellora::ui {

class HistoryCard;

// What the statistics screen reads from the store.
struct StatsInput {
    Garden garden;
    std::vector<TimePoint> wakeHistory;
    bool use24HourClock = false;
};

// The statistics screen: four figure tiles (the streaks, the wake-ups and the
// days with a wake in the period the history shows), the average wake-up
// time and the history calendar. It only reads the store and recomputes
// everything whenever the store changes or the history's period does.
class StatsView final : public QWidget {
    Q_OBJECT
public:
    using Source = std::function<StatsInput()>;
    // `changed` (optional) is the store's change signal; `calendar` the one
    // of every day computation, fixed for the screen's life.
    StatsView(Router& router, const Clock& clock, Source source, Signal<>* changed = nullptr,
              Calendar calendar = Calendar::current(), QWidget* parent = nullptr);

    void refresh();

    HistoryCard* history() const { return m_history; }
    // Tile 1 to 4: value and label.
    QLabel* tileValue(int index) const { return m_tileValues[static_cast<std::size_t>(index)]; }
    QLabel* tileLabel(int index) const { return m_tileLabels[static_cast<std::size_t>(index)]; }
    QLabel* averageText() const { return m_average; }
    QLabel* averageCaption() const { return m_caption; }

private:
    QWidget* buildTiles();
    QWidget* buildAverage();

    Source m_source;
    const Clock& m_clock;
    Calendar m_calendar;
    Connection m_changed;
    std::array<QLabel*, 4> m_tileValues{};
    std::array<QLabel*, 4> m_tileLabels{};
    QLabel* m_average = nullptr;
    QLabel* m_caption = nullptr;
    HistoryCard* m_history = nullptr;
};

} // namespace quellora::ui
