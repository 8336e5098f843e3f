#pragma once

#include "ui/weather/WeatherInfoQt.h"

#include <QWidget>

#include <vector>

class QPainter;

namespace quellora::ui {

// What to wear as a row of capsule chips, each a symbol and a word.
QSizeF wearChipsSize(const std::vector<WeatherInfo::Wear>& wear);
// Draws the row from the left edge of `rect`, centred vertically.
void paintWearChips(QPainter& painter, const std::vector<WeatherInfo::Wear>& wear, const QRectF& rect);

class WeatherWearChips : public QWidget {
    Q_OBJECT
public:
    explicit WeatherWearChips(std::vector<WeatherInfo::Wear> wear, QWidget* parent = nullptr);

    const std::vector<WeatherInfo::Wear>& wear() const { return m_wear; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<WeatherInfo::Wear> m_wear;
};

} // namespace quellora::ui
