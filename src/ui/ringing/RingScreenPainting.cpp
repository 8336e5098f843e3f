/*
 * Measures and paints the pieces of the ring screen: backdrop, text lines, clocks, phase bar,
 * video frame and the awake check. Size functions and paint functions build their fonts from the
 * same helpers and repeat the same gaps, so a change to one side has to be made on the other.
 * Clock readings go through a shared path builder that gives digits equal cells, and its width
 * function mirrors that builder's steps. Apart from the optional shadow cache, nothing is kept
 * between calls.
 */
#include "ui/ringing/RingScreenPainting.h"

#include "ui/design/ContinuousRect.h"
#include "ui/design/DawnBackground.h"
#include "ui/design/Dov.h"
#include "ui/design/Fonts.h"
#include "ui/design/Symbols.h"
#include "ui/design/TextChip.h"
#include "ui/ringing/ReadableText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace quellora::ui {

namespace {

// These fonts are used both to measure and to draw; a size or weight changed here moves layout and
// painting together.
QFont dateFont(qreal size) { return uiFont(size, QFont::Medium); }
QFont labelFont(qreal size) { return uiFont(size, QFont::DemiBold); }
QFont phaseLabelFont() { return uiFont(13, QFont::DemiBold); }
QFont compactTimeFont() { return uiFont(46, QFont::Light); }
QFont awakeTimeFont() { return uiFont(96, QFont::ExtraLight); }
QFont awakeTitleFont() { return uiFont(34, QFont::Bold); }
QFont awakeMessageFont() { return uiFont(15); }

// The gap between neighbouring lines of the big clock, used alike by clockHeight(), clockDateTop()
// and paintClock().
constexpr qreal clockSpacing = 8;
constexpr qreal phaseMarkerDot = 8;
constexpr qreal phaseSymbolSide = 11;

// Only ASCII digits count, matching the ten that digitCell() measures; any other character keeps
// its natural width.
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

qreal digitCell(const QFontMetricsF& metrics)
{
    qreal widest = 0;
    for (char digit = '0'; digit <= '9'; ++digit)
        widest = std::max(widest, metrics.horizontalAdvance(QLatin1Char(digit)));
    return widest;
}

// Characters are added one at a time, each digit centred in its cell: with a cell of 10 and a "1"
// that advances 6, the glyph starts 2 to the right. The tracking added after the last character
// only moves x, which is then dropped, so the result agrees with clockTextWidth().
QPainterPath clockTextPath(const QString& text, const QFont& font, QPointF baselineLeft, qreal tracking)
{
    const QFontMetricsF metrics(font);
    const qreal cell = digitCell(metrics);
    QPainterPath path;
    qreal x = baselineLeft.x();
    for (const QChar c : text) {
        const qreal advance = metrics.horizontalAdvance(c);
        const qreal width = isDigit(c) ? cell : advance;
        path.addText(QPointF(x + (width - advance) / 2, baselineLeft.y()), font, QString(c));
        x += width + tracking;
    }
    return path;
}

} // namespace

void paintRingBackdrop(QPainter& painter, const ringing::DawnLook& dawn, const QRectF& rect)
{
    // The opaque base goes down first, then the dawn, then the vignette, so the darkening also
    // covers the glow.
    painter.fillRect(rect, DOV::C::bgWindow);
    paintDawnBackground(painter, DawnBackgroundModel{dawn.progress, dawn.intensity}, rect);
    const qreal height = rect.height();
    // A rect without height has no radius to build the gradient from.
    if (height <= 0)
        return;
    // The radius is the full height, so the middle stays clear out to a fifth of it. On 1920 ×
    // 1080 a corner lies about 1101 from the centre, past the radius of 1080, and gets the full
    // 0.45 black, while the middle of the top edge, at 0.5 of the radius, gets about 0.17.
    QRadialGradient vignette(rect.center(), height);
    vignette.setColorAt(0, Qt::transparent);
    vignette.setColorAt(0.2, Qt::transparent);
    vignette.setColorAt(1, withOpacity(Qt::black, 0.45));
    painter.fillRect(rect, vignette);
}

qreal lineHeight(const QFont& font)
{
    return QFontMetricsF(font).height();
}

qreal lineWidth(const QFont& font, const QString& text)
{
    return QFontMetricsF(font).horizontalAdvance(text);
}

