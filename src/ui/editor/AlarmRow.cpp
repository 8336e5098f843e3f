/*
 * Paints one alarm as a card and turns clicks, the switch and the context menu into calls on the
 * owner's callbacks. The card has three columns: the time, two lines of text and the switch, which
 * is a child widget placed by hand. The measuring methods and paintEvent() share fonts, gaps and
 * constants, and must change together, because showsSound() decides from the measured width what
 * the painter then draws. The alarm is a copy the row never alters, while the clock and calendar
 * are asked at the moment of painting or opening the menu.
 */
#include "ui/editor/AlarmRow.h"

#include "core/model/TimeOfDay.h"
#include "ui/design/ContinuousRect.h"
#include "ui/design/Dov.h"
#include "ui/design/Fonts.h"
#include "ui/design/Symbols.h"
#include "ui/design/Toggle.h"

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace quellora::ui {

namespace {

constexpr double padX = 18;
constexpr double padY = 14;
constexpr double timeColumnWidth = 128;
constexpr double rowSpacing = 14;
constexpr double metaFontSize = 11.5;
constexpr double metaSymbol = 9;
const QString sep = QStringLiteral("\u2022");

// Used both to measure the time column and to paint it. The negative letter spacing changes the
// text's width, so measuring with another font would misplace the column.
QFont timeFont()
{
    QFont font = uiFont(40, QFont::ExtraLight);
    font.setLetterSpacing(QFont::AbsoluteSpacing, -1.2);
    return font;
}

QFont badgeFont()
{
    QFont font = uiFont(9, QFont::Black);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    return font;
}

// Symbol, gap of 3, then text: a text 40 wide makes 9 + 3 + 40 = 52. paintEvent() advances by the
// same steps.
double itemWidth(const editor::MetaItem& item, const QFontMetricsF& metrics)
{
    return metaSymbol + 3 + metrics.horizontalAdvance(QString::fromStdString(item.text));
}

} // namespace

// The clock is held by reference and has to outlive the row. Empty callbacks are allowed; each one
// is tested before it is called.
AlarmRow::AlarmRow(Alarm alarm, bool use24Hour, Callbacks callbacks, const Clock& clock,
                   std::function<Calendar()> calendar, QWidget* parent)
    : QWidget(parent)
    , m_alarm(std::move(alarm))
    , m_use24Hour(use24Hour)
    , m_callbacks(std::move(callbacks))
    , m_clock(clock)
    , m_calendar(std::move(calendar))
{
    setObjectName(QStringLiteral("alarmRow"));
    const QString time = QString::fromStdString(m_alarm.formattedTime(m_use24Hour));
    m_toggle = new DOVToggle(QStringLiteral("Alarm at ") + time, m_alarm.isEnabled, this);
    m_toggle->setObjectName(QStringLiteral("alarmRowToggle"));
    // The row keeps showing the stored value; the owner redraws after a change.
    connect(m_toggle, &DOVToggle::clicked, this, [this](bool on) {
        if (m_callbacks.onToggle)
            m_callbacks.onToggle(on);
    });
    setAccessibleName(time);
}

// Two paddings of 14 and 50 for the content give a height of 78.
QSize AlarmRow::sizeHint() const
{
    return {560, static_cast<int>(padY * 2 + 50)};
}

double AlarmRow::timeWidth() const
{
    // As wide as the widest time of the clock format, so every row's texts
    // start in one column whatever its own time is.
    static const auto widest = [](bool use24Hour) {
        const QFontMetricsF metrics(timeFont());
        double width = 0;
        for (int hour = 0; hour < 24; ++hour)
            for (int minute = 0; minute < 60; ++minute)
                width = std::max(
                    width, metrics.horizontalAdvance(QString::fromStdString(formatTimeOfDay(hour, minute, use24Hour))));
        return width;
    };
    // Each format measures 24 × 60 = 1440 strings, so both results are computed once, on the first
    // call, and kept for the life of the program. The interface font must therefore be ready
    // before the first row is measured.
    static const double widest12 = widest(false);
    static const double widest24 = widest(true);
    // The 2 is slack beyond the measured text. A widest time of 120 gives 122 and so the minimum
    // of 128, while one of 140 gives 142.
    return std::max(timeColumnWidth, (m_use24Hour ? widest24 : widest12) + 2);
}

// With the minimum time column this is 18 + 128 + 14 = 160.
double AlarmRow::textColumnLeft() const
{
    return padX + timeWidth() + rowSpacing;
}

// What is left after both paddings, the time, the two gaps and the switch: a row 560 wide with a
// switch of 40 and a time column of 128 leaves 328. A very narrow row gives a negative number,
// which showsSound() reads as "does not fit" and paintEvent() raises to zero.
double AlarmRow::textColumnWidth() const
{
    return width() - 2 * padX - timeWidth() - rowSpacing - rowSpacing - m_toggle->width();
}

// Separators stand only between items, so three items have two, each with 6 on either side. The
// sum has to match the steps of the summary loop in paintEvent().
double AlarmRow::metaWidth(bool showSound) const
{
    const QFontMetricsF metrics(uiFont(metaFontSize));
    const auto items = editor::metaItems(m_alarm, showSound);
    double total = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            total += 6 + metrics.horizontalAdvance(sep) + 6;
        total += itemWidth(items[i], metrics);
    }
    return total;
}

