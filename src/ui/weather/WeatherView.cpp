/*
 * Builds the weather screen as a scrolling column of widgets. The constructor sets up the frame
 * once, with header, scroll area and width-limited column, and connects the change signals to
 * rebuild(). That method empties the column and fills it again from the sources, so no widget is
 * ever updated in place. The card builders return a widget that has no parent yet, or null when
 * the forecast or the alarm gives them nothing to show, and rebuild() adds those that exist. Two
 * small local widgets paint what a plain label does not offer: a symbol and a line of mixed type
 * sizes.
 */
#include "ui/design/SkyScrollArea.h"
#include "ui/weather/WeatherView.h"

#include "core/weather/HomeWeather.h"
#include "ui/design/Dov.h"
#include "ui/design/EyebrowCard.h"
#include "ui/design/Fonts.h"
#include "ui/design/TextStyle.h"
#include "ui/shell/NavHeader.h"
#include "ui/weather/WeatherHourSlot.h"
#include "ui/weather/WeatherScreenText.h"
#include "ui/weather/WeatherSymbols.h"
#include "ui/weather/WeatherWearChips.h"
#include "ui/weather/WeatherWeek.h"

#include <QFontMetricsF>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace quellora::ui {

namespace {

constexpr int columnWidth = 640;
// Count times step has to stay 24 to match the "24 hours" title of the card.
constexpr int hourStripCount = 8;
constexpr int hourStripStep = 3;

QString fromView(std::string_view text)
{
    // A string_view need not end in a zero byte, so its length goes along; the bytes are read as
    // UTF-8.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Every text of this screen is shown as written: the city comes from the
// network, and no text here is ever read as markup.
QLabel* plainLabel(const QString& text, const QFont& font, const QColor& colour, const char* name = nullptr)
{
    // Has no parent yet: the layout it is added to passes it on to the widget that layout belongs
    // to, which then deletes it.
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    styleLabel(label, font, colour);
    if (name)
        label->setObjectName(QString::fromLatin1(name));
    return label;
}

// A weather symbol in its own colours, centred in a fixed frame.
class WeatherSymbolView final : public QWidget {
public:
    // `size` is the side of the drawing and `frame` the fixed size of the widget around it, so the
    // space a symbol takes in a row does not depend on its drawing.
    WeatherSymbolView(QString name, qreal size, QSize frame) : m_name(std::move(name)), m_size(size)
    {
        setObjectName(QStringLiteral("weatherSymbol"));
        setAccessibleName(m_name);
        setAttribute(Qt::WA_TranslucentBackground);
        setFixedSize(frame);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Converted to QRectF first for the true middle: 10 in a frame 20 wide, where
        // QRect::center() rounds to 9.
        const QPointF centre = QRectF(rect()).center();
        paintWeatherSymbol(painter, m_name, QRectF(centre.x() - m_size / 2, centre.y() - m_size / 2, m_size, m_size));
    }

private:
    QString m_name;
    qreal m_size;
};

// Texts of different sizes side by side on one baseline.
class BaselineRow final : public QWidget {
public:
    struct Part {
        QString text;
        QFont font;
        QColor colour;
    };

    BaselineRow(std::vector<Part> parts, qreal spacing) : m_parts(std::move(parts)), m_spacing(spacing)
    {
        setObjectName(QStringLiteral("alarmHourTexts"));
        // Works here because m_parts is already filled by the initialiser list; the parameter
        // `parts` has been moved from.
        setAccessibleName(text());
        setAttribute(Qt::WA_TranslucentBackground);
        // Fixed in both directions, so the layout gives the row exactly its sizeHint(). That hint
        // and paintEvent() must therefore measure the texts in the same way.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    QString text() const
    {
        QStringList texts;
        for (const Part& part : m_parts)
            texts << part.text;
        return texts.join(QLatin1Char(' '));
    }

    QSize sizeHint() const override
    {
        qreal width = 0;
        for (const Part& part : m_parts)
            width += QFontMetricsF(part.font).horizontalAdvance(part.text);
        // Gaps lie between the parts only: three parts at spacing 8 add 16. The lower bound of 1
        // keeps the unsigned subtraction from wrapping round when there are no parts.
        width += m_spacing * static_cast<qreal>(std::max<std::size_t>(m_parts.size(), 1) - 1);
        // Rounded up, since a fraction cut off would clip the last text.
        return QSize(static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(ascent() + descent())));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // Centres the block of greatest ascent plus greatest descent, then goes down by the ascent
        // to the common baseline. With height 40, ascent 28 and descent 7 the baseline lies at 2.5
        // + 28 = 30.5.
        const qreal baseline = (height() - ascent() - descent()) / 2 + ascent();
        qreal x = 0;
        for (const Part& part : m_parts) {
            painter.setFont(part.font);
            painter.setPen(part.colour);
            // Drawing at a point, not in a rectangle, puts the baseline at that y, which is what
            // lines up the different sizes.
            painter.drawText(QPointF(x, baseline), part.text);
            x += QFontMetricsF(part.font).horizontalAdvance(part.text) + m_spacing;
        }
    }

private:
    // The greatest ascent and the greatest descent may come from different fonts, so each is
    // sought on its own over all parts.
    qreal ascent() const
    {
        qreal most = 0;
        for (const Part& part : m_parts)
            most = std::max(most, QFontMetricsF(part.font).ascent());
        return most;
    }
    qreal descent() const
    {
        qreal most = 0;
        for (const Part& part : m_parts)
            most = std::max(most, QFontMetricsF(part.font).descent());
        return most;
    }

    std::vector<Part> m_parts;
    qreal m_spacing;
};

} // namespace

// The forecast cache is held by reference and the state signal by pointer, so neither may be
// destroyed while the screen still uses it. Past the initialiser list only m_sources may be read,
// as `sources` has been moved from.
WeatherView::WeatherView(Router& router, const Clock& clock, Sources sources, QWidget* parent)
    : SkyScreen(clock, nullptr, parent), m_sources(std::move(sources))
{
    setObjectName(QStringLiteral("weatherView"));

    auto* page = new QWidget;
    auto* stack = new QVBoxLayout(page);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(new NavHeader(QStringLiteral("Weather"), router));

    auto* scroll = skyScrollArea();
    scroll->setObjectName(QStringLiteral("weatherScroll"));
    auto* holder = new QWidget;
    auto* centring = new QHBoxLayout(holder);
    centring->setContentsMargins(0, 0, 0, 0);
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("weatherColumn"));
    // In a wider window the column stops growing here and the surrounding layout centres it.
    column->setMaximumWidth(columnWidth);
    // The one layout kept as a member, because rebuild() replaces only what is inside it; header
    // and scroll area stay.
    m_column = new QVBoxLayout(column);
    m_column->setContentsMargins(24, 24, 24, 24);
    m_column->setSpacing(20);
    centring->addWidget(column);
    scroll->setWidget(holder);
    // The scroll area fills its widget's background by default; the sky shows through.
    holder->setAutoFillBackground(false);
    stack->addWidget(scroll, 1);
    page->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setContent(page);

