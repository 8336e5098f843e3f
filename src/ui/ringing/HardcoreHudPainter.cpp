/*
 * Paints one HUD frame from the values it is given and keeps nothing between calls.
 * paintHardcoreHud sets the entrance's fade and transform, then draws from back to front in the
 * fixed coordinates of `body`: glass, orb, right item, texts. The right item is measured before
 * the texts because its width decides how much room they get. The tick and the sun multiply the
 * painter's opacity instead of replacing it, so the entrance fade reaches them too.
 */
#include "ui/ringing/HardcoreHudPainter.h"

#include "ui/design/Dov.h"
#include "ui/design/Fonts.h"
#include "ui/ringing/MonospacedDigits.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quellora::ui {

namespace {

using namespace HardcoreHudRules;

// Leaves 24 points free on each side of the 320 × 108 HUD (24 + 272 + 24 and 24 + 60 + 24), where
// the shadow, reaching 7 points sideways and 13 down, still fits.
constexpr QRectF body{24, 24, 272, 60};
// With 8 points of padding the orb shares its centre with the capsule's round end: 24 + 8 + 22 and
// 24 + 30 are both 54.
constexpr double orbSide = 44;
constexpr double leadingPadding = 8;
constexpr double trailingPadding = 20;
constexpr double spacing = 12;

struct Styles {
    QColor primary;
    QColor secondary;
    QColor quaternary;
    QColor material;
    QColor red;
};

// The numeric alphas run from 0 to 255: 217 is about 0.85, 128 about 0.5, 26 about 0.1. The
// material's 222 lets a little of what lies behind show through.
Styles stylesFor(bool dark)
{
    if (dark)
        return {whiteAt(0.96), whiteAt(0.6), whiteAt(0.12), QColor(38, 36, 44, 222), QColor(255, 69, 58)};
    return {QColor(0, 0, 0, 217), QColor(0, 0, 0, 128), QColor(0, 0, 0, 26), QColor(246, 245, 248, 222),
            QColor(255, 59, 48)};
}

// With `lineOnly` the path is the open crest, meant for a stroke; otherwise it is closed along the
// bottom of `rect`, meant for a fill. The fill has square lower corners, which the orb's clip
// rounds off. `surface` has to give at least one point, since front() is read unchecked.
QPainterPath wavePath(const QRectF& rect, double level, double phase, double amplitude, double cycles, bool lineOnly)
{
    const auto points = surface(rect.left(), rect.top(), rect.width(), rect.height(), level, phase, amplitude, cycles);
    QPainterPath path;
    if (lineOnly) {
        path.moveTo(points.front().x, points.front().y);
    } else {
        path.moveTo(rect.left(), rect.bottom());
        path.lineTo(points.front().x, points.front().y);
    }
    for (std::size_t i = 1; i < points.size(); ++i)
        path.lineTo(points[i].x, points[i].y);
    if (!lineOnly) {
        path.lineTo(rect.right(), rect.bottom());
        path.closeSubpath();
    }
    return path;
}

QPainterPath capsule(const QRectF& rect)
{
    QPainterPath path;
    // Half the height makes the ends full half circles, also for the larger shadow copies, whose
    // radius grows with them.
    const double radius = rect.height() / 2;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

void paintCheckmark(QPainter& painter, const QPointF& centre, double mix)
{
    if (mix <= 0)
        return;
    // The tick grows as it fades in: at a mix of 0.5 it has 0.7 of its size and half the opacity.
    const double scale = 0.4 + 0.6 * mix;
    painter.save();
    painter.translate(centre);
    painter.scale(scale, scale);
    painter.setOpacity(painter.opacity() * std::min(mix, 1.0));
    QPainterPath tick;
    tick.moveTo(-7, 0.5);
    tick.lineTo(-2.3, 5.5);
    tick.lineTo(7.5, -6);
    // The coral glow under the white tick.
    for (int ring = 3; ring >= 1; --ring) {
        // Strokes 9.2, 7.2 and 5.2 wide overlap, so the glow is strongest along the tick and thins
        // outwards.
        painter.setPen(QPen(withOpacity(DOV::C::coral, 0.2), 3.2 + ring * 2, Qt::SolidLine, Qt::RoundCap,
                            Qt::RoundJoin));
        painter.drawPath(tick);
    }
    painter.setPen(QPen(Qt::white, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(tick);
    painter.restore();
}

void paintSun(QPainter& painter, const QPointF& centre, double side, double mix)
{
    if (mix <= 0)
        return;
    painter.save();
    painter.translate(centre);
    // The scale may pass 1 (up to about 1.2) for a mix that overshoots, while the opacity below
    // stops at 1. The 0.01 keeps the scale above zero at the very start.
    const double scale = 0.01 + 0.99 * std::min(mix, 1.2);
    painter.scale(scale, scale);
    painter.setOpacity(painter.opacity() * std::min(mix, 1.0));
    painter.setPen(QPen(DOV::C::orange, side * 0.11, Qt::SolidLine, Qt::RoundCap));
    for (int ray = 0; ray < 8; ++ray) {
        const double angle = ray * std::numbers::pi / 4;
        // For a side of 22 the rays run from 7.9 to 11 points off the centre and the disc ends at
        // 5.3, which leaves a gap between them even with the round caps.
        painter.drawLine(QPointF(std::cos(angle) * side * 0.36, std::sin(angle) * side * 0.36),
                         QPointF(std::cos(angle) * side * 0.5, std::sin(angle) * side * 0.5));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(DOV::C::orange);
    painter.drawEllipse(QPointF(0, 0), side * 0.24, side * 0.24);
    painter.restore();
}

void paintGlass(QPainter& painter, const Styles& styles, double warningMix)
{
    const QPainterPath shape = capsule(body);
    painter.save();
    painter.setPen(Qt::NoPen);
    // A soft shadow below: black 0.2 spread over about 14 points, 6 down.
    for (int step = 7; step >= 1; --step) {
        const double grow = step * 2.0;
        // Each of the seven layers gets alpha 7 (51 / 7, cut to a whole number). Where all of them
        // overlap they add up to nearly 0.18, and towards the edge fewer layers lie on each other.
        painter.setBrush(QColor(0, 0, 0, static_cast<int>(0.2 * 255 / 7)));
        painter.drawPath(capsule(body.translated(0, 6).adjusted(-grow / 2, -grow / 2, grow / 2, grow / 2)));
    }
    painter.setBrush(styles.material);
    painter.drawPath(shape);
    if (warningMix > 0) {
        painter.setBrush(withOpacity(styles.red, 0.22 * std::min(warningMix, 1.0)));
        painter.drawPath(shape);
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(whiteAt(0.25), 0.5));
    // Inset by half the pen's width, so the hairline stays inside the glass.
    painter.drawPath(capsule(body.adjusted(0.25, 0.25, -0.25, -0.25)));
    painter.restore();
}

// The width of `text` when every digit takes the widest digit's cell.
double monospacedWidth(const QFont& font, const QString& text)
{
    const QFontMetricsF metrics(font);
    double digitWidth = 0;
    for (char digit = '0'; digit <= '9'; ++digit)
        digitWidth = std::max(digitWidth, metrics.horizontalAdvance(QLatin1Char(digit)));
    // Other characters keep their own width. "1:11" and "4:44" thus measure the same, and a text
    // set against the right edge doesn't shift as its digits change.
    double width = 0;
    for (const QChar c : text)
        width += c.isDigit() ? digitWidth : metrics.horizontalAdvance(c);
    return width;
}

QColor mix(const QColor& from, const QColor& to, double amount)
{
    // The clamp keeps the channels within the 0 to 1 that fromRgbF accepts. Alpha is mixed as
    // well: halfway from the light look's secondary to its opaque red it is about 0.75.
    const double t = std::clamp(amount, 0.0, 1.0);
    return QColor::fromRgbF(static_cast<float>(from.redF() + (to.redF() - from.redF()) * t),
                            static_cast<float>(from.greenF() + (to.greenF() - from.greenF()) * t),
                            static_cast<float>(from.blueF() + (to.blueF() - from.blueF()) * t),
                            static_cast<float>(from.alphaF() + (to.alphaF() - from.alphaF()) * t));
}

} // namespace

// The order matters: the liquid, bubbles and tick are drawn under the circular clip, the rim and
// highlight after it is lifted. `level` sets the height of both waves, and `time` moves the waves
// and bubbles.
void paintLiquidOrb(QPainter& painter, const QRectF& rect, double level, double amplitude, double time,
                    double doneMix, const QColor& empty)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath circle;
    circle.addEllipse(rect);
    painter.setClipPath(circle);
    painter.setPen(Qt::NoPen);
    painter.fillPath(circle, empty);

    // The back wave runs against the front one, with another speed, height and number of cycles,
    // so their crests keep crossing instead of moving as one.
    painter.fillPath(wavePath(rect, level, 1.7 * time + 2, amplitude, 1.3, false), withOpacity(DOV::C::coral, 0.45));
    // The gradient spans the whole orb, not the liquid, so a low fill shows the coral end and gold
    // appears only as the orb nears full.
    QLinearGradient liquid(rect.topLeft(), rect.bottomLeft());
    liquid.setColorAt(0, DOV::C::gold);
    liquid.setColorAt(0.5, DOV::C::orange);
    liquid.setColorAt(1, DOV::C::coral);
    painter.fillPath(wavePath(rect, level, -2.3 * time, 0.8 * amplitude, 1.0, false), liquid);
    // Takes the same level, phase, amplitude and cycles as the fill above, so the light line lies
    // exactly on its edge; change them together.
    painter.strokePath(wavePath(rect, level, -2.3 * time, 0.8 * amplitude, 1.0, true), QPen(whiteAt(0.6), 1));

    for (const auto& bubble : bubbles(time, level, rect.width(), rect.height())) {
        painter.setBrush(whiteAt(bubble.opacity));
        painter.drawEllipse(QPointF(rect.left() + bubble.centre.x, rect.top() + bubble.centre.y),
                            bubble.diameter / 2, bubble.diameter / 2);
    }
    paintCheckmark(painter, rect.center(), doneMix);
    painter.setClipping(false);

    QLinearGradient rim(rect.topLeft(), rect.bottomRight());
    rim.setColorAt(0, whiteAt(0.8));
    rim.setColorAt(0.5, whiteAt(0.1));
    rim.setColorAt(1, whiteAt(0.4));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QBrush(rim), 1));
    painter.drawEllipse(rect.adjusted(0.5, 0.5, -0.5, -0.5));

    // From here on the coordinates are those of the tilted highlight, up and left of the orb's
    // centre; nothing else can be drawn in `rect` before the restore.
    painter.translate(rect.center() + QPointF(-9, -12));
    painter.rotate(-38);
    painter.setPen(Qt::NoPen);
    // The highlight's soft edge: a faint halo under the ellipse.
    painter.setBrush(whiteAt(0.12));
    painter.drawEllipse(QRectF(-6.6, -3.1, 13.2, 6.2));
    painter.setBrush(whiteAt(0.4));
    painter.drawEllipse(QRectF(-6, -2.5, 12, 5));
    painter.restore();
}

void paintHardcoreHud(QPainter& painter, const HardcoreHudFrame& frame, const QRectF& rect)
{
    const Styles styles = stylesFor(frame.dark);
    // The spring may overshoot, and the cap bounds how far. At 0 the capsule is invisible, at 0.86
    // of its size and 16 points low; at 1.05 it is opaque, at 1.007 and 0.8 points high.
    const double entrance = std::clamp(frame.entrance, 0.0, 1.2);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(rect.topLeft());
    painter.setOpacity(std::min(entrance, 1.0));
    const QPointF centre = body.center();
    const double scale = 0.86 + 0.14 * entrance;
    // Moves the origin to the capsule's centre, scales there and moves back, so the capsule grows
    // about its middle and not from a corner.
    painter.translate(centre.x(), centre.y() + 16 * (1 - entrance));
    painter.scale(scale, scale);
    painter.translate(-centre);

    paintGlass(painter, styles, frame.warningMix);

    const QRectF orb(body.left() + leadingPadding, body.center().y() - orbSide / 2, orbSide, orbSide);
    paintLiquidOrb(painter, orb, frame.level, waveAmplitude(warning(frame.inputs)), frame.time, frame.doneMix,
                   styles.quaternary);

    // The right item: the countdown, giving way to the sun once done.
    const double right = body.right() - trailingPadding;
    const QFont countdownFont = roundedFont(22, QFont::DemiBold);
    const QString countdownText = QString::fromStdString(countdown(frame.inputs.elapsedSeconds));
    const double countdownWidth = monospacedWidth(countdownFont, countdownText);
    const double sunSide = 22;
    double rightItemWidth = countdownWidth;
    if (frame.doneMix < 1) {
        painter.save();
        // The countdown fades out as the sun fades in: at a done mix of 0.25 they stand at 0.75
        // and 0.25.
        painter.setOpacity(painter.opacity() * (1 - std::clamp(frame.doneMix, 0.0, 1.0)));
        painter.setPen(styles.primary);
        paintMonospacedDigits(painter, countdownFont, countdownText,
                              QRectF(right - countdownWidth, body.top(), countdownWidth, body.height()));
        painter.restore();
    }
    // Follows the completed flag and not the mix, so the texts take their final width at once
    // instead of being elided anew during the cross-fade.
    if (frame.inputs.completed)
        rightItemWidth = sunSide;
    paintSun(painter, QPointF(right - sunSide / 2, body.center().y()), sunSide, frame.doneMix);

    // The texts, each on one line, elided before the flexible space.
    const double textLeft = orb.right() + spacing;
    // Once completed this is 276 - 22 - 6 - 88 = 160 points. A wide countdown can't push it below
    // zero.
    const double textWidth = std::max(0.0, right - rightItemWidth - 6 - textLeft);
    const QFont titleFont = uiFont(13, QFont::DemiBold);
    const QFont statusFont = uiFont(11, QFont::Medium);
    const QFontMetricsF titleMetrics(titleFont);
    const QFontMetricsF statusMetrics(statusFont);
    const double stackHeight = titleMetrics.height() + 1 + statusMetrics.height();
    const double top = body.center().y() - stackHeight / 2;
    painter.setFont(titleFont);
    painter.setPen(styles.primary);
    painter.drawText(QRectF(textLeft, top, textWidth, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     titleMetrics.elidedText(QString::fromStdString(title(frame.inputs)), Qt::ElideRight, textWidth));
    painter.setFont(statusFont);
    const bool warns = lookOf(frame.inputs) == Look::warning;
    // The eased mix leads the status line from its usual colour to red, in step with the tint of
    // the glass.
    painter.setPen(warns ? mix(styles.secondary, styles.red, frame.warningMix) : styles.secondary);
    const QRectF statusRect(textLeft, top + titleMetrics.height() + 1, textWidth, statusMetrics.height());
    const QString status = statusMetrics.elidedText(QString::fromStdString(statusLine(frame.inputs)), Qt::ElideRight,
                                                    textWidth);
    if (warns) {
        // The seconds in equal cells, so the line keeps still as they tick.
        const double width = monospacedWidth(statusFont, status);
        paintMonospacedDigits(painter, statusFont, status,
                              QRectF(statusRect.left(), statusRect.top(), width, statusRect.height()));
    } else {
        painter.drawText(statusRect, Qt::AlignLeft | Qt::AlignVCenter, status);
    }
    painter.restore();
}

} // namespace quellora::ui
