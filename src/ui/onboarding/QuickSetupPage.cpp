/*
 * Builds the setup page as three glass cards and wires their controls to two different places. The
 * two switches and the weather button write to the shared OnboardingFlow, while the hours, days
 * and idle time go straight out through the changeIdleGuard service. The constructor builds the
 * fixed parts once; showIdleGuardDetails then fills the slot under the Idle Guard row, and refills
 * it after each flip of that switch. The flow and the services are held by reference, so both must
 * outlive the page. A service used here may be empty, and the code tests it before the call.
 */
#include "ui/onboarding/QuickSetupPage.h"

#include "core/guards/IdleGuardStatus.h"
#include "ui/design/Button.h"
#include "ui/design/Dov.h"
#include "ui/design/Fonts.h"
#include "ui/design/GlassCard.h"
#include "ui/design/IdleGuardExplainer.h"
#include "ui/design/SkyChoice.h"
#include "ui/design/TextStyle.h"
#include "ui/design/Toggle.h"
#include "ui/onboarding/SettingRow.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace quellora::ui {

namespace {

// Used both as the maximum width in card() and as the minimum width in the constructor's last
// loop, which together pin the cards at 460 pixels.
constexpr int quickSetupCardWidth = 460;

// The label is returned without a parent; the widget whose layout it joins becomes its owner.
QLabel* softText(const QString& text)
{
    auto* label = new QLabel(text);
    styleLabel(label, uiFont(13), whiteAt(0.75));
    return label;
}

// A hairline of white at 8 % between a card's row and its details.
class Divider final : public QWidget {
public:
    // Only the height is fixed, so the surrounding layout decides how wide the line may get.
    Divider() { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The inset of 14 equals the margin in padded(), so the line starts and ends level with
        // the content above and below it. In a widget 460 wide it runs from 14 to 446.
        painter.fillRect(rect().adjusted(14, 0, -14, 0), whiteAt(0.08));
    }
};

// Wraps the content in a holder with a margin of 14 on each side. The layout reparents the content
// to the holder, so callers must place the returned widget and not the content itself.
QWidget* padded(QWidget* content)
{
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->addWidget(content);
    return holder;
}

DOVGlass* card(QWidget* content)
{
    auto* glass = new DOVGlass(20, GlassWeight::regular, content);
    glass->setMaximumWidth(quickSetupCardWidth);
    return glass;
}

// An hours-and-minutes field over one start or end of the Idle Guard, on the
// user's clock: 9:00 AM on the 12-hour clock, as every other time reads.
QTimeEdit* timeField(onboarding::ClockReading shown, bool use24Hour, std::function<void(int, int)> changed)
{
    // The time is given to the constructor, before timeChanged is connected below, so showing the
    // stored value does not write it back.
    auto* field = new QTimeEdit(QTime(shown.hour, shown.minute));
    // AM and PM as the rest of the program writes them, whatever the locale.
    field->setLocale(QLocale::c());
    // Only the text differs: five past nine in the evening reads 21:05 or 9:05 PM, but the field
    // holds hour 21 in both cases, so the callback receives hours from 0 to 23.
    field->setDisplayFormat(use24Hour ? QStringLiteral("HH:mm") : QStringLiteral("h:mm AP"));
    field->setButtonSymbols(QAbstractSpinBox::NoButtons);
    field->setFont(uiFont(13, QFont::DemiBold));
    field->setStyleSheet(QStringLiteral("QTimeEdit { color: white; background: rgba(255,255,255,26); "
                                        "border: none; border-radius: 6px; padding: 3px 6px; }"));
    // The callback is moved into the connection, which ends with the field, so the caller has
    // nothing to keep alive.
    QObject::connect(field, &QTimeEdit::timeChanged, field,
                     [changed = std::move(changed)](QTime time) { changed(time.hour(), time.minute()); });
    return field;
}

} // namespace