void paintCentredLine(QPainter& painter, const QString& text, const QFont& font, const QColor& colour,
                      const QRectF& rect)
{
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    painter.setPen(colour);
    const qreal width = metrics.horizontalAdvance(text);
    // drawText() with a point places the baseline there, so the ascent is added to put the line's
    // top on the rect's top. The rect's height is not used, and text wider than the rect runs over
    // equally on both sides.
    painter.drawText(QPointF(rect.center().x() - width / 2, rect.top() + metrics.ascent()), text);
}

QRectF lineChipRect(const QString& text, const QFont& font, const QRectF& rect)
{
    const qreal height = lineHeight(font) + 2 * textChipBleed;
    // Adding the chip's height to the text width leaves half a height at each end for the round
    // caps: a chip 24 high around text 100 wide is 124 wide, 12 on either side. The chip reaches
    // above and below the line by the bleed, so neighbouring lines need room for it.
    const qreal width = lineWidth(font, text) + height;
    return {rect.center().x() - width / 2, rect.top() - textChipBleed, width, height};
}

void paintCentredLineOnChip(QPainter& painter, const QString& text, const QFont& font, const QColor& colour,
                            const QRectF& rect)
{
    // The chip must come first, or it would darken the text.
    paintTextChip(painter, lineChipRect(text, font, rect));
    paintCentredLine(painter, text, font, colour, rect);
}

// Has to add up exactly what clockTextPath() advances, less the tracking after the last character;
// callers centre the reading with this width. With a cell of 10, a colon of 4 and tracking of -2,
// "7:05" is 34 - 6 = 28 wide.
qreal clockTextWidth(const QString& text, const QFont& font, qreal tracking)
{
    const QFontMetricsF metrics(font);
    const qreal cell = digitCell(metrics);
    qreal width = 0;
    for (const QChar c : text)
        width += isDigit(c) ? cell : metrics.horizontalAdvance(c);
    // The lower bound of 0 matters for an empty text, which would otherwise count -1 gaps and get
    // a width from the tracking alone.
    return width + tracking * std::max<qsizetype>(text.size() - 1, 0);
}

void paintClockText(QPainter& painter, const QString& text, const QFont& font, const QColor& colour,
                    QPointF baselineLeft, qreal tracking)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Filling a path leaves the painter's font and pen out of it, and takes the same glyph
    // positions that were measured.
    painter.fillPath(clockTextPath(text, font, baselineLeft, tracking), colour);
    painter.restore();
}

QSizeF phaseBarSize(const PhaseBarModel& model)
{
    const QFont font = phaseLabelFont();
    const qreal marker = model.marker == ringing::PhaseMarker::speakerSlash ? phaseSymbolSide : phaseMarkerDot;
    const qreal height = std::max(lineHeight(font), marker);
    return {16 + marker + 8 + lineWidth(font, model.label) + 16, height + 18};
}

void paintPhaseBar(QPainter& painter, const PhaseBarModel& model, const QRectF& rect)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(Qt::black, 0.25));
    painter.drawPath(capsule(rect));
    painter.setPen(QPen(whiteAt(0.12), 0.5));
    painter.setBrush(Qt::NoBrush);
    // Insetting by half of the 0.5 stroke keeps the hairline within the bar's rect.
    painter.drawPath(capsule(rect.adjusted(0.25, 0.25, -0.25, -0.25)));

    const qreal centreY = rect.center().y();
    qreal x = rect.left() + 16;
    if (model.marker == ringing::PhaseMarker::speakerSlash) {
        paintSymbol(painter, QStringLiteral("speaker.slash.fill"),
                    QRectF(x, centreY - phaseSymbolSide / 2, phaseSymbolSide, phaseSymbolSide), DOV::C::dawnSun);
        x += phaseSymbolSide + 8;
    } else {
        // The hairline pen is still set from the outline and would otherwise ring the dot.
        painter.setPen(Qt::NoPen);
        // Every marker other than the gentle dot and the speaker symbol ends up coral.
        painter.setBrush(model.marker == ringing::PhaseMarker::gentleDot ? colorFromHex(0xA78BFA) : DOV::C::coral);
        painter.drawEllipse(QRectF(x, centreY - phaseMarkerDot / 2, phaseMarkerDot, phaseMarkerDot));
        x += phaseMarkerDot + 8;
    }
    const QFont font = phaseLabelFont();
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    painter.setPen(DOV::C::fg1);
    // Centres the text's full height on the bar: with ascent 12 and descent 4 the baseline sits 4
    // below the centre, so the text spans 8 above to 8 below.
    painter.drawText(QPointF(x, centreY + (metrics.ascent() - metrics.descent()) / 2), model.label);
    painter.restore();
}

