/*
 * Draws the header row of a screen and its Back button, both painted by hand. The layout places
 * only the button and the optional trailing widget; the header paints the title itself, which
 * keeps it centred whatever stands at the sides. Size hints and painting use the same constants
 * and fonts, so a change to one must be matched in the other. A click goes straight to the router,
 * which is held by reference and must outlive the header.
 */
#include "ui/shell/NavHeader.h"

#include "core/shell/Router.h"
#include "ui/design/Dov.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace quellora::ui {

namespace {

constexpr int titleSize = 15;
constexpr int backSize = 13;
constexpr int backPadX = 12;
constexpr int backPadY = 7;
constexpr int backSpacing = 4;
constexpr int headerPadX = 24;
constexpr int headerPadY = 16;

QFont chevronFont()
{
    return interfaceFont(backSize, QFont::DemiBold);
}

// The chevron is drawn as a stroke about as wide as a semibold glyph.
QSizeF chevronSize()
{
    const QFontMetricsF metrics(chevronFont());
    return {metrics.height() * 0.36, metrics.capHeight()};
}

} // namespace

// Works on a copy of the application font, so the family follows the application while size and
// weight are replaced.
QFont interfaceFont(int pointSize, int weight)
{
    QFont font = QApplication::font();
    font.setPixelSize(pointSize);
    font.setWeight(static_cast<QFont::Weight>(weight));
    return font;
}

BackButton::BackButton(QWidget* parent) : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("navBack"));
    setText(QStringLiteral("Back"));
    setCursor(Qt::PointingHandCursor);
    // Tab reaches the button but a click does not give it the focus, so the focus ring is not
    // brought up by the mouse.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// The size policy is fixed, so this hint is the button's size. The chevron's width is rounded up
// to leave the text its full room: a chevron 6.2 wide and a text 30 wide give 12 * 2 + 7 + 4 + 30
// = 65.
QSize BackButton::sizeHint() const
{
    const QFontMetrics metrics(interfaceFont(backSize, QFont::Normal));
    const auto chevron = chevronSize();
    const int width =
        backPadX * 2 + static_cast<int>(std::ceil(chevron.width())) + backSpacing + metrics.horizontalAdvance(text());
    return {width, backPadY * 2 + metrics.height()};
}

void BackButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    painter.setPen(Qt::NoPen);
    painter.setBrush(isDown() ? DOV::C::glass3 : DOV::C::glass2);
    painter.drawRoundedRect(bounds, bounds.height() / 2, bounds.height() / 2);

    const auto chevron = chevronSize();
    const double midY = bounds.center().y();
    QPainterPath path;
    // The stroke runs from the upper right to the tip at the left padding and back to the lower
    // right.
    path.moveTo(backPadX + chevron.width(), midY - chevron.height() / 2);
    path.lineTo(backPadX, midY);
    path.lineTo(backPadX + chevron.width(), midY + chevron.height() / 2);
    // This pen also gives the text below its colour.
    QPen pen(DOV::C::fg2, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);

    painter.setFont(interfaceFont(backSize, QFont::Normal));
    // The rectangle reaches past the right edge, which does no harm because the text is aligned to
    // its left.
    const QRectF textRect(backPadX + chevron.width() + backSpacing, 0, bounds.width(), bounds.height());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text());
    if (hasFocus()) {
        painter.setPen(QPen(DOV::C::fg3, 1));
        painter.setBrush(Qt::NoBrush);
        // Half a pixel inwards, the one pixel line lies wholly inside the widget instead of being
        // cut at its edge.
        painter.drawRoundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), bounds.height() / 2, bounds.height() / 2);
    }
}

NavHeader::NavHeader(const QString& title, Router& router, QWidget* trailing, QWidget* parent)
    : QWidget(parent), m_title(title), m_back(new BackButton(this)), m_trailing(trailing)
{
    setObjectName(QStringLiteral("navHeader"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(headerPadX, headerPadY, headerPadX, headerPadY);
    row->addWidget(m_back, 0, Qt::AlignVCenter);
    row->addStretch(1);
    // Adding the trailing widget to the row makes it a child of the header, which then owns it.
    if (m_trailing)
        row->addWidget(m_trailing, 0, Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_back, &QAbstractButton::clicked, this, [&router] { router.back(); });
}

void NavHeader::setTitle(const QString& title)
{
    if (title == m_title)
        return;
    m_title = title;
    // A repaint is enough, since the size hint does not depend on the title's text.
    update();
}

// The layout knows nothing of the painted title, so its height is compared here with the widgets'
// heights. A title line of 18 and a button of 30 give 30 + 16 * 2 = 62.
QSize NavHeader::sizeHint() const
{
    const QFontMetrics title(interfaceFont(titleSize, QFont::DemiBold));
    int height = std::max(title.height(), m_back->sizeHint().height());
    if (m_trailing)
        height = std::max(height, m_trailing->sizeHint().height());
    return {QWidget::sizeHint().width(), height + headerPadY * 2};
}

void NavHeader::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(interfaceFont(titleSize, QFont::DemiBold));
    painter.setPen(DOV::C::fg1);
    // Equal padding on both sides keeps the centre that of the whole row. A very long title would
    // run beneath the side widgets, which paint over it.
    painter.drawText(QRectF(rect()).adjusted(headerPadX, headerPadY, -headerPadX, -headerPadY), Qt::AlignCenter,
                     m_title);
}

} // namespace quellora::ui
