/*
 * Turns one moment of the evolution scene into pixels. The companion takes a detour: its figures
 * are drawn into an offscreen image, a glow is made from that image's coverage, and both are then
 * placed on the target painter. Lights, captions and the flash go straight to the painter. What is
 * shown comes from the frame and the size passed in; the state kept per thread only saves work, so
 * frames can be painted in any order.
 */
#include "ui/companion/EvolutionFramePainting.h"

#include "core/companion/Duzav.h"
#include "ui/companion/DuzavPainting.h"
#include "ui/companion/EvolutionGlow.h"
#include "ui/companion/EvolutionLightPainting.h"
#include "ui/design/Dov.h"
#include "ui/design/FadedLayer.h"
#include "ui/design/Fonts.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <map>
#include <variant>

namespace quellora::ui {

namespace {

const QColor nameBottom = colorFromHex(0xFFE0A0);

// The companion's own motion follows the scene's t too, so the figure is a
// pure function of the frame.
Duzav companionAt(int stage, bool silhouette, double t)
{
    Duzav duzav;
    duzav.stage = stage;
    duzav.mood = DuzavMood::natural;
    duzav.frameRate = 30;
    duzav.time = t;
    duzav.silhouette = silhouette;
    return duzav;
}

// What a frame keeps for the next one on the same thread (the live view's,
// each of the movie's): images and outlines that cost more to make afresh
// at every frame than to reuse.
struct FrameScratch {
    QImage canvas;
    EvolutionGlow glow;
    std::map<QString, QPainterPath> outlines;
};
// One per thread, so painting needs no lock, but a thread can release only its own.
thread_local FrameScratch frameScratch;

// The companion layer is drawn into its own image, `margin` points wider
// than its s × s frame on every side, so its shadows have room to spread.
struct CompanionCanvas {
    // Hands out the thread's image, made anew only when the pixel size changes. Rounding up keeps
    // a fractional edge inside, and the minimum of 1 avoids a null image, which a painter could
    // not draw on.
    static QImage& kept(qreal scale, double side, double margin)
    {
        QImage& image = frameScratch.canvas;
        const int pixels = std::max(1, static_cast<int>(std::ceil((side + 2 * margin) * scale)));
        if (image.size() != QSize(pixels, pixels))
            image = QImage(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
        // A reused image still holds the previous frame's figure, which would show through without
        // this.
        image.fill(Qt::transparent);
        return image;
    }

    QImage& image;
    qreal scale = 1;
    double side = 0;
    double margin = 0;

    // The margin is 0.35 of the side plus the shadow's reach. With a side of 200 and a reach of 45
    // it is 115, so the canvas is 430 points wide, or 860 pixels at scale 2.
    CompanionCanvas(double s, qreal pixelScale, double shadowReach)
        : image(kept(pixelScale, s, 0.35 * s + shadowReach)), scale(pixelScale), side(s), margin(0.35 * s + shadowReach)
    {
    }
    QPointF centre() const { return {margin + side / 2, margin + side / 2}; }
    QRectF frame() const { return {margin, margin, side, side}; }
};

// Paints `duzav` at `opacity` into its s × s frame, scaled about its centre.
// The figure fades as a whole: petals and crest over the body would
// otherwise show as lighter tabs where they overlap it.
void paintScaled(QPainter& painter, const CompanionCanvas& canvas, const Duzav& duzav, double scale, double opacity,
                 double t)
{
    // Covers the whole canvas, not just the frame, so a figure scaled beyond its frame keeps its
    // edges when it fades.
    const double reach = canvas.side / 2 + canvas.margin;
    const QRectF whole(canvas.centre() - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach));
    paintFaded(painter, whole, opacity, [&](QPainter& figure) {
        // Read from the last step up: the centre moves to the origin, the figure is scaled there,
        // and then moves back. Scaling alone would push it away from the centre.
        figure.translate(canvas.centre());
        figure.scale(scale, scale);
        figure.translate(-canvas.centre());
        paintDuzav(figure, duzav, canvas.frame(), t);
    });
}

// Adds `amount` to every colour channel, keeping the alpha.
void brighten(QImage& image, double amount)
{
    if (amount <= 0)
        return;
    const int add = static_cast<int>(std::lround(std::clamp(amount, 0.0, 1.0) * 255));
    const int width = image.width();
    const int height = image.height();
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb p = line[x];
            const int a = qAlpha(p);
            if (a == 0)
                continue;
            // Premultiplied: the added colour is scaled by the alpha too.
            const int lift = add * a / 255;
            // A premultiplied channel may not exceed its alpha, hence the cap. With an amount of
            // 0.5, `add` is 128; a pixel of alpha 128 gets a lift of 64, so a red of 100 ends at
            // 128, not 164.
            line[x] = qRgba(std::min(a, qRed(p) + lift), std::min(a, qGreen(p) + lift), std::min(a, qBlue(p) + lift), a);
        }
    }
}

