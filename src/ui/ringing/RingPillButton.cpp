/*
 * Measures, lays out and paints capsule pills described by a PillLook, and wraps one such look in
 * a clickable button. rowWidths() feeds both pillSize() and rowPlaces(), and rowPlaces() serves
 * the painting as well as the two text rectangle queries, so size, drawing and queries agree. A
 * set of functions supplies the fixed designs. RingPillButton makes its widget larger than the
 * capsule to leave room for a shadow; capsuleRect() and geometryFor() convert between the two, and
 * both painting and hit testing use capsuleRect().
 */
#include "ui/ringing/RingPillButton.h"

#include "ui/design/Blur.h"
#include "ui/design/ContinuousRect.h"
#include "ui/design/Fonts.h"
#include "ui/design/Symbols.h"
#include "ui/design/TextChip.h"
#include "ui/ringing/ReadableText.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace quellora::ui {

namespace {

// The symbol is a square as high as the font's pixel size, so a look with a symbol needs a font
// sized in pixels: QFont reports -1 for one sized in points.
qreal symbolSide(const PillLook& look)
{
    return look.symbol.isEmpty() ? 0 : look.font.pixelSize();
}

struct RowWidths {
    qreal symbol = 0;
    qreal text = 0;
    qreal trailing = 0;
    qreal total = 0;
};

RowWidths rowWidths(const PillLook& look)
{
    const QFontMetricsF metrics(look.font);
    RowWidths widths;
    widths.symbol = symbolSide(look);
    widths.text = metrics.horizontalAdvance(look.text);
    widths.trailing = look.trailing.isEmpty() ? 0 : metrics.horizontalAdvance(look.trailing);
    // Only parts with a width count, so a missing symbol or trailing text leaves no gap. Widths of
    // 15, 60 and 30 with a spacing of 8 give 105 + 2 * 8 = 121.
    int parts = 0;
    for (const qreal part : {widths.symbol, widths.text, widths.trailing}) {
        if (part > 0) {
            widths.total += part;
            ++parts;
        }
    }
    // With no parts at all, parts - 1 would be -1 and make the total negative.
    widths.total += look.spacing * std::max(parts - 1, 0);
    return widths;
}

// Where the symbol and the texts of the row go in a capsule filling `rect`:
// centred together, the texts' lines centred on the capsule's middle.
struct RowPlaces {
    QRectF symbol;
    QRectF text;
    QRectF trailing;
};

RowPlaces rowPlaces(const PillLook& look, const QRectF& rect)
{
    const RowWidths widths = rowWidths(look);
    const QFontMetricsF metrics(look.font);
    const qreal centreY = rect.center().y();
    // Puts the middle of ascent and descent on the capsule's middle. With a centre of 20, an
    // ascent of 14 and a descent of 4, the baseline is 25 and the line runs from 11 to 29.
    const qreal baseline = centreY + (metrics.ascent() - metrics.descent()) / 2;
    const qreal lineTop = baseline - metrics.ascent();
    RowPlaces places;
    qreal x = rect.center().x() - widths.total / 2;
    if (widths.symbol > 0) {
        places.symbol = QRectF(x, centreY - widths.symbol / 2, widths.symbol, widths.symbol);
        x += widths.symbol + look.spacing;
    }
    places.text = QRectF(x, lineTop, widths.text, metrics.height());
    x += widths.text + look.spacing;
    // Otherwise the rectangle stays empty, which is what paintPill() tests before drawing the
    // trailing text.
    if (widths.trailing > 0)
        places.trailing = QRectF(x, lineTop, widths.trailing, metrics.height());
    return places;
}

} // namespace

PillLook scaledPillLook(PillLook look, qreal scale)
{
    if (scale == 1)
        return look;
    // The text has a lower limit that padding and spacing lack. At a scale of 0.5 a 13 pixel font
    // would round to 7 but is held at 11, while a padding of 16 becomes 8. A symbol follows the
    // font, as its side is the font's pixel size.
    look.font.setPixelSize(std::max(1, readablePixelSize(look.font.pixelSize(), scale)));
    look.paddingX *= scale;
    look.paddingY *= scale;
    look.spacing *= scale;
    look.shadowRadius *= scale;
    look.shadowOffset *= scale;
    return look;
}

