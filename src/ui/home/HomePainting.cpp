#include "ui/home/HomePainting.h"

#include "ui/design/Blur.h"
#include "ui/design/ContinuousRect.h"
#include "ui/design/Dov.h"
#include "ui/design/Fonts.h"

#include <QFontMetricsF>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace quellora::ui {

namespace {

// Texts measured on one screen; a whole screen's are far fewer.
constexpr qsizetype mostKeptWidths = 256;

struct MeasuredText {
    QString text;
    QFont font;
    qreal dpi = 0;
    bool operator==(const MeasuredText&) const = default;
};

size_t qHash(const MeasuredText& measured, size_t seed = 0)
{
    return qHashMulti(seed, measured.text, measured.font, measured.dpi);
}

} // namespace

QColor homeGlassFill(double opacity)
{
    return withOpacity(colorFromHex(0x120C22), opacity);
}

void paintHomeGlass(QPainter& painter, const QRectF& rect, KeptShadow& shadow)
{
    const QPainterPath shape = capsule(rect);
    shadow.paint(painter, shape, withOpacity(QColor(Qt::black), 0.42), 22, QPointF(0, 10));
    painter.fillPath(shape, homeGlassFill(0.84));
    QLinearGradient rim(rect.topLeft(), rect.bottomLeft());
    rim.setColorAt(0, whiteAt(0.22));
    rim.setColorAt(1, whiteAt(0.05));
    painter.setPen(QPen(QBrush(rim), 0.6));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(capsule(rect.adjusted(0.3, 0.3, -0.3, -0.3)));
}

void paintHomePanel(QPainter& painter, const QRectF& rect)
{
    const QPainterPath shape = continuousRoundedRect(rect, 26);
    // A denser layer of the same tint stands in for the blur of what lies behind.
    painter.fillPath(shape, homeGlassFill(0.6));
    painter.fillPath(shape, homeGlassFill(0.72));
    painter.setPen(QPen(DOV::C::glassBorderHi, 0.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(continuousRoundedRect(rect.adjusted(0.25, 0.25, -0.25, -0.25), 26));
}

void paintHomePanelShadow(QPainter& painter, const QRectF& rect, KeptShadow& shadow)
{
    shadow.paint(painter, continuousRoundedRect(rect, 26), withOpacity(QColor(Qt::black), 0.45), 30, QPointF(0, 14));
}

void paintEyebrow(QPainter& painter, const QString& text, const QRectF& rect, const QColor& colour,
                  Qt::Alignment align)
{
    paintLine(painter, text, rect, eyebrowFont(), colour, align);
}

void paintLine(QPainter& painter, const QString& text, const QRectF& rect, const QFont& font, const QColor& colour,
               Qt::Alignment align)
{
    painter.setFont(font);
    painter.setPen(colour);
    // Cutting shapes the text once more: a text that fits, most often
    // measured already for the layout, is drawn as it is.
    const bool fits = textWidth(text, font) <= rect.width();
    painter.drawText(rect, static_cast<int>(align) | Qt::TextSingleLine,
                     fits ? text : QFontMetricsF(font).elidedText(text, Qt::ElideRight, rect.width()));
}

double textWidth(const QString& text, const QFont& font)
{
    // Each measure shapes the text anew, and the home measures the same few
    // texts at every layout and paint (a size hint is asked for several
    // times a refresh): the widths of this thread's last texts are kept.
    thread_local QHash<MeasuredText, double> kept;
    const QFontMetricsF metrics(font);
    MeasuredText key{text, font, metrics.fontDpi()};
    if (const auto found = kept.constFind(key); found != kept.constEnd())
        return *found;
    // A countdown's text changes each minute: what no longer shows gives way.
    if (kept.size() >= mostKeptWidths)
        kept.clear();
    const double width = metrics.horizontalAdvance(text);
    kept.insert(std::move(key), width);
    return width;
}

} // namespace quellora::ui
