/*
 * Paints the logo and the name at the left of the bar and places the buttons and chips from the
 * right edge inwards. The icon buttons and the weather chip draw the same glass capsule, with one
 * set of colours by day and another otherwise. No Qt layout is at work: layOut gives each child
 * its place on a resize, on setDayTone and when the update chip reports a new footprint. A new
 * text in the weather chip, or showing or hiding it, moves nothing until one of these runs.
 */
#include "ui/home/HomeTopBar.h"

#include "ui/design/AppLogo.h"
#include "ui/design/ContinuousRect.h"
#include "ui/design/Dov.h"
#include "ui/design/Fonts.h"
#include "ui/design/Symbols.h"
#include "ui/home/HomePainting.h"
#include "ui/home/UpdateChip.h"
#include "ui/weather/WeatherSymbols.h"

#include <QApplication>
#include <QPainter>

namespace quellora::ui {

namespace {

constexpr int barInsetX = 22;
constexpr int topInset = 14;
constexpr int barSpacing = 10;
constexpr int logoSide = 26;

QColor dayGlass()
{
    return withOpacity(colorFromHex(0x0B2A5C), 0.28);
}

void paintChipGlass(QPainter& painter, const QRectF& rect, bool day)
{
    painter.fillPath(capsule(rect), day ? dayGlass() : DOV::C::glass2);
    painter.setPen(QPen(day ? whiteAt(0.22) : whiteAt(0.09), 0.5));
    painter.setBrush(Qt::NoBrush);
    // The rim is drawn 0.25 inside the edge, half of its 0.5 pen, so that the whole stroke stays
    // within the widget and is not clipped.
    painter.drawPath(capsule(rect.adjusted(0.25, 0.25, -0.25, -0.25)));
}

} // namespace

HomeIconButton::HomeIconButton(const QString& symbol, const QString& help, QWidget* parent)
    : QAbstractButton(parent), m_symbol(symbol)
{
    setToolTip(help);
    // The button shows a symbol and no text, so the help text also serves as its name for screen
    // readers.
    setAccessibleName(help);
    setCursor(Qt::PointingHandCursor);
}

void HomeIconButton::setDayTone(bool day)
{
    // Set again at every refresh of the dashboard: only a change repaints.
    if (day == m_day)
        return;
    m_day = day;
    update();
}

void HomeIconButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintChipGlass(painter, QRectF(rect()), m_day);
    paintSymbol(painter, m_symbol, QRectF(width() / 2.0 - 6.5, height() / 2.0 - 6.5, 13, 13),
                m_day ? whiteAt(0.92) : DOV::C::fg2);
}

WeatherChip::WeatherChip(QWidget* parent) : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("weatherChip"));
    setToolTip(QStringLiteral("Weather"));
    setCursor(Qt::PointingHandCursor);
}

void WeatherChip::setContent(const QString& symbol, const QString& degrees, const QString& summary, bool day)
{
    m_symbol = symbol;
    m_degrees = degrees;
    m_day = day;
    setAccessibleName(QStringLiteral("Weather, ") + degrees + QStringLiteral(", ") + summary);
    // The chip's width follows the degrees text, so its size hint is out of date now.
    updateGeometry();
    update();
}

QSize WeatherChip::sizeHint() const
{
    // Left pad, symbol, gap, text and right pad, with 1 more because the cast cuts fractions off:
    // a text 24.3 wide gives 65.3 and so 65, where 64 would be too narrow. The offsets and the
    // font must stay the same as in paintEvent.
    return {static_cast<int>(11 + 13 + 5 + textWidth(m_degrees, roundedFont(13, QFont::DemiBold)) + 11 + 1), 32};
}

void WeatherChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintChipGlass(painter, QRectF(rect()), m_day);
    paintWeatherSymbol(painter, m_symbol, QRectF(11, height() / 2.0 - 6.5, 13, 13));
    paintLine(painter, m_degrees, QRectF(11 + 13 + 5, 0, width() - 11 - 13 - 5, height()),
              roundedFont(13, QFont::DemiBold), m_day ? whiteAt(0.95) : DOV::C::fg1);
}

HomeTopBar::HomeTopBar(QWidget* parent)
    : QWidget(parent)
    , m_update(new UpdateChip(this))
    , m_weather(new WeatherChip(this))
    , m_stats(new HomeIconButton(QStringLiteral("chart.bar.fill"), QStringLiteral("Stats"), this))
    , m_settings(new HomeIconButton(QStringLiteral("gearshape.fill"), QStringLiteral("Settings"), this))
{
    setObjectName(QStringLiteral("topBar"));
    m_stats->setObjectName(QStringLiteral("statsButton"));
    m_settings->setObjectName(QStringLiteral("settingsButton"));
    // Hidden until there is content to show; layOut then leaves no gap for it.
    m_weather->hide();
    connect(m_update, &UpdateChip::footprintChanged, this, &HomeTopBar::layOut);
}

void HomeTopBar::setDayTone(bool day)
{
    m_stats->setDayTone(day);
    m_settings->setDayTone(day);
    // The weather chip gets its tone through setContent instead. The layout runs even when the
    // tone is unchanged, which picks up a chip that was resized, shown or hidden in the meantime.
    layOut();
}

void HomeTopBar::resizeEvent(QResizeEvent*)
{
    layOut();
}

void HomeTopBar::layOut()
{
    // x is the right edge for the next widget and moves left as they are placed. In a bar 600 wide
    // it starts at 578: the settings button takes 546 to 578 and the statistics button 504 to 536.
    int x = width() - barInsetX;
    auto placeRight = [&](QWidget* w) {
        const QSize hint = w->sizeHint();
        x -= hint.width();
        w->setGeometry(x, topInset + (32 - hint.height()) / 2, hint.width(), hint.height());
        x -= barSpacing;
    };
    placeRight(m_settings);
    placeRight(m_stats);
    // isHidden tells whether the chip itself was hidden. isVisible would also be false while the
    // window is not shown yet, and a layout done then would skip the chip.
    if (!m_weather->isHidden())
        placeRight(m_weather);
    if (!m_update->isHidden())
        placeRight(m_update);
}

void HomeTopBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF logo(barInsetX, topInset + (32 - logoSide) / 2.0, logoSide, logoSide);
    paintAppLogo(painter, logo, QApplication::windowIcon());
    paintLine(painter, QStringLiteral("Quellora"), QRectF(logo.right() + barSpacing, topInset, 200, 32),
              uiFont(15, QFont::DemiBold), DOV::C::fg1);
}

} // namespace quellora::ui
