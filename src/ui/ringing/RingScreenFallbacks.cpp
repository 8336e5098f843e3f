/*
 * Supplies simple widgets for the ring screen when a factory in the parts is absent or returns
 * null. The two build functions try the factory first and only then create a sun disc or a tap
 * button. Both widgets take their disc from the same centring helper and the widget's current
 * rect, on paint and on hit tests alike, so picture and click area follow a resize together.
 */
#include "ui/ringing/RingScreenFallbacks.h"

#include "ui/design/Dov.h"
#include "ui/design/Fonts.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace quellora::ui {

namespace {

QRectF centredSquare(const QRectF& rect)
{
    // A 300 × 200 rect at the origin gives side 200 and left edge 150 - 100 = 50, so the disc
    // spans the full height.
    const qreal side = std::min(rect.width(), rect.height());
    return QRectF(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
}

void paintWarmDisc(QPainter& painter, const QRectF& disc)
{
    QRadialGradient fill(disc.center(), disc.width() / 2);
    fill.setColorAt(0, colorFromHex(0xFFD27A));
    fill.setColorAt(1, colorFromHex(0xFF8A3C));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(disc);
}

} // namespace

SunDiscFigure::SunDiscFigure(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SunDiscFigure::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintWarmDisc(painter, centredSquare(rect()));
}

AwakeTapButton::AwakeTapButton(std::function<void(MissionOutcome)> onComplete, QWidget* parent)
    : QAbstractButton(parent)
{
    setText(QStringLiteral("I'm Awake"));
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractButton::clicked, this, [onComplete = std::move(onComplete)] {
        // Calling an empty std::function throws, so a button built without a callback just does
        // nothing on click.
        if (onComplete)
            onComplete(MissionOutcome{0});
    });
}

void AwakeTapButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF disc = centredSquare(rect());
    paintWarmDisc(painter, disc);
    painter.setPen(QPen(whiteAt(0.25), 1));
    painter.setBrush(Qt::NoBrush);
    // The half-pixel inset keeps the 1-wide stroke, centred on its path, inside the filled disc.
    painter.drawEllipse(disc.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.setFont(roundedFont(30, QFont::Bold));
    painter.setPen(colorFromHex(0x3A1A06));
    painter.drawText(disc, Qt::AlignCenter, text());
}

bool AwakeTapButton::hitButton(const QPoint& pos) const
{
    // QAbstractButton asks this before it counts a press, so clicks in the corners outside the
    // disc are ignored.
    QPainterPath disc;
    disc.addEllipse(centredSquare(rect()));
    return disc.contains(QPointF(pos));
}

QWidget* buildMissionView(const RingScreenParts& parts, MissionType mission, int difficulty,
                          std::function<void(MissionOutcome)> onComplete)
{
    if (parts.missionView) {
        // The callback is copied here, not moved, because the tap button below still needs it when
        // the factory returns null.
        if (QWidget* view = parts.missionView(mission, difficulty, onComplete))
            return view;
    }
    return new AwakeTapButton(std::move(onComplete));
}

QWidget* buildCompanionFigure(const RingScreenParts& parts, const RingScreenParts::Companion& companion)
{
    if (parts.companionFigure) {
        if (QWidget* figure = parts.companionFigure(companion))
            return figure;
    }
    return new SunDiscFigure;
}

} // namespace quellora::ui
