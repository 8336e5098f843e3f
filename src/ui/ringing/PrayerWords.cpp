/*
 * Shows the prayer's words, computing text and opacity from the clock whenever they are needed
 * instead of running an animation. set() stores the start, the length and the done flag, and
 * PrayerLines::line turns the seconds since the start into a text and its strength. A timer asks
 * for a repaint every 100 ms, but only between the show and hide events. Once the prayer is done,
 * a fixed phrase at full opacity takes over. The text becomes a painter path, so its shadow and
 * its fill share one outline.
 */
#include "ui/ringing/PrayerWords.h"

#include "core/ringing/PrayerLines.h"
#include "core/time/Calendar.h"
#include "ui/design/Blur.h"
#include "ui/design/Dov.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <cmath>

namespace quellora::ui {

namespace {

constexpr QColor textColour = colorFromHex(0xFFF4E2);
constexpr qreal lineGap = 5;
constexpr int tickMillis = 100;

// A book face for the prayers: the first serif family installed.
QFont serifFont(qreal size)
{
    // The static runs the search once, on the first call; later calls reuse the family it found.
    // If none of these is installed, the serif style hint below guides Qt's choice.
    static const QString family = [] {
        const QStringList families = QFontDatabase::families();
        for (const char* wanted : {"Noto Serif", "DejaVu Serif", "Liberation Serif", "FreeSerif"})
            if (families.contains(QString::fromLatin1(wanted)))
                return QString::fromLatin1(wanted);
        return QString();
    }();
    QFont font(family);
    font.setStyleHint(QFont::Serif);
    font.setPixelSize(static_cast<int>(std::lround(size)));
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// The text broken into centred lines `width` wide, as one path.
QPainterPath textPath(const QString& text, const QFont& font, qreal width, qreal& height)
{
    QTextLayout layout(text, font);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QPainterPath path;
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // A wrapped line can end in the space it broke at; left in, that space would count in the
        // width and push the line off centre.
        const QString part = text.mid(line.textStart(), line.textLength()).trimmed();
        const qreal partWidth = QFontMetricsF(font).horizontalAdvance(part);
        // addText() takes the left end of the baseline, hence the centring by hand and the ascent
        // added to the line's top.
        path.addText((width - partWidth) / 2, y + line.ascent(), font, part);
        y += line.height() + lineGap;
    }
    layout.endLayout();
    height = y > 0 ? y - lineGap : 0;
    return path;
}

} // namespace

PrayerWords::PrayerWords(const Clock& clock, TimePoint start, double totalSeconds, bool done, QWidget* parent)
    : QWidget(parent), m_clock(clock), m_start(start), m_total(totalSeconds), m_done(done)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_tick.setInterval(tickMillis);
    connect(&m_tick, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    refreshAccessibleName();
}

void PrayerWords::set(TimePoint start, double totalSeconds, bool done)
{
    m_start = start;
    m_total = totalSeconds;
    m_done = done;
    refreshAccessibleName();
    update();
}

void PrayerWords::refreshAccessibleName()
{
    setAccessibleName(m_done ? QString::fromLatin1(donePhrase) : QStringLiteral("Prayer"));
}

double PrayerWords::secondsIn() const
{
    // In doubles: a start far in the past must not overflow the subtraction.
    return (static_cast<double>(m_clock.now().time_since_epoch().count()) -
            static_cast<double>(m_start.time_since_epoch().count())) / 1000.0;
}

QString PrayerWords::shownText() const
{
    if (m_done)
        return QString::fromLatin1(donePhrase);
    return QString::fromStdString(PrayerLines::line(secondsIn(), m_total, m_lines).text);
}

double PrayerWords::shownOpacity() const
{
    if (m_done)
        return 1;
    return PrayerLines::line(secondsIn(), m_total, m_lines).opacity;
}

QSize PrayerWords::sizeHint() const
{
    return {textWidth, 120};
}

void PrayerWords::showEvent(QShowEvent*)
{
    // Chosen from the start known at the first show; once there are lines, a later set() with
    // another start does not replace them.
    if (m_lines.empty())
        m_lines = PrayerLines::lines(m_start, m_start, Calendar::current());
    m_tick.start();
}

void PrayerWords::hideEvent(QHideEvent*)
{
    m_tick.stop();
}

void PrayerWords::paintEvent(QPaintEvent*)
{
    const double opacity = shownOpacity();
    const QString text = shownText();
    if (opacity <= 0 || text.isEmpty())
        return;
    const QFont font = serifFont(19);
    qreal textHeight = 0;
    QPainterPath path = textPath(text, font, textWidth, textHeight);
    // Centres the block in the widget: at the 320 width PrayerView gives it, the text starts (320
    // - 210) / 2 = 55 from the left.
    path.translate((width() - textWidth) / 2.0, (height() - textHeight) / 2);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity);
    // Goes down before the letters so that they cover it. The alpha is 0.35 * 255 = 89.25, rounded
    // to 89.
    paintShadow(painter, path, QColor(0, 0, 0, static_cast<int>(std::lround(0.35 * 255))), 6, QPointF(0, 1));
    painter.setPen(Qt::NoPen);
    painter.setBrush(textColour);
    painter.drawPath(path);
}

} // namespace quellora::ui
