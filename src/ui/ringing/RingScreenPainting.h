#pragma once

#include "ui/design/Blur.h"
#include "ui/design/Fonts.h"

#include "core/ringing/RingScreenContent.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QString>

class QPainter;

namespace quellora::ui {

// The painted parts of the ring screen, each a function of (painter, model,
// rect) with a matching size function, so layout, painting and tests agree.

// Dark window colour, the dawn sky and a vignette darkening the edges.
void paintRingBackdrop(QPainter& painter, const ringing::DawnLook& dawn, const QRectF& rect);

// A line of text of `font`: its height, its width, and the line drawn
// centred horizontally in `rect` on the rect's top line.
qreal lineHeight(const QFont& font);
qreal lineWidth(const QFont& font, const QString& text);
void paintCentredLine(QPainter& painter, const QString& text, const QFont& font, const QColor& colour,
                      const QRectF& rect);
// The same line on a dark capsule hugging it (the kit's text chip): small
// texts (the gentle wake's greeting, the date, the alarm's label, the mission
// header) read on the brightest dawn glow only so.
QRectF lineChipRect(const QString& text, const QFont& font, const QRectF& rect);
void paintCentredLineOnChip(QPainter& painter, const QString& text, const QFont& font, const QColor& colour,
                            const QRectF& rect);

// A clock reading whose digits all take the width of the widest digit, so the
// time does not shift as it changes; `tracking` is added after every
// character but the last.
qreal clockTextWidth(const QString& text, const QFont& font, qreal tracking = 0);
void paintClockText(QPainter& painter, const QString& text, const QFont& font, const QColor& colour,
                    QPointF baselineLeft, qreal tracking = 0);

struct PhaseBarModel {
    ringing::PhaseMarker marker = ringing::PhaseMarker::ringingDot;
    QString label;
};
QSizeF phaseBarSize(const PhaseBarModel& model);
void paintPhaseBar(QPainter& painter, const PhaseBarModel& model, const QRectF& rect);

// The big clock: "GOOD MORNING" in the gentle phase, the time, the date and
// the alarm's label when it has one, centred in a column.
struct ClockModel {
    bool goodMorning = false;
    QString time;
    QString date;
    QString label;
    qreal timeSize = 200; // min(0.16 × screen width, 200)
    // The small texts' sizes, raised where the block is drawn smaller so
    // that they stay readable (readableClock()).
    qreal eyebrowSize = ui::eyebrowSize;
    qreal dateSize = 20;
    qreal labelSize = 22;
};
// `model` with its small texts sized for a block drawn at `scale`.
ClockModel readableClock(ClockModel model, qreal scale);
QFont clockTimeFont(qreal size);
qreal clockHeight(const ClockModel& model);
// "GOOD MORNING", the first line of the block; 0 outside the gentle phase.
qreal clockEyebrowHeight(const ClockModel& model);
// The date line: how far below the block's top it starts, and its height.
qreal clockDateTop(const ClockModel& model);
qreal clockDateHeight(const ClockModel& model);
// The alarm's label, the last line of the block; 0 without one.
qreal clockLabelHeight(const ClockModel& model);

// The big clock's soft coral shadow, blurred once per reading instead of on
// every paint (the reading changes once a minute).
class ClockShadowCache {
public:
    void paint(QPainter& painter, const QPainterPath& time);

private:
    KeptShadow m_shadow;
};

void paintClock(QPainter& painter, const ClockModel& model, const QRectF& rect, ClockShadowCache* shadow = nullptr);

// The compact clock above the video stage: time and date on one baseline.
struct CompactClockModel {
    QString time;
    QString date;
};
QSizeF compactClockSize(const CompactClockModel& model);
void paintCompactClock(QPainter& painter, const CompactClockModel& model, const QRectF& rect);

// The dark rounded frame the video player sits in (the player inset by 6).
void paintVideoStageFrame(QPainter& painter, const QRectF& frame);

// The "Still awake?" texts above the button: time, eye, question, message.
struct AwakeCheckRows {
    QRectF time;
    QRectF eye;
    QRectF title;
    QRectF message;
    QRectF button;
};
AwakeCheckRows awakeCheckRows(const QRectF& screen, const QSizeF& buttonSize);
void paintAwakeCheck(QPainter& painter, const QString& time, const QString& message, const AwakeCheckRows& rows);

} // namespace quellora::ui
