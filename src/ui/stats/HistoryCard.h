#pragma once

#include "core/ports/Clock.h"
#include "core/stats/StatsModel.h"

#include <QAbstractButton>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QLabel;

namespace quellora::ui {

class SelectChip;

// A small glass arrow of the month and year views; drawn faint and inert
// when it may not be used.
class HistoryArrowButton final : public QAbstractButton {
    Q_OBJECT
public:
    HistoryArrowButton(const QString& symbol, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {28, 24}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
};

// The day grid of the range shown, painted from the model.
class HistoryGrid final : public QWidget {
    Q_OBJECT
public:
    explicit HistoryGrid(QWidget* parent = nullptr);
    void display(const stats::StatsModel& model, stats::HistoryRange range, TimePoint anchor);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<stats::StatsModel> m_model;
    stats::HistoryRange m_range = stats::HistoryRange::weeks;
    TimePoint m_anchor{};
};

// The content of the "History" card: the range chips, the grid of the range
// (with arrows to step back through months and years) and the legend. It
// keeps which range and which month or year are shown; the statistics screen
// reads them for its range tile and gives it a fresh model on every change.
class HistoryCard final : public QWidget {
    Q_OBJECT
public:
    explicit HistoryCard(const Clock& clock, QWidget* parent = nullptr);

    void setModel(const stats::StatsModel& model);
    stats::HistoryRange range() const { return m_range; }
    TimePoint anchor() const { return m_anchor; }

    // A chip: that range, back at the current moment (also when it is
    // already the range shown).
    void chooseRange(stats::HistoryRange range);
    // One month or year back (-1) or forward (+1).
    void step(int steps);

    SelectChip* chip(stats::HistoryRange range) const { return m_chips[static_cast<std::size_t>(range)]; }
    HistoryArrowButton* backButton() const { return m_back; }
    HistoryArrowButton* forwardButton() const { return m_forward; }
    QLabel* periodTitle() const { return m_title; }
    HistoryGrid* grid() const { return m_grid; }

    // After the range or the period shown changed.
    std::function<void()> changed;

private:
    void showState();

    const Clock& m_clock;
    std::optional<stats::StatsModel> m_model;
    stats::HistoryRange m_range = stats::HistoryRange::weeks;
    TimePoint m_anchor{};
    std::array<SelectChip*, 3> m_chips{};
    QWidget* m_navBar = nullptr;
    HistoryArrowButton* m_back = nullptr;
    HistoryArrowButton* m_forward = nullptr;
    QLabel* m_title = nullptr;
    HistoryGrid* m_grid = nullptr;
};

} // namespace quellora::ui