// The companion's picture and the glow that goes under it.
struct CompanionLayer {
    QImage image;
    EvolutionGlow::Made glow; // on half the image's pixels, stretched over it
};

EvolutionGlow& glowMaker()
{
    return frameScratch.glow;
}

CompanionLayer morphLayer(const EvolutionFrame& frame, const EvolutionFrame::Morph& morph, double side, qreal scale)
{
    // The extra reach is taken only while there is a glow, so the canvas changes size, and the
    // kept image is made anew, when the glow starts or ends.
    CompanionCanvas canvas(side, scale, morph.glow > 0 ? 45 : 0);
    {
        // The inner block ends the painter before the pixels are read for the glow.
        QPainter painter(&canvas.image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale, scale);
        painter.translate(canvas.centre());
        // This scale wraps all three figures and multiplies with their own: 1.1 here and 1.2 on a
        // silhouette give 1.32.
        painter.scale(morph.scale, morph.scale);
        painter.translate(-canvas.centre());
        paintScaled(painter, canvas, companionAt(frame.fromStage, false, frame.t), 1, morph.oldColourOpacity, frame.t);
        paintScaled(painter, canvas, companionAt(frame.fromStage, true, frame.t), morph.oldSilhouetteScale,
                    morph.oldSilhouetteOpacity, frame.t);
        paintScaled(painter, canvas, companionAt(frame.toStage, true, frame.t), morph.newSilhouetteScale,
                    morph.newSilhouetteOpacity, frame.t);
    }
    // Shadow radii are in points, and `scale` converts them. At 2 pixels a point, the gold radius
    // of 30 becomes a deviation of 15 cells on the glow's half-sized grid.
    return {canvas.image, glowMaker().make(canvas.image, scale, {Qt::white, morph.whiteShadowOpacity, 6},
                                           {DOV::C::dawnSun, morph.goldShadowOpacity, 30})};
}

CompanionLayer newFormLayer(const EvolutionFrame& frame, const EvolutionFrame::NewForm& form, double side, qreal scale)
{
    CompanionCanvas canvas(side, scale, 60);
    {
        QPainter painter(&canvas.image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale, scale);
        paintScaled(painter, canvas, companionAt(frame.toStage, false, frame.t), form.scale, 1, frame.t);
    }
    // The glow is made from alpha alone, which brightening keeps, so only the figure gets lighter.
    brighten(canvas.image, form.brightness);
    return {canvas.image,
            glowMaker().make(canvas.image, scale, {Qt::white, 0, 0}, {DOV::C::dawnSun, form.goldShadowOpacity, 40})};
}

CompanionLayer companionLayer(const EvolutionFrame& frame, double side, qreal pixels)
{
    // Whatever is not a `Morph` is read as a `NewForm`; a further alternative in the variant would
    // make `std::get` throw.
    const auto layer = frame.companion();
    return std::holds_alternative<EvolutionFrame::Morph>(layer)
               ? morphLayer(frame, std::get<EvolutionFrame::Morph>(layer), side, pixels)
               : newFormLayer(frame, std::get<EvolutionFrame::NewForm>(layer), side, pixels);
}

