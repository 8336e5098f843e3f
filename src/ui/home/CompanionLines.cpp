/*
 * Paints the companion's stage, name and status lines as one picture kept in a cache. setContent
 * takes a garden and tone, ignores them if nothing changed, and otherwise moves a revision number
 * on and asks for a repaint. paintEvent hands that number to the cache as its key, together with
 * the code that draws a new picture. By night that code runs paintLines straight into the cache's
 * painter; by day it paints an image first, so that a shadow can be made from the text.
 */
#include "ui/home/CompanionLines.h"

#include "core/home/HomeRules.h"
#include "ui/design/Blur.h"
#include "ui/design/Dov.h"
#include "ui/design/Fonts.h"
#include "ui/design/Symbols.h"
#include "ui/home/HomePainting.h"

#include <QPainter>

namespace quellora::ui {

namespace {

// Wilting is tested first, so a wilted garden gets a muted colour by day and by night.
QColor stageColour(bool wilted, bool day)
{
    if (wilted)
        return day ? whiteAt(0.6) : DOV::C::fg4;
    return day ? whiteAt(0.92) : DOV::C::dawnSun;
}

} // namespace

CompanionLines::CompanionLines(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("companionLines"));
    // Text only: presses pass to the card beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CompanionLines::setContent(const Garden& garden, bool dayTone)
{
    // The screen hands the lines their garden at every refresh and resize;
    // by day each new picture is blurred again, so only a change makes one.
    if (garden == m_garden && dayTone == m_day)
        return;
    m_garden = garden;
    m_day = dayTone;
    // This number is the only key paintEvent gives the cache, so whatever alters the picture has
    // to move it on.
    ++m_revision;
    update();
}

void CompanionLines::hideEvent(QHideEvent*)
{
    // A window hidden in the tray keeps none of its pictures.
    m_cache.clear();
}

void CompanionLines::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_cache.draw(painter, this, {m_revision}, [this](QPainter& p) {
        if (!m_day) {
            paintLines(p);
            return;
        }
        // By day the lines stand on a soft dark shadow against the bright sky.
        const qreal ratio = devicePixelRatioF();
        // Sized in device pixels: a 300 by 86 widget at ratio 2 gets a 600 by 172 image. The ratio
        // set on it next lets paintLines keep using widget coordinates.
        QImage lines(size() * ratio, QImage::Format_ARGB32_Premultiplied);
        lines.setDevicePixelRatio(ratio);
        // A new QImage holds undefined pixels, and the shadow is made from this image.
        lines.fill(Qt::transparent);
        QPainter inner(&lines);
        paintLines(inner);
        // Painting has to be finished before the image is read for the shadow.
        inner.end();
        p.drawImage(QPointF(0, 1), softShadowOf(lines, withOpacity(QColor(Qt::black), 0.22), 7));
        p.drawImage(QPointF(0, 0), lines);
    });
}

// Stacks the lines from the top: stage at 0, name at 14 + 6 = 20, status at 20 + 42 + 6 = 68. The
// last ends at 86, which is totalHeight, so a changed line height has to go through the header's
// constants.
void CompanionLines::paintLines(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const bool wilted = m_garden.isWilted();
    double y = 0;
    const double w = width();
    paintEyebrow(painter, QString::fromStdString(home::stageLine(m_garden.stage())), QRectF(0, y, w, stageLine),
                 stageColour(wilted, m_day), Qt::AlignCenter);
    y += stageLine + gap;
    paintLine(painter, QString::fromUtf8(m_garden.stageName().data()), QRectF(0, y, w, nameLine),
              roundedFont(34, QFont::DemiBold), DOV::C::fg1, Qt::AlignCenter);
    y += nameLine + gap;

    const auto status = home::statusLine(m_garden);
    const QRectF line(0, y, w, statusLine);
    switch (status.kind) {
    case home::StatusLine::Kind::wilted:
        paintLine(painter, QString::fromStdString(status.text), line, uiFont(13),
                  m_day ? QColor(Qt::white) : colorFromHex(0xFF9C9C), Qt::AlignCenter);
        break;
    case home::StatusLine::Kind::firstMorning:
        paintLine(painter, QString::fromStdString(status.text), line, uiFont(13), m_day ? whiteAt(0.9) : DOV::C::fg2,
                  Qt::AlignCenter);
        break;
    case home::StatusLine::Kind::streak: {
        const QString streak = QString::fromStdString(status.text);
        const QString dot = QStringLiteral("\u00B7");
        const QString progress = QString::fromStdString(status.progress);
        const QFont bold = uiFont(13, QFont::DemiBold);
        const QFont regular = uiFont(13);
        // The row is measured before it is drawn so that it can be centred as a whole. With a
        // streak 80 wide, a dot 4 and progress 60, the total is 17 + 6 + 80 + 6 + 4 + 6 + 60 =
        // 179; in a width of 300 the sun starts at 60.5 and the streak at 83.5. These sums must
        // match the steps of x below.
        double total = 17 + 6 + textWidth(streak, bold);
        if (!progress.isEmpty())
            total += 6 + textWidth(dot, regular) + 6 + textWidth(progress, regular);
        double x = (w - total) / 2;
        paintSymbol(painter, QStringLiteral("sun.max.fill"), QRectF(x, line.center().y() - 8.5, 17, 17), DOV::C::gold);
        x += 17 + 6;
        // The extra point widens only the rectangle; x moves on by the measured width alone, so
        // the centring holds.
        paintLine(painter, streak, QRectF(x, y, textWidth(streak, bold) + 1, statusLine), bold,
                  m_day ? QColor(Qt::white) : DOV::C::amberText);
        x += textWidth(streak, bold) + 6;
        if (!progress.isEmpty()) {
            paintLine(painter, dot, QRectF(x, y, textWidth(dot, regular) + 1, statusLine), regular,
                      m_day ? whiteAt(0.6) : DOV::C::fg4);
            x += textWidth(dot, regular) + 6;
            paintLine(painter, progress, QRectF(x, y, textWidth(progress, regular) + 1, statusLine), regular,
                      m_day ? whiteAt(0.9) : DOV::C::fg2);
        }
        break;
    }
    }
}

} // namespace quellora::ui