QFont clockTimeFont(qreal size)
{
    return uiFont(size, QFont::ExtraLight);
}

ClockModel readableClock(ClockModel model, qreal scale)
{
    // Sizes start from the defaults of a fresh model, not from those passed in, so applying this
    // again to its own result does not enlarge the texts twice. The time's size is left as given.
    const ClockModel design;
    model.eyebrowSize = readableTextSize(design.eyebrowSize, scale);
    model.dateSize = readableTextSize(design.dateSize, scale);
    model.labelSize = readableTextSize(design.labelSize, scale);
    return model;
}

// Must add the same lines and gaps as paintClock() walks through. With line heights of 240 for the
// time and 24 for the date the block is 272; a greeting 14 high adds 22, and a label 26 high adds
// 34, for 328 in all.
qreal clockHeight(const ClockModel& model)
{
    qreal height = lineHeight(clockTimeFont(model.timeSize)) + clockSpacing + lineHeight(dateFont(model.dateSize));
    if (model.goodMorning)
        height += lineHeight(eyebrowFont(model.eyebrowSize)) + clockSpacing;
    if (!model.label.isEmpty())
        height += clockSpacing + lineHeight(labelFont(model.labelSize));
    return height;
}

qreal clockEyebrowHeight(const ClockModel& model)
{
    // The gap below the greeting is not included; clockDateTop() adds it separately.
    return model.goodMorning ? lineHeight(eyebrowFont(model.eyebrowSize)) : 0;
}

// Offset from the block's top, not a painter coordinate. With a time line of 240 it is 248, or 270
// with a greeting 14 high above it.
qreal clockDateTop(const ClockModel& model)
{
    qreal top = lineHeight(clockTimeFont(model.timeSize)) + clockSpacing;
    if (model.goodMorning)
        top += clockEyebrowHeight(model) + clockSpacing;
    return top;
}

qreal clockDateHeight(const ClockModel& model)
{
    return lineHeight(dateFont(model.dateSize));
}

qreal clockLabelHeight(const ClockModel& model)
{
    return model.label.isEmpty() ? 0 : lineHeight(labelFont(model.labelSize));
}

void ClockShadowCache::paint(QPainter& painter, const QPainterPath& time)
{
    // Colour, blur and offset repeat those in paintClock()'s branch without a cache. Change both,
    // or the clock looks different depending on whether a cache is passed.
    m_shadow.paint(painter, time, withOpacity(DOV::C::coral, 0.4), 30, QPointF(0, 8));
}

void paintClock(QPainter& painter, const ClockModel& model, const QRectF& rect, ClockShadowCache* shadow)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The running top of the next line; each step below must match clockHeight() and
    // clockDateTop(), which callers use to place things around the block.
    qreal y = rect.top();
    if (model.goodMorning) {
        const QFont font = eyebrowFont(model.eyebrowSize);
        paintCentredLineOnChip(painter, QStringLiteral("GOOD MORNING"), font, withOpacity(DOV::C::dawnSun, 0.9),
                               QRectF(rect.left(), y, rect.width(), lineHeight(font)));
        y += lineHeight(font) + clockSpacing;
    }

    const QFont timeFont = clockTimeFont(model.timeSize);
    const QFontMetricsF timeMetrics(timeFont);
    // Tightens the digits in proportion to their size: at 200 each gap shrinks by 8, so "07:05"
    // with its four gaps is 32 narrower. Width and path must get the same value, or the time
    // drifts off centre.
    const qreal tracking = -0.04 * model.timeSize;
    const qreal width = clockTextWidth(model.time, timeFont, tracking);
    // One path serves both shadow and fill, so the two cannot come apart.
    const QPainterPath time =
        clockTextPath(model.time, timeFont, QPointF(rect.center().x() - width / 2, y + timeMetrics.ascent()), tracking);
    if (shadow)
        shadow->paint(painter, time);
    else
        paintShadow(painter, time, withOpacity(DOV::C::coral, 0.4), 30, QPointF(0, 8));
    // Filled after the shadow, so the digits stay pure white on top of it.
    painter.fillPath(time, Qt::white);
    y += timeMetrics.height() + clockSpacing;

    const QFont date = dateFont(model.dateSize);
    paintCentredLineOnChip(painter, model.date, date, DOV::C::fg2,
                           QRectF(rect.left(), y, rect.width(), lineHeight(date)));
    y += lineHeight(date);

    if (!model.label.isEmpty()) {
        // The gap belongs to the label, so a clock without one ends right at the date line, as
        // clockHeight() counts it.
        y += clockSpacing;
        const QFont label = labelFont(model.labelSize);
        paintCentredLineOnChip(painter, model.label, label, DOV::C::dawnSun,
                               QRectF(rect.left(), y, rect.width(), lineHeight(label)));
    }
    painter.restore();
}