QSizeF pillSize(const PillLook& look)
{
    // The row is as high as the taller of the text line and the symbol; the shadow is left out and
    // added by the button as a margin.
    const QFontMetricsF metrics(look.font);
    const qreal height = std::max(metrics.height(), symbolSide(look));
    return {rowWidths(look).total + 2 * look.paddingX, height + 2 * look.paddingY};
}

void paintPill(QPainter& painter, const PillLook& look, const QRectF& rect)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = capsule(rect);
    // Painted before the capsule, which then covers the part of the shadow beneath it.
    if (look.shadowColour.alpha() > 0 && look.shadowRadius > 0)
        paintShadow(painter, shape, look.shadowColour, look.shadowRadius, look.shadowOffset);
    painter.setPen(Qt::NoPen);
    if (look.gradient)
        painter.setBrush(look.gradient->in(rect));
    else
        painter.setBrush(look.fill);
    painter.drawPath(shape);
    if (look.border.alpha() > 0) {
        painter.setPen(QPen(look.border, 0.5));
        painter.setBrush(Qt::NoBrush);
        // A pen is centred on its path, so moving the path in by half of the 0.5 stroke keeps the
        // border inside `rect`.
        painter.drawPath(capsule(rect.adjusted(0.25, 0.25, -0.25, -0.25)));
    }

    const RowPlaces row = rowPlaces(look, rect);
    if (!row.symbol.isEmpty())
        paintSymbol(painter, look.symbol, row.symbol, look.textColour);
    const QFontMetricsF metrics(look.font);
    painter.setFont(look.font);
    painter.setPen(look.textColour);
    // drawText() with a point expects the baseline, so the ascent is added back to the line's top.
    painter.drawText(QPointF(row.text.left(), row.text.top() + metrics.ascent()), look.text);
    if (!row.trailing.isEmpty()) {
        painter.setPen(look.trailingColour);
        painter.drawText(QPointF(row.trailing.left(), row.trailing.top() + metrics.ascent()), look.trailing);
    }
    painter.restore();
}

QRectF pillTextRect(const PillLook& look, const QRectF& rect)
{
    return rowPlaces(look, rect).text;
}

QRectF pillTrailingRect(const PillLook& look, const QRectF& rect)
{
    return rowPlaces(look, rect).trailing;
}

PillLook startButtonLook(const QString& label)
{
    PillLook look;
    look.text = label;
    look.font = uiFont(18, QFont::DemiBold);
    look.textColour = DOV::C::fg1;
    look.paddingX = 44;
    look.paddingY = 16;
    look.fill = withOpacity(Qt::black, 0.25);
    look.border = whiteAt(0.18);
    return look;
}

PillLook snoozePillLook(const QString& text, const QString& left)
{
    // An empty `left` gives a pill without the trailing part and without the gap before it.
    PillLook look;
    look.symbol = QStringLiteral("moon.zzz.fill");
    look.text = text;
    look.trailing = left;
    // On the kit's dark text chip, one step brighter each than the glass
    // pills: the count of snoozes left reads on the brightest glow.
    look.trailingColour = DOV::C::fg2;
    look.font = uiFont(15, QFont::DemiBold);
    look.textColour = DOV::C::fg1;
    look.paddingX = 24;
    look.paddingY = 13;
    look.fill = withOpacity(Qt::black, textChipOpacity);
    look.border = whiteAt(0.12);
    return look;
}

PillLook awakeButtonLook()
{
    PillLook look;
    look.text = QStringLiteral("Yes, I'm up");
    look.font = uiFont(18, QFont::Bold);
    look.textColour = colorFromHex(0x1A0F06);
    look.paddingX = 44;
    look.paddingY = 15;
    // paintPill() prefers a gradient to the fill, so no fill is set here.
    look.gradient = DOV::orangeButton;
    look.shadowColour = withOpacity(DOV::C::coral, 0.4);
    look.shadowRadius = 14;
    look.shadowOffset = QPointF(0, 6);
    return look;
}