QuickSetupPage::QuickSetupPage(onboarding::OnboardingFlow& flow, const OnboardingView::Services& services,
                               QWidget* parent)
    : QWidget(parent), m_flow(flow), m_services(services)
{
    setObjectName(QStringLiteral("quickSetup"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);

    auto* title = new QLabel(QStringLiteral("Quick setup"));
    styleLabel(title, roundedFont(30, QFont::Black), Qt::white);
    // setGraphicsEffect makes the label the effect's owner, so neither needs deleting by hand.
    auto* shadow = new QGraphicsDropShadowEffect(title);
    shadow->setBlurRadius(12);
    shadow->setOffset(0, 1);
    shadow->setColor(QColor(0, 0, 0, 64));
    title->setGraphicsEffect(shadow);
    column->addWidget(title, 0, Qt::AlignHCenter);

    auto* cards = new QVBoxLayout;
    cards->setSpacing(10);

    // The starting state comes from the flow, so a page built again over the same flow shows the
    // choice made earlier.
    m_login = new DOVToggle(QStringLiteral("Open at login"), m_flow.launchAtLogin);
    m_login->setObjectName(QStringLiteral("loginToggle"));
    connect(m_login, &QAbstractButton::toggled, this, [this](bool on) { m_flow.launchAtLogin = on; });
    cards->addWidget(card(padded(new OnboardingSettingRow(QStringLiteral("power"), QStringLiteral("Open at login"),
                                                          QStringLiteral("Alarms survive a restart"), m_login))),
                     0, Qt::AlignHCenter);

    m_idleGuard = new DOVToggle(QStringLiteral("Ring me if I drift away"), m_flow.idleGuard);
    m_idleGuard->setObjectName(QStringLiteral("idleGuardToggle"));
    // The flow must be updated before the details are rebuilt, because showIdleGuardDetails reads
    // m_flow.idleGuard, not the switch, to pick what it shows.
    connect(m_idleGuard, &QAbstractButton::toggled, this, [this](bool on) {
        m_flow.idleGuard = on;
        showIdleGuardDetails();
    });
    // This card stacks its row, divider and details without margins or gaps of its own. The
    // padding sits inside the padded parts, which lets the divider lie directly between them.
    auto* idleCard = new QWidget;
    auto* idleColumn = new QVBoxLayout(idleCard);
    idleColumn->setContentsMargins(0, 0, 0, 0);
    idleColumn->setSpacing(0);
    idleColumn->addWidget(padded(new OnboardingSettingRow(QStringLiteral("figure.walk.motion"),
                                                          QStringLiteral("Ring me if I drift away"), QString(),
                                                          m_idleGuard)));
    idleColumn->addWidget(new Divider);
    // An empty layout that keeps the place below the divider. It stays for the life of the page
    // while the widget inside it is swapped.
    m_detailsSlot = new QVBoxLayout;
    m_detailsSlot->setContentsMargins(0, 0, 0, 0);
    idleColumn->addLayout(m_detailsSlot);
    cards->addWidget(card(idleCard), 0, Qt::AlignHCenter);

    m_weather = new DOVButton(QStringLiteral("Enable"), DOVButton::Style::secondary);
    m_weather->setObjectName(QStringLiteral("weatherButton"));
    connect(m_weather, &QAbstractButton::clicked, this, [this] {
        // The flag in the flow, not the button's state, decides whether a request goes out, so one
        // flow asks at most once from here.
        if (m_flow.weatherRequested)
            return;
        m_flow.weatherRequested = true;
        m_weather->setText(QStringLiteral("Asked"));
        m_weather->setEnabled(false);
        if (m_services.requestWeather)
            m_services.requestWeather();
    });
    cards->addWidget(card(padded(new OnboardingSettingRow(QStringLiteral("cloud.sun.fill"), QStringLiteral("Weather"),
                                                          QStringLiteral("The day ahead, when you wake"), m_weather))),
                     0, Qt::AlignHCenter);
    // Raises each card's minimum to its maximum width. Without this a card with short texts would
    // shrink to its content, since the centre alignment keeps the layout from stretching it.
    for (int i = 0; i < cards->count(); ++i)
        if (QWidget* widget = cards->itemAt(i)->widget())
            widget->setMinimumWidth(quickSetupCardWidth);
    column->addLayout(cards);
    // The switch got its initial state before its signal was connected, so no toggle has filled
    // the slot yet. This call needs m_detailsSlot and has to come after it is created.
    showIdleGuardDetails();
}

// Swaps the widget in the details slot to match the switch: the editable fields when it is on, the
// explainer with the stored idle time when it is off. The configuration is read afresh on each
// call, so edits stored before the switch was turned off show up when it is turned on again.
void QuickSetupPage::showIdleGuardDetails()
{
    // Null only on the first call, from the constructor. Later the old widget leaves the layout at
    // once and is deleted when control is back in the event loop.
    if (m_details) {
        m_detailsSlot->removeWidget(m_details);
        m_details->deleteLater();
    }
    const IdleGuardConfig config = m_services.idleGuardConfig ? m_services.idleGuardConfig() : IdleGuardConfig{};
    if (m_flow.idleGuard)
        m_details = padded(buildDetails());
    else
        m_details = new IdleGuardExplainer(static_cast<int>(config.thresholdMinutes));
    // The name tells the two variants apart; for the details it goes on the padded holder, not on
    // the inner widget.
    m_details->setObjectName(m_flow.idleGuard ? QStringLiteral("idleGuardDetails")
                                              : QStringLiteral("idleGuardExplainer"));
    m_detailsSlot->addWidget(m_details);
}

// Builds the editable fields from one snapshot of the configuration. The snapshot only sets what
// they show at first; an edit never writes it back as a whole. Each callback hands changeIdleGuard
// a small function that touches its own fields alone, so changing the days cannot undo a start
// time edited a moment before.
QWidget* QuickSetupPage::buildDetails()
{
    const IdleGuardConfig snapshot = m_services.idleGuardConfig ? m_services.idleGuardConfig() : IdleGuardConfig{};
    // A copy of the service, captured by value in the callbacks below, so they do not reach
    // through the page when they run.
    const auto change = m_services.changeIdleGuard;
    const auto shown = [this](std::int64_t hour, std::int64_t minute) {
        return m_services.guardTimeToday ? m_services.guardTimeToday(hour, minute)
                                         : onboarding::ClockReading{static_cast<int>(hour), static_cast<int>(minute)};
    };
    const bool use24Hour = m_services.use24HourClock && m_services.use24HourClock();
    auto* details = new QWidget;
    auto* column = new QVBoxLayout(details);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* hours = new QHBoxLayout;
    hours->setSpacing(8);
    hours->addWidget(softText(QStringLiteral("From")));
    // Hour and minute are stored together in one change, so the configuration never holds a new
    // hour with the old minute.
    auto* from = timeField(shown(snapshot.startHour, snapshot.startMinute), use24Hour, [change](int hour, int minute) {
        if (change)
            change([hour, minute](IdleGuardConfig& config) {
                config.startHour = hour;
                config.startMinute = minute;
            });
    });
    from->setObjectName(QStringLiteral("idleGuardFrom"));
    hours->addWidget(from);
    hours->addWidget(softText(QStringLiteral("to")));
    auto* to = timeField(shown(snapshot.endHour, snapshot.endMinute), use24Hour, [change](int hour, int minute) {
        if (change)
            change([hour, minute](IdleGuardConfig& config) {
                config.endHour = hour;
                config.endMinute = minute;
            });
    });
    to->setObjectName(QStringLiteral("idleGuardTo"));
    hours->addWidget(to);
    hours->addStretch(1);
    column->addLayout(hours);

    WeekdaySet everyDay(allWeekdays.begin(), allWeekdays.end());
    auto* days = new SkyChoice<WeekdaySet>(
        {{workWeekdays(), QStringLiteral("Weekdays")}, {weekendDays(), QStringLiteral("Weekends")},
         {everyDay, QStringLiteral("Every day")}},
        snapshot.days, [change](const WeekdaySet& chosen) {
            if (change)
                change([chosen](IdleGuardConfig& config) { config.days = chosen; });
        });
    days->setObjectName(QStringLiteral("idleGuardDays"));
    column->addWidget(days);

    auto* after = new QHBoxLayout;
    after->setSpacing(10);
    after->addWidget(softText(QStringLiteral("After")));
    SkyChoice<std::int64_t>::Options minutes;
    // The options are kept in minutes, as thresholdMinutes is, but the label function is given
    // seconds: 45 becomes 2700.
    for (const std::int64_t option : {15, 30, 45, 60})
        minutes.emplace_back(option, QString::fromStdString(idleGuardDuration(option * 60)));
    auto* threshold = new SkyChoice<std::int64_t>(minutes, snapshot.thresholdMinutes,
                                                  [change](const std::int64_t& chosen) {
                                                      if (change)
                                                          change([chosen](IdleGuardConfig& config) {
                                                              config.thresholdMinutes = chosen;
                                                          });
                                                  });
    threshold->setObjectName(QStringLiteral("idleGuardAfter"));
    after->addWidget(threshold, 1);
    column->addLayout(after);
    return details;
}

} // namespace quellora::ui