void paintCompanion(QPainter& painter, const EvolutionFrame& frame, const EvolutionFrame::Layout& place)
{
    const qreal scale = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // The determinant is the factor by which areas grow, so its root is the factor for lengths. A
    // painter scaled by 2 has determinant 4 and gives 2 pixels a point on a device of ratio 1. The
    // absolute value keeps a mirrored painter from yielding a root of a negative number.
    const qreal pixels = scale * std::sqrt(std::abs(painter.transform().determinant()));
    const CompanionLayer drawn = companionLayer(frame, place.body, pixels);
    const design::Point shake = frame.tremble();
    // Measured from the image, whose size was rounded up, so that one image pixel still covers one
    // target pixel.
    const double extent = drawn.image.width() / pixels;
    const QPointF centre = toQt(place.centre) + QPointF(shake.x, shake.y);
    const QRectF where(centre - QPointF(extent / 2, extent / 2), QSizeF(extent, extent));
    const auto& glow = drawn.glow;
    // An empty shape means the layer has no covered pixel, and then there is no glow either.
    if (glow.shape.isEmpty())
        return;
    // Only where the layer and its glow have anything.
    const auto onScreen = [&](QRect area, qreal pixelsPerCell) {
        // Converts an area in image cells to points on the target. A glow cell spans 2 pixels, so
        // at 2 pixels a point a cell 10 from the left lies 10 points into `where`.
        return QRectF(where.topLeft() + QPointF(area.topLeft()) * pixelsPerCell / pixels,
                      QSizeF(area.size()) * pixelsPerCell / pixels);
    };
    if (!glow.glow.isNull()) {
        painter.save();
        // The glow is stretched to twice its size, and without smoothing its cells would show as
        // blocks.
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(onScreen(glow.area, 2), glow.glow);
        painter.restore();
    }
    painter.drawImage(onScreen(glow.shape, 1), drawn.image, glow.shape);
}

double lineHeight(const QFont& font)
{
    const QFontMetricsF metrics(font);
    return metrics.ascent() + metrics.descent();
}

// The outline of `text` in `font`, its baseline starting at the origin.
// The scene shows the same few texts at every refresh, so their outlines
// are kept.
const QPainterPath& textOutline(const QString& text, const QFont& font)
{
    // The returned reference lasts only until a later call empties the map, so callers translate
    // it into a path of their own at once.
    auto& kept = frameScratch.outlines;
    const QString key =
        font.toString() + QLatin1Char('|') + QString::number(font.letterSpacing()) + QLatin1Char('|') + text;
    auto found = kept.find(key);
    if (found == kept.end()) {
        // Each typed prefix of the headline is an entry too, so the map needs a bound. Emptying it
        // costs only the rebuilding of outlines still in use.
        if (kept.size() >= 64)
            kept.clear();
        QPainterPath outline;
        outline.addText(0, 0, font, text);
        found = kept.emplace(key, std::move(outline)).first;
    }
    return found->second;
}

// Draws `text` with its top edge at `top`, centred on x.
void drawCentred(QPainter& painter, const QString& text, const QFont& font, double x, double top, const QBrush& fill)
{
    const QFontMetricsF metrics(font);
    painter.fillPath(
        textOutline(text, font).translated(x - metrics.horizontalAdvance(text) / 2, top + metrics.ascent()), fill);
}

void paintHeadline(QPainter& painter, const EvolutionFrame& frame, QSizeF size)
{
    const auto headline = frame.headline({size.width(), size.height()});
    if (headline.opacity <= 0 || headline.shownCharacters <= 0)
        return;
    const QFont font = roundedFont(28, QFont::DemiBold);
    const QFontMetricsF metrics(font);
    const QString full = QString::fromUtf8(EvolutionFrame::headlineText.data(),
                                           static_cast<qsizetype>(EvolutionFrame::headlineText.size()));
    // The box holds the whole line from the start, so the typing grows from
    // the box's left edge instead of recentring at every character.
    const double left = headline.centre.x - metrics.horizontalAdvance(full) / 2;
    const double baseline = headline.centre.y - lineHeight(font) / 2 + metrics.ascent();
    // `left()` returns the whole text when the count exceeds its length, so a large count is
    // harmless.
    const QPainterPath path = textOutline(full.left(headline.shownCharacters), font).translated(left, baseline);
    painter.save();
    painter.setOpacity(headline.opacity);
    painter.fillPath(path, Qt::white);
    painter.restore();
}