    // Connected only now that m_column is set, since rebuild() uses it without a check.
    m_weatherChanged = m_sources.weather.changed.connect([this] { rebuild(); });
    if (m_sources.stateChanged)
        m_stateChanged = m_sources.stateChanged->connect([this] { rebuild(); });
    // The first fill, so that the screen has content before either signal has fired.
    rebuild();
}

void WeatherView::showEvent(QShowEvent* event)
{
    SkyScreen::showEvent(event);
    // Fetches only when the cached forecast has gone stale; a new one comes
    // back through the cache's change signal.
    m_sources.weather.refresh();
}

// Asked again on each rebuild rather than stored, so a changed calendar takes effect with the next
// one.
Calendar WeatherView::currentCalendar() const
{
    return m_sources.calendar ? m_sources.calendar() : Calendar::current();
}

// Takes settings, moment and calendar once and passes the same values to the builders, so the
// cards cannot disagree about which day is today, even when midnight falls during the rebuild.
void WeatherView::rebuild()
{
    // takeAt() hands the item over to the caller and gives null once the layout is empty, which
    // ends the loop.
    while (QLayoutItem* item = m_column->takeAt(0)) {
        // At once: rebuilding follows the cache or the store, never an event
        // of one of the screen's own children.
        delete item->widget();
        // Deleted after its widget, which is reached through the item. The stretch at the end has
        // no widget, and deleting null does nothing.
        delete item;
    }
    const auto info = m_sources.weather.info();
    if (!info) {
        auto* off = plainLabel(QStringLiteral("Weather is off."), uiFont(15, QFont::Medium), DOV::C::fg2, "weatherOff");
        off->setContentsMargins(0, 96, 0, 0); // 120 with the column's own 24
        m_column->addWidget(off, 0, Qt::AlignHCenter);
        m_column->addStretch(1);
        return;
    }
    const Settings settings = m_sources.settings ? m_sources.settings() : Settings{};
    const TimePoint now = clock().now();
    const Calendar calendar = currentCalendar();
    m_column->addWidget(buildNow(*info, settings));
    // The braces call the builders from left to right, which is also the order on screen; a null
    // card is skipped and leaves no gap.
    for (QWidget* card : {buildAlarmCard(*info, settings, now, calendar),
                          buildHoursCard(*info, settings, now, calendar), buildWeekCard(*info, settings)})
        if (card)
            m_column->addWidget(card);
    // Takes up the spare height, so that a short column stays at the top.
    m_column->addStretch(1);
}

