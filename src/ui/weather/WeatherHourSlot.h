#pragma once

#include "ui/weather/WeatherInfoQt.h"

#include <QString>
#include <QWidget>

class QPainter;

namespace quellora::ui {

// One moment of the forecast as a narrow column: label, weather symbol,
// temperature and, from a 30 % chance on, the chance of rain. The regular
// column is 78 points wide; the compact one as wide as its content.
struct HourSlotLook {
    WeatherInfo::Hour hour;
    QString label; // plain text
    bool fahrenheit = false;
    bool compact = false;
};

QSizeF hourSlotSize(const HourSlotLook& look);
// The rain line: the chance with "%" from 30 on, else a space that keeps the line's height.
QString hourSlotRainText(std::int64_t chance);
// Draws the column centred in `rect`.
void paintHourSlot(QPainter& painter, const HourSlotLook& look, const QRectF& rect);

class WeatherHourSlot : public QWidget {
    Q_OBJECT
public:
    explicit WeatherHourSlot(HourSlotLook look, QWidget* parent = nullptr);

    const HourSlotLook& look() const { return m_look; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    HourSlotLook m_look;
};

} // namespace quellora::ui