void paintReveal(QPainter& painter, const EvolutionFrame& frame, QSizeF size)
{
    const auto reveal = frame.reveal({size.width(), size.height()});
    if (reveal.opacity <= 0)
        return;
    QFont eyebrowFont = uiFont(13, QFont::Black);
    eyebrowFont.setLetterSpacing(QFont::AbsoluteSpacing, 5);
    const QFont nameFont = roundedFont(56, QFont::Bold);
    const QFont stepFont = uiFont(17, QFont::Medium);
    const QFont clickFont = uiFont(12, QFont::Medium);
    constexpr double spacing = 10;
    constexpr double clickPadding = 14;
    // The click line's height counts from the start, though the line may not show yet; otherwise
    // the block would jump when it appears. Gaps and padding add 3 × 10 + 14 = 44 points to the
    // four line heights.
    const double total = lineHeight(eyebrowFont) + lineHeight(nameFont) + lineHeight(stepFont) +
                         lineHeight(clickFont) + 3 * spacing + clickPadding;
    const double x = reveal.centre.x;
    double top = reveal.centre.y + reveal.drop - total / 2;

    painter.save();
    painter.setOpacity(reveal.opacity);
    drawCentred(painter, QStringLiteral("EVOLVED"), eyebrowFont, x, top, DOV::C::dawnSun);
    top += lineHeight(eyebrowFont) + spacing;

    const QString name = QString::fromUtf8(reveal.stageName.data(), static_cast<qsizetype>(reveal.stageName.size()));
    // The gradient is in painter coordinates, not relative to the text, so it must be built from
    // the current `top`.
    QLinearGradient nameFill(0, top, 0, top + lineHeight(nameFont));
    nameFill.setColorAt(0, Qt::white);
    nameFill.setColorAt(1, nameBottom);
    drawCentred(painter, name, nameFont, x, top, nameFill);
    top += lineHeight(nameFont) + spacing;

    const QString step = QStringLiteral("Your Duzav reached stage %1 of %2.")
                             .arg(reveal.stageNumber)
                             .arg(EvolutionFrame::stageTotal);
    QColor stepColour(Qt::white);
    stepColour.setAlphaF(0.75f);
    drawCentred(painter, step, stepFont, x, top, stepColour);
    top += lineHeight(stepFont) + spacing + clickPadding;

    if (reveal.clickOpacity > 0) {
        QColor clickColour(Qt::white);
        // This alpha multiplies with the painter's opacity: 0.5 within a reveal at 0.5 shows at
        // 0.25.
        clickColour.setAlphaF(static_cast<float>(reveal.clickOpacity));
        drawCentred(painter, QStringLiteral("Click to continue"), clickFont, x, top, clickColour);
    }
    painter.restore();
}

void fillWith(QPainter& painter, QSizeF size, QColor colour, double opacity)
{
    if (opacity <= 0)
        return;
    colour.setAlphaF(static_cast<float>(std::min(opacity, 1.0)));
    painter.fillRect(QRectF(QPointF(0, 0), size), colour);
}

} // namespace

void paintEvolutionFrame(QPainter& painter, const EvolutionFrame& frame, QSizeF size)
{
    paintEvolutionDimmer(painter, frame, size);
    paintEvolutionFrameAboveDimmer(painter, frame, size);
}

void paintEvolutionDimmer(QPainter& painter, const EvolutionFrame& frame, QSizeF size)
{
    if (size.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    fillWith(painter, size, Qt::black, frame.dimmer());
    painter.restore();
}

void paintEvolutionFrameAboveDimmer(QPainter& painter, const EvolutionFrame& frame, QSizeF size)
{
    if (size.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const auto place = EvolutionFrame::layout({size.width(), size.height()});
    paintEvolutionBackLight(painter, frame, size);
    paintCompanion(painter, frame, place);
    paintEvolutionFrontLight(painter, frame, size);
    paintHeadline(painter, frame, size);
    paintReveal(painter, frame, size);
    // The flash comes last so that it whitens the captions as well as the figure.
    fillWith(painter, size, Qt::white, frame.flash());
    painter.restore();
}

void releaseEvolutionFrameScratch()
{
    // Assigning a fresh value drops the canvas, the glow's buffers and the outlines together. A
    // later frame on this thread simply builds them again.
    frameScratch = FrameScratch{};
    releaseEvolutionLightScratch();
}

QImage renderEvolutionFrame(const EvolutionFrame& frame, QSize pixels, qreal scale, const QColor& background)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it is filled even when the background is transparent.
    image.fill(background);
    QPainter painter(&image);
    painter.scale(scale, scale);
    // The scene is laid out in points: 1920 pixels at scale 2 make it 960 wide. `scale` must not
    // be zero.
    paintEvolutionFrame(painter, frame, QSizeF(pixels) / scale);
    return image;
}

QImage renderEvolutionCompanion(const EvolutionFrame& frame, double side, qreal scale)
{
    // A copy: the layer's image is the thread's scratch, drawn over by the next frame.
    return companionLayer(frame, side, scale).image.copy();
}

} // namespace quellora::ui