// Unlike the other builders this one always returns a widget. Only its city line and its high and
// low line can drop out, when the forecast has no city or no days.
QWidget* WeatherView::buildNow(const WeatherInfo& info, const Settings& settings)
{
    auto* section = new QWidget;
    section->setObjectName(QStringLiteral("weatherNow"));
    auto* stack = new QVBoxLayout(section);
    stack->setContentsMargins(0, 12, 0, 12);
    stack->setSpacing(4);

    if (!info.city.empty())
        stack->addWidget(
            plainLabel(QString::fromStdString(info.city), uiFont(15, QFont::DemiBold), whiteAt(0.9), "weatherCity"), 0,
            Qt::AlignHCenter);
    stack->addWidget(plainLabel(QString::fromStdString(WeatherInfo::degrees(info.tempC, settings.useFahrenheit)),
                                roundedFont(84, QFont::Thin), Qt::white, "weatherTemperature"),
                     0, Qt::AlignHCenter);

    auto* conditions = new QWidget;
    auto* row = new QHBoxLayout(conditions);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(7);
    // The second argument asks for the night form of the symbol, hence the negated isDay.
    row->addWidget(new WeatherSymbolView(fromView(WeatherInfo::symbol(info.code, !info.isDay)), 17, QSize(20, 20)), 0,
                   Qt::AlignVCenter);
    row->addWidget(plainLabel(fromView(WeatherInfo::summary(info.code)), uiFont(16, QFont::Medium), whiteAt(0.9),
                              "weatherSummary"),
                   0, Qt::AlignVCenter);
    stack->addWidget(conditions, 0, Qt::AlignHCenter);

    if (!info.days.empty()) {
        const auto& today = info.days.front();
        const QString highLow = QStringLiteral("H ")
                                + QString::fromStdString(WeatherInfo::degrees(today.highC, settings.useFahrenheit))
                                + QStringLiteral("   L ")
                                + QString::fromStdString(WeatherInfo::degrees(today.lowC, settings.useFahrenheit));
        stack->addWidget(plainLabel(highLow, uiFont(13, QFont::DemiBold), whiteAt(0.7), "weatherHighLow"), 0,
                         Qt::AlignHCenter);
    }

    // One effect on the section shadows all the labels inside it, and the section takes ownership.
    // The alpha is 18 percent of 255, rounded: 45.9 + 0.5 is cut to 46.
    auto* shadow = new QGraphicsDropShadowEffect(section);
    shadow->setBlurRadius(16);
    shadow->setOffset(0, 2);
    shadow->setColor(QColor(0, 0, 0, static_cast<int>(0.18 * 255 + 0.5)));
    section->setGraphicsEffect(shadow);
    return section;
}