bool AlarmRow::showsSound() const
{
    return metaWidth(true) <= textColumnWidth();
}

// No layout manages the switch. It is centred vertically with its right edge 18 from the row's
// edge, so a switch 24 high in a row of 78 sits at y = 27. textColumnWidth() reads the width set
// here.
void AlarmRow::resizeEvent(QResizeEvent*)
{
    const QSize hint = m_toggle->sizeHint();
    m_toggle->setGeometry(width() - static_cast<int>(padX) - hint.width(), (height() - hint.height()) / 2, hint.width(),
                          hint.height());
}

void AlarmRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half of the 0.5 border falls outside its path, so an inset of 0.25 keeps the whole line
    // within the widget.
    const QRectF card = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
    const QPainterPath shape = continuousRoundedRect(card, 16);
    if (m_alarm.isEnabled)
        painter.fillPath(shape, DOV::C::glass1);
    painter.setPen(QPen(DOV::C::glassBorder, 0.5));
    painter.drawPath(shape);

    // Set after the card is drawn, so a disabled alarm dims its texts but not its border; the fill
    // was already left out above.
    painter.setOpacity(m_alarm.isEnabled ? 1.0 : 0.55);
    const QRectF content = QRectF(rect()).adjusted(padX, padY, -padX, -padY);

    painter.setFont(timeFont());
    painter.setPen(DOV::C::fg1);
    painter.drawText(QRectF(content.left(), content.top(), timeWidth(), content.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(m_alarm.formattedTime(m_use24Hour)));

    const double x0 = textColumnLeft();
    const double columnWidth = std::max(0.0, textColumnWidth());
    const QFont titleFont = uiFont(15, QFont::DemiBold);
    const QFont repeatFont = uiFont(12);
    const QFont metaFont = uiFont(metaFontSize);
    const double titleHeight = QFontMetricsF(titleFont).height();
    const double metaHeight = QFontMetricsF(metaFont).height();
    // Centres the two lines and their gap of 3 as one block: heights of 18 and 14 make 35, which
    // in a row 78 high starts at 39 - 17.5 = 21.5.
    const double top = content.center().y() - (titleHeight + 3 + metaHeight) / 2;

    // Title line: label, repeat summary, skip badge.
    double x = x0;
    const double right = x0 + columnWidth;
    const double titleMid = top + titleHeight / 2;
    // Draws one piece at x and moves x past it, so the order of calls is the order on screen. Each
    // piece is shortened to the room the earlier ones left. The trailing gap of 6 can carry x
    // beyond the right edge, hence the floor of zero.
    auto drawPart = [&](const QString& text, const QFont& font, const QColor& colour) {
        const QFontMetricsF metrics(font);
        const QString shown = metrics.elidedText(text, Qt::ElideRight, std::max(0.0, right - x));
        painter.setFont(font);
        painter.setPen(colour);
        const double w = metrics.horizontalAdvance(shown);
        painter.drawText(QRectF(x, titleMid - metrics.height() / 2, w + 1, metrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, shown);
        x += w + 6;
    };
    if (!m_alarm.label.empty())
        drawPart(QString::fromStdString(m_alarm.label), titleFont, DOV::C::fg1);
    drawPart(QString::fromStdString(m_alarm.repeatSummary()), repeatFont, DOV::C::fg3);
    if (editor::showsSkipBadge(m_alarm, m_clock.now())) {
        const QString badge = QStringLiteral("NEXT SKIPPED");
        const QFontMetricsF metrics(badgeFont());
        // The text gets 6 on each side and 2 above and below, and the pill is centred on the title
        // line.
        const QRectF pill(x, titleMid - (metrics.height() + 4) / 2, metrics.horizontalAdvance(badge) + 12,
                          metrics.height() + 4);
        painter.fillPath(capsule(pill), DOV::C::glass3);
        painter.setFont(badgeFont());
        painter.setPen(DOV::C::amberText);
        painter.drawText(pill, Qt::AlignCenter, badge);
    }

    // Summary line, dropping the sound when it does not fit.
    const QFontMetricsF metrics(metaFont);
    const auto items = editor::metaItems(m_alarm, showsSound());
    // Back to the column's left edge for the second line; x was moved along by the title line.
    x = x0;
    const double metaMid = top + titleHeight + 3 + metaHeight / 2;
    painter.setFont(metaFont);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) {
            painter.setPen(DOV::C::fg4);
            const double w = metrics.horizontalAdvance(sep);
            painter.drawText(QRectF(x + 6, metaMid - metaHeight / 2, w + 1, metaHeight), Qt::AlignCenter, sep);
            x += 6 + w + 6;
        }
        paintSymbol(painter, QString::fromStdString(items[i].symbol),
                    QRectF(x, metaMid - metaSymbol / 2, metaSymbol, metaSymbol), DOV::C::fg3);
        x += metaSymbol + 3;
        // Only the text is shortened, never its symbol. This still matters without the sound,
        // since the remaining items may also be too wide.
        const QString text =
            metrics.elidedText(QString::fromStdString(items[i].text), Qt::ElideRight, std::max(0.0, right - x));
        painter.setPen(DOV::C::fg3);
        const double w = metrics.horizontalAdvance(text);
        painter.drawText(QRectF(x, metaMid - metaHeight / 2, w + 1, metaHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         text);
        x += w;
    }
}

