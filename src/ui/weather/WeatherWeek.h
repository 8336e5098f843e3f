#pragma once

#include "ui/weather/WeatherInfoQt.h"

#include <QWidget>

#include <vector>

class QPainter;

namespace quellora::ui {

// The daily forecast as one row per day: name, symbol, chance of rain, low,
// a range bar on one temperature scale for the whole week, and high.
struct WeekScale {
    double low = 0;  // the week's lowest low, °C
    double span = 1; // highest high − lowest low, at least 1
};
WeekScale weekScale(const std::vector<WeatherInfo::Day>& days);

// Where a day's range sits on a bar `width` points wide: its left offset
// and its width (at least 5 points).
struct RangeOnBar {
    qreal offset = 0;
    qreal width = 0;
};
RangeOnBar rangeOnBar(const WeatherInfo::Day& day, WeekScale scale, qreal width);

// "Today" for the first day, else the locale's short weekday name.
QString weekdayLabel(const WeatherInfo::Day& day);

qreal weekHeight(std::size_t dayCount);
void paintWeatherWeek(QPainter& painter, const std::vector<WeatherInfo::Day>& days, bool fahrenheit,
                      const QRectF& rect);

class WeatherWeek : public QWidget {
    Q_OBJECT
public:
    WeatherWeek(std::vector<WeatherInfo::Day> days, bool fahrenheit, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<WeatherInfo::Day> m_days;
    bool m_fahrenheit;
};

} // namespace quellora::ui