// Returns null without a coming alarm, or when the forecast yields no hour for it. Both checks
// come before the first widget is created, so an early return leaves nothing to delete.
QWidget* WeatherView::buildAlarmCard(const WeatherInfo& info, const Settings& settings, TimePoint now,
                                     const Calendar& calendar)
{
    const auto alarm = m_sources.nextAlarm ? m_sources.nextAlarm(now) : std::nullopt;
    if (!alarm)
        return nullptr;
    const auto hour = info.hour(*alarm, now, calendar);
    if (!hour)
        return nullptr;

    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    row->addWidget(new WeatherSymbolView(fromView(WeatherInfo::symbol(hour->code, !hour->isDay)), 34, QSize(44, 40)), 0,
                   Qt::AlignVCenter);
    std::vector<BaselineRow::Part> texts{
        {QString::fromStdString(WeatherInfo::degrees(hour->tempC, settings.useFahrenheit)),
         roundedFont(30, QFont::Bold), Qt::white},
        {fromView(WeatherInfo::summary(hour->code)), uiFont(15, QFont::Medium), DOV::C::fg2},
    };
    // Shown from 30 percent on, the same limit as in the rows of WeatherWeek: 29 adds no text, 30
    // adds "30%".
    if (hour->rainChance >= 30)
        texts.push_back({QStringLiteral("%1%").arg(hour->rainChance), uiFont(13, QFont::DemiBold), rainColour});
    row->addWidget(new BaselineRow(std::move(texts), 8), 0, Qt::AlignVCenter);
    row->addStretch(1);
    // The advice is for the hour of the alarm, not for the present weather.
    auto* chips = new WeatherWearChips(info.wear(*alarm, now, calendar));
    chips->setObjectName(QStringLiteral("alarmWear"));
    row->addWidget(chips, 0, Qt::AlignVCenter);

    auto* card = new DOVSectionCard(alarmDayText(*alarm, now, calendar, settings.use24HourClock), content);
    card->setObjectName(QStringLiteral("weatherAlarmCard"));
    return card;
}

QWidget* WeatherView::buildHoursCard(const WeatherInfo& info, const Settings& settings, TimePoint now,
                                     const Calendar& calendar)
{
    // Starts at the present hour of the user's calendar, the same calendar that later finds the
    // weekday for a midnight cell.
    const auto strip = info.ahead(calendar.components(now).hour, hourStripCount, hourStripStep);
    // A strip with a "Now" cell alone would add nothing to the conditions above it.
    if (strip.size() < 2)
        return nullptr;
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (std::size_t i = 0; i < strip.size(); ++i) {
        // Only the first cell is "Now"; the others get their label from stripHourLabel(), which
        // writes a weekday at midnight.
        const QString label =
            i == 0 ? QStringLiteral("Now") : stripHourLabel(strip[i], now, calendar, settings.use24HourClock);
        auto* slot = new WeatherHourSlot(HourSlotLook{strip[i], label, settings.useFahrenheit, true});
        slot->setObjectName(QStringLiteral("hourSlot%1").arg(i));
        // Equal shares of the width, however wide each cell's content.
        slot->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        slot->setMinimumWidth(1);
        row->addWidget(slot, 1);
    }
    auto* card = new DOVSectionCard(QStringLiteral("24 hours"), content);
    card->setObjectName(QStringLiteral("weatherHoursCard"));
    return card;
}

// Below two days there is nothing beyond today, whose high and low buildNow() already shows.
QWidget* WeatherView::buildWeekCard(const WeatherInfo& info, const Settings& settings)
{
    if (info.days.size() < 2)
        return nullptr;
    auto* card = new DOVSectionCard(QStringLiteral("7 days"), new WeatherWeek(info.days, settings.useFahrenheit));
    card->setObjectName(QStringLiteral("weatherWeekCard"));
    return card;
}

} // namespace quellora::ui
