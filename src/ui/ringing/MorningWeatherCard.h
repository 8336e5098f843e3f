#pragma once

#include "ui/weather/WeatherInfoQt.h"

#include <QRectF>
#include <QString>

#include <vector>

class QPainter;

namespace quellora::ui {

// The good-morning screen's weather card: the moments of today as hour cells
// (or, with fewer than two, one summary row), then what to wear and the city,
// on a dark rounded card. A plain value made from the forecast and the hour.
struct MorningWeatherCard {
    std::vector<WeatherInfo::Hour> moments;
    std::vector<QString> slotLabels; // plain text, "Now" first
    std::vector<WeatherInfo::Wear> wear;
    QString city;                    // plain text, may be empty
    QString summary;                 // the one-row text, used with fewer than two slots
    QString summarySymbol;
    bool fahrenheit = false;

    static MorningWeatherCard make(const WeatherInfo& weather, int nowHour, bool use24Hour, bool fahrenheit);

    // The card's size when at most `maxWidth` wide (a long city name is cut short).
    QSizeF size(qreal maxWidth) const;
    // Draws the card centred in `rect`.
    void paint(QPainter& painter, const QRectF& rect) const;

private:
    QSizeF contentSize(qreal maxWidth) const;
    qreal cityLead() const;
    qreal cityWidth(qreal maxWidth) const;
};

} // namespace quellora::ui