QSizeF compactClockSize(const CompactClockModel& model)
{
    const QFont time = compactTimeFont();
    const QFont date = dateFont(17);
    // The 12 between time and date is repeated in paintCompactClock() when it places the date.
    const qreal width = clockTextWidth(model.time, time) + 12 + lineWidth(date, model.date);
    return {width, std::max(lineHeight(time), lineHeight(date))};
}

void paintCompactClock(QPainter& painter, const CompactClockModel& model, const QRectF& rect)
{
    const QFont time = compactTimeFont();
    const QFont date = dateFont(17);
    const QFontMetricsF timeMetrics(time);
    const qreal width = compactClockSize(model).width();
    // The time's ascent sets the baseline for both texts, so the smaller date stands on the same
    // line as the time instead of being centred against it.
    const QPointF baseline(rect.center().x() - width / 2, rect.top() + timeMetrics.ascent());
    paintClockText(painter, model.time, time, Qt::white, baseline);
    painter.save();
    painter.setFont(date);
    painter.setPen(DOV::C::fg2);
    painter.drawText(QPointF(baseline.x() + clockTextWidth(model.time, time) + 12, baseline.y()), model.date);
    painter.restore();
}

void paintVideoStageFrame(QPainter& painter, const QRectF& frame)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(Qt::black, 0.35));
    painter.drawPath(continuousRoundedRect(frame, 14));
    painter.restore();
}

AwakeCheckRows awakeCheckRows(const QRectF& screen, const QSizeF& buttonSize)
{
    const qreal spacing = 24;
    // The order is time, eye, title, message, button; the loop and the returned struct below rely
    // on it.
    const qreal heights[] = {lineHeight(awakeTimeFont()), 32, lineHeight(awakeTitleFont()),
                             lineHeight(awakeMessageFont()), buttonSize.height()};
    qreal total = spacing * 4;
    for (const qreal height : heights)
        total += height;
    const QRectF inner = screen.adjusted(40, 40, -40, -40);
    // Five rows have four gaps of 24. Heights of 116, 32, 42, 18 and 48 come to 256, plus 96 makes
    // 352, so around a centre at 540 the column starts at 364. The margin of 40 is equal on all
    // sides and therefore only narrows the text rows.
    qreal y = inner.center().y() - total / 2;
    QRectF rows[5];
    for (int i = 0; i < 5; ++i) {
        // The eye is a 32 square and the button keeps its own width; the text rows take the whole
        // inner width, since their painting centres the text itself.
        const qreal width = i == 1 ? 32 : (i == 4 ? buttonSize.width() : inner.width());
        rows[i] = QRectF(inner.center().x() - width / 2, y, width, heights[i]);
        y += heights[i] + spacing;
    }
    return {rows[0], rows[1], rows[2], rows[3], rows[4]};
}

void paintAwakeCheck(QPainter& painter, const QString& time, const QString& message, const AwakeCheckRows& rows)
{
    const QFont timeFont = awakeTimeFont();
    const qreal width = clockTextWidth(time, timeFont);
    // Only the row's centre and top are used, so the rows should come from awakeCheckRows(), which
    // measures with these same fonts. The button's row is not painted here.
    paintClockText(painter, time, timeFont, Qt::white,
                   QPointF(rows.time.center().x() - width / 2, rows.time.top() + QFontMetricsF(timeFont).ascent()));
    paintSymbol(painter, QStringLiteral("eye.fill"), rows.eye, DOV::C::dawnSun);
    // paintCentredLine() leaves its font and pen set on the painter, so the state is put back
    // afterwards.
    painter.save();
    paintCentredLine(painter, QStringLiteral("Still awake?"), awakeTitleFont(), Qt::white, rows.title);
    paintCentredLine(painter, message, awakeMessageFont(), DOV::C::fg2, rows.message);
    painter.restore();
}

} // namespace quellora::ui
