/*
 * Paints a shaded sun and three other small marks, and wraps them in fixed-size widgets.
 * paintStatMark centres a square in the given rectangle and sends it to the painter for the mark:
 * the sun works in fractions of the square's side, while the trophy and calendar are drawn on a
 * 24-unit grid that paintGlyph scales to fit. The widgets hold only what to draw and call the same
 * functions from their paint events, so a mark looks alike in a widget and in another painter.
 */
#include "ui/companion/SunMark.h"

#include "ui/design/Dov.h"
#include "ui/design/FourPointStar.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quellora::ui {

namespace {

using std::numbers::pi;

QRectF centredSquare(const QRectF& rect, double side)
{
    return {rect.center().x() - side / 2, rect.center().y() - side / 2, side, side};
}

// The filled trophy and the calendar outline on a 24-point grid.
void paintTrophy(QPainter& p, const QColor& c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    QPainterPath cup;
    cup.moveTo(6.5, 3);
    cup.lineTo(17.5, 3);
    cup.lineTo(17.5, 9);
    cup.cubicTo(17.5, 12.6, 15, 15, 12, 15);
    cup.cubicTo(9, 15, 6.5, 12.6, 6.5, 9);
    cup.closeSubpath();
    p.drawPath(cup);
    p.drawRect(QRectF(10.8, 14.5, 2.4, 3.5));
    p.drawRoundedRect(QRectF(7.5, 18, 9, 3), 0.8, 0.8);
    p.setPen(QPen(c, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Without this the open handle curves would be filled with the cup's colour.
    p.setBrush(Qt::NoBrush);
    QPainterPath handles;
    handles.moveTo(6.5, 5);
    handles.cubicTo(3, 5, 2.8, 10, 7.2, 10.8);
    // Mirrors the left handle about x = 12: each x here is 24 minus its counterpart above.
    handles.moveTo(17.5, 5);
    handles.cubicTo(21, 5, 21.2, 10, 16.8, 10.8);
    p.drawPath(handles);
}

void paintCalendar(QPainter& p, const QColor& c)
{
    p.setPen(QPen(c, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(3, 4.5, 18, 16.5), 3, 3);
    p.drawLine(QPointF(3, 9), QPointF(21, 9));
    p.drawLine(QPointF(8, 2.5), QPointF(8, 6));
    p.drawLine(QPointF(16, 2.5), QPointF(16, 6));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    // Six dots, at x = 8, 12 and 16 in rows at y = 13 and 17, below the header line at y = 9.
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            p.drawEllipse(QPointF(8 + 4 * column, 13 + 4 * row), 1.1, 1.1);
}

// Maps the 24-unit grid onto the square. Pen widths scale as well: on a square 48 wide a 1.8 line
// becomes 3.6. The save and restore keep the glyph's pen, brush and transform from leaking to the
// caller.
void paintGlyph(QPainter& painter, const QRectF& square, const QColor& colour, void (*glyph)(QPainter&, const QColor&))
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(square.topLeft());
    painter.scale(square.width() / 24.0, square.height() / 24.0);
    glyph(painter, colour);
    painter.restore();
}

class StatMarkView : public QWidget {
public:
    StatMarkView(StatMark mark, qreal size, QWidget* parent) : QWidget(parent), m_mark(mark)
    {
        // Rounds up so that a fractional size is not cut short: 17.5 gives 18.
        setFixedSize(static_cast<int>(std::ceil(size)), static_cast<int>(std::ceil(size)));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paintStatMark(painter, m_mark, QRectF(rect()));
    }

private:
    StatMark m_mark;
};

} // namespace

// In shading order, the first colour at the top and the last at the bottom.
std::vector<QColor> sunMarkDefaultColours()
{
    return {colorFromHex(0xFFE08A), colorFromHex(0xFF8A3C)};
}

void paintSunMark(QPainter& painter, const QRectF& rect, const std::vector<QColor>& colours)
{
    const double W = rect.width();
    const double T = rect.height();
    const double m = std::min(W, T);
    // Written as a negation so that a NaN side returns too. An empty list has to stop here, since
    // the shading below needs at least one colour.
    if (!(m > 0) || colours.empty())
        return;
    const double R = 0.235 * m;
    // The centre sits below the middle because the crest reaches 1.76 R above it and the lowest
    // ray only 1.5 R below.
    const QPointF C(W / 2, T / 2 + 0.045 * m);

    // The shading spans the whole mark: for m = 100 it runs 42 each way from the middle, while the
    // crest tip is about 36.8 above and the lowest ray tip about 39.8 below.
    QLinearGradient shading(QPointF(W / 2, T / 2 - 0.42 * m), QPointF(W / 2, T / 2 + 0.42 * m));
    // A single colour gets its own branch because the spacing below would divide zero by zero.
    // Three colours land at 0, 0.5 and 1.
    if (colours.size() == 1) {
        shading.setColorAt(0, colours.front());
        shading.setColorAt(1, colours.front());
    } else {
        for (std::size_t k = 0; k < colours.size(); ++k)
            shading.setColorAt(static_cast<double>(k) / static_cast<double>(colours.size() - 1), colours[k]);
    }

    painter.save();
    painter.translate(rect.topLeft());
    painter.setRenderHint(QPainter::Antialiasing);
    // Ray 0 would point straight up and is left out for the crest.
    for (int i = 1; i <= 7; ++i) {
        const double theta = (45.0 * i - 90.0) * pi / 180.0;
        const QPointF u(std::cos(theta), std::sin(theta));
        const QPointF p(-std::sin(theta), std::cos(theta));
        const double d = 0.84 * R;
        const double h = 0.21 * R;
        const double l = 0.66 * R;
        QPainterPath ray;
        ray.moveTo(C + d * u + h * p);
        ray.quadTo(C + (d + l / 2) * u + 1.05 * h * p, C + (d + l) * u);
        ray.quadTo(C + (d + l / 2) * u - 1.05 * h * p, C + d * u - h * p);
        ray.closeSubpath();
        // Every part is filled with the same gradient in the same coordinates, so opaque colours
        // meet without a seam where parts overlap.
        painter.fillPath(ray, shading);
    }
    const double H = 1.12 * R;
    const double K = 0.9 * H;
    const double b = C.y() - 0.86 * R;
    QPainterPath crest;
    // The crest's foot lies about 0.7 R above the centre, well inside the disc, which is painted
    // last and covers it.
    crest.moveTo(C.x() - 0.27 * K, b + 0.14 * H);
    crest.cubicTo(C.x() - 0.34 * K, b - 0.36 * H, C.x() - 0.02 * K, b - 0.42 * H, C.x() + 0.2 * K, b - 0.8 * H);
    crest.cubicTo(C.x() + 0.1 * K, b - 0.36 * H, C.x() + 0.36 * K, b - 0.22 * H, C.x() + 0.27 * K, b + 0.14 * H);
    crest.closeSubpath();
    painter.fillPath(crest, shading);
    QPainterPath body;
    body.addEllipse(C, R, R);
    painter.fillPath(body, shading);
    painter.restore();
}

SunMark::SunMark(qreal size, std::vector<QColor> colours, QWidget* parent) : QWidget(parent), m_colours(std::move(colours))
{
    setFixedSize(static_cast<int>(std::ceil(size)), static_cast<int>(std::ceil(size)));
}

void SunMark::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintSunMark(painter, QRectF(rect()), m_colours);
}

void paintStatMark(QPainter& painter, StatMark mark, const QRectF& rect)
{
    const double size = std::min(rect.width(), rect.height());
    if (!(size > 0))
        return;
    const QRectF square = centredSquare(rect, size);
    switch (mark) {
    case StatMark::sun:
        // The sun takes the full square because its own proportions leave a margin; the other
        // marks are shrunk to 0.74 or 0.82 of the side.
        paintSunMark(painter, square);
        return;
    case StatMark::trophy:
        paintGlyph(painter, centredSquare(rect, 0.74 * size), DOV::C::gold, paintTrophy);
        return;
    case StatMark::star:
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(fourPointStar(centredSquare(rect, 0.82 * size)), DOV::C::dawnSun);
        painter.restore();
        return;
    case StatMark::calendar:
        paintGlyph(painter, centredSquare(rect, 0.74 * size), DOV::C::success, paintCalendar);
        return;
    }
}

// The sun gets its own widget class, which carries its colours. With a null parent the caller owns
// the returned widget.
QWidget* statMarkView(StatMark mark, qreal size, QWidget* parent)
{
    if (mark == StatMark::sun)
        return new SunMark(size, sunMarkDefaultColours(), parent);
    return new StatMarkView(mark, size, parent);
}

} // namespace quellora::ui