PillLook previewExitLook()
{
    PillLook look;
    look.symbol = QStringLiteral("xmark");
    look.text = QStringLiteral("Exit preview");
    look.font = uiFont(13, QFont::DemiBold);
    look.textColour = DOV::C::fg1;
    look.paddingX = 16;
    look.paddingY = 9;
    // Replaces the default of 8 between symbol and text.
    look.spacing = 6;
    look.fill = withOpacity(Qt::black, 0.35);
    look.border = whiteAt(0.18);
    return look;
}

PillLook ambientCapsuleLook()
{
    PillLook look;
    look.symbol = QStringLiteral("arrow.up.forward.app.fill");
    look.text = QStringLiteral("Solve the mission on your main display");
    look.font = uiFont(15, QFont::DemiBold);
    look.textColour = DOV::C::fg2;
    look.paddingX = 22;
    look.paddingY = 12;
    // The kit's text chip's dark: the capsule sits low, where the sunrise
    // glows brightest.
    look.fill = withOpacity(Qt::black, textChipOpacity);
    return look;
}

PillLook previewBadgeLook()
{
    PillLook look;
    look.text = QStringLiteral("PREVIEW");
    look.font = uiFont(11, QFont::Black);
    look.font.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    look.textColour = DOV::C::fg1;
    look.paddingX = 12;
    look.paddingY = 7;
    look.fill = withOpacity(Qt::black, 0.3);
    return look;
}

RingPillButton::RingPillButton(PillLook look, QWidget* parent) : QAbstractButton(parent), m_look(std::move(look))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    // paintEvent() draws from m_look and not from this text, which is kept equal to the look's for
    // Qt's own uses, such as the accessible name.
    setText(m_look.text);
    // Gives the button a usable size even where no layout manages it.
    resize(sizeHint());
}

void RingPillButton::setLook(PillLook look)
{
    // Each layout of the screen hands the same look again; repainting it would
    // also repaint the sky beneath.
    if (look == m_look)
        return;
    m_look = std::move(look);
    ++m_lookChanges;
    setText(m_look.text);
    // Only tells a layout that the size hint may differ; without one, the owner has to set the new
    // geometry.
    updateGeometry();
    update();
}

int RingPillButton::shadowMargin() const
{
    if (m_look.shadowColour.alpha() == 0)
        return 0;
    // Allows twice the radius for the blur plus the larger offset, the same on all four sides so
    // the capsule stays centred. The awake button's radius of 14 and offset of (0, 6) give 28 + 6
    // = 34.
    return static_cast<int>(std::ceil(m_look.shadowRadius * 2 + std::max(std::abs(m_look.shadowOffset.x()),
                                                                         std::abs(m_look.shadowOffset.y()))));
}

QRectF RingPillButton::capsuleRect() const
{
    const int margin = shadowMargin();
    return QRectF(rect()).adjusted(margin, margin, -margin, -margin);
}

QRect RingPillButton::geometryFor(const QRectF& capsule) const
{
    const int margin = shadowMargin();
    // Rounds outwards to whole units before adding the margin, so the capsule may come out
    // slightly larger than asked: 10.5 to 110.5 becomes 10 to 111.
    return capsule.toAlignedRect().adjusted(-margin, -margin, margin, margin);
}

QSize RingPillButton::sizeHint() const
{
    const QSizeF size = pillSize(m_look);
    const int margin = shadowMargin();
    // Rounded up, since rounding down could leave the row less room than it measures.
    return QSize(static_cast<int>(std::ceil(size.width())) + 2 * margin,
                 static_cast<int>(std::ceil(size.height())) + 2 * margin);
}

void RingPillButton::paintEvent(QPaintEvent*)
{
    // The widget still exists and takes clicks; painting here too would lay translucent fills over
    // the screen's own drawing twice.
    if (m_drawnByScreen)
        return;
    QPainter painter(this);
    paintPill(painter, m_look, capsuleRect());
}

bool RingPillButton::hitButton(const QPoint& pos) const
{
    // Tests the drawn shape, so the shadow margin and the corners outside the rounded ends do not
    // press the button.
    return capsule(capsuleRect()).contains(QPointF(pos));
}

} // namespace quellora::ui