void AlarmRow::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
}

// A tap needs a left press and a left release, both on the row: pressing and then dragging off
// before letting go does nothing. The flag is cleared before the callback, which comes last
// because the owner may replace the row in response.
void AlarmRow::mouseReleaseEvent(QMouseEvent* event)
{
    const bool tap = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (tap && m_callbacks.onTap)
        m_callbacks.onTap();
}

// The wording, order and choice of items come from editor::rowMenu(); this method only ties each
// one to a callback. The callbacks are copied into the actions, so these do not read the row again
// when triggered.
QMenu* AlarmRow::buildMenu(QWidget* parent) const
{
    auto* menu = new QMenu(parent);
    const TimePoint now = m_clock.now();
    const Calendar calendar = m_calendar ? m_calendar() : Calendar::utc();
    const auto items = editor::rowMenu(m_alarm, now, calendar);
    for (const auto& item : items) {
        std::function<void()> run;
        switch (item.action) {
        case editor::RowAction::edit:
            run = m_callbacks.onTap;
            break;
        case editor::RowAction::preview:
            run = m_callbacks.onPreview;
            break;
        case editor::RowAction::duplicate:
            run = m_callbacks.onDuplicate;
            break;
        case editor::RowAction::clearSkip:
            run = m_callbacks.onClearSkip;
            break;
        // The two items differ in what the menu says; the owner gets the same call for both.
        case editor::RowAction::skipToday:
        case editor::RowAction::skipNext:
            run = m_callbacks.onSkipNext;
            break;
        case editor::RowAction::remove:
            // Added before the item itself, which is appended after the switch, so the line stands
            // above the delete entry.
            menu->addSeparator();
            run = m_callbacks.onDelete;
            break;
        }
        QAction* action = menu->addAction(QString::fromStdString(item.text));
        if (!item.symbol.empty())
            action->setIcon(
                symbolIcon(QString::fromStdString(item.symbol), 16, menu->palette().color(QPalette::WindowText)));
        QObject::connect(action, &QAction::triggered, menu, [run] {
            if (run)
                run();
        });
    }
    return menu;
}

void AlarmRow::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = buildMenu(this);
    // popup() returns while the menu is still open, so the menu has to free itself on closing.
    // Otherwise every right click would leave another one attached to the row.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

} // namespace quellora::ui
