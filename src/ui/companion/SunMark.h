#pragma once

#include <QColor>
#include <QRectF>
#include <QWidget>

#include <vector>

class QPainter;

namespace quellora::ui {

// A faceless little sun in the companion's shape (seven rays, a crest, a round
// body) under one vertical gradient: the companion meant as a symbol.
std::vector<QColor> sunMarkDefaultColours();
void paintSunMark(QPainter& painter, const QRectF& rect, const std::vector<QColor>& colours = sunMarkDefaultColours());

class SunMark : public QWidget {
    Q_OBJECT
public:
    explicit SunMark(qreal size, std::vector<QColor> colours = sunMarkDefaultColours(), QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<QColor> m_colours;
};

// The glyphs heading statistics tiles, in the order the tiles use them.
enum class StatMark { sun, trophy, star, calendar };

// Paints the mark fitted in the square of side `size` centred in `rect`.
void paintStatMark(QPainter& painter, StatMark mark, const QRectF& rect);

// The mark as a fixed-size widget of side `size`.
QWidget* statMarkView(StatMark mark, qreal size, QWidget* parent = nullptr);

} // namespace quellora::ui
