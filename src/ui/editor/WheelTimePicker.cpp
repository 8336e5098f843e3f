/*
 * Joins two or three wheels into one time, kept as an hour on the 24-hour clock and a minute
 * whatever the wheels show. A turned wheel reports a row, the row is converted to an hour or
 * minute, and timeChanged goes out; a new hour is first written back to the hour and AM/PM wheels
 * so that they agree. Changing the clock format rebuilds the wheels from the stored time.
 */
#include "ui/editor/WheelTimePicker.h"

#include "core/editor/WheelTimeBindings.h"
#include "ui/design/Dov.h"
#include "ui/design/Fonts.h"
#include "ui/editor/WheelColumn.h"

#include <QHBoxLayout>
#include <QLabel>

namespace quellora::ui {

namespace {

using editor::timeWheels::Wheel;
namespace wheels = editor::timeWheels;

WheelColumn::Label labelOf(Wheel wheel)
{
    return [wheel](int row) { return QString::fromStdString(wheels::label(wheel, row)); };
}

} // namespace

WheelTimePicker::WheelTimePicker(std::int64_t hour, std::int64_t minute, bool use24Hour, const Clock& clock,
                                 TimerService& timers, std::function<void()> tick, QWidget* parent)
    : QWidget(parent), m_hour(hour), m_minute(minute), m_use24Hour(use24Hour), m_clock(clock), m_timers(timers),
      m_tick(std::move(tick))
{
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(4);
    m_row->addStretch(1);
    m_colon = new QLabel(QStringLiteral(":"), this);
    m_colon->setFont(uiFont(40, QFont::Thin));
    QPalette palette = m_colon->palette();
    palette.setColor(QPalette::WindowText, DOV::C::fg3);
    m_colon->setPalette(palette);
    buildWheels();
}

void WheelTimePicker::buildWheels()
{
    // The stored time outlives the wheels, so they can be thrown away and made again. The AM/PM
    // pointer is cleared because the 24-hour layout leaves it null, and setTime tests it; the
    // other two are set again below.
    delete m_hourWheel;
    delete m_minuteWheel;
    delete m_periodWheel;
    m_periodWheel = nullptr;
    // Deleting a layout item does not delete its widget, so the colon label survives and is added
    // again below.
    while (m_row->count() > 0)
        delete m_row->takeAt(0);

    const Wheel hourKind = m_use24Hour ? Wheel::hour24 : Wheel::hour12;
    const int hourRow = m_use24Hour ? wheels::hour24Row(m_hour) : wheels::hour12Row(m_hour);
    m_hourWheel = new WheelColumn(wheels::spec(hourKind), hourRow, wheels::width(hourKind), labelOf(hourKind),
                                  m_clock, m_timers, m_tick, this);
    m_hourWheel->setObjectName(QStringLiteral("hourWheel"));
    connect(m_hourWheel, &WheelColumn::indexChanged, this, [this](int row) {
        // A row of the 12-hour wheel doesn't tell morning from afternoon, so the current hour is
        // passed along to settle it.
        setHour(m_use24Hour ? wheels::hourFrom24Row(row) : wheels::hourFrom12Row(row, m_hour));
    });
    m_minuteWheel = new WheelColumn(wheels::spec(Wheel::minute), wheels::minuteRow(m_minute),
                                    wheels::width(Wheel::minute), labelOf(Wheel::minute), m_clock, m_timers, m_tick,
                                    this);
    m_minuteWheel->setObjectName(QStringLiteral("minuteWheel"));
    connect(m_minuteWheel, &WheelColumn::indexChanged, this, [this](int row) {
        m_minute = wheels::minuteFromRow(row);
        emit timeChanged(m_hour, m_minute);
    });

    m_row->addStretch(1);
    m_row->addWidget(m_hourWheel, 0, Qt::AlignVCenter);
    m_row->addWidget(m_colon, 0, Qt::AlignVCenter);
    m_row->addWidget(m_minuteWheel, 0, Qt::AlignVCenter);
    // Only the 12-hour layout has a third wheel. Code that uses m_periodWheel must check the
    // pointer or the mode first.
    if (!m_use24Hour) {
        m_periodWheel = new WheelColumn(wheels::spec(Wheel::period), wheels::periodRow(m_hour),
                                        wheels::width(Wheel::period), labelOf(Wheel::period), m_clock, m_timers,
                                        m_tick, this);
        m_periodWheel->setObjectName(QStringLiteral("periodWheel"));
        connect(m_periodWheel, &WheelColumn::indexChanged, this,
                [this](int row) { setHour(wheels::hourFromPeriodRow(row, m_hour)); });
        m_row->addSpacing(6);
        m_row->addWidget(m_periodWheel, 0, Qt::AlignVCenter);
    }
    m_row->addStretch(1);
}

void WheelTimePicker::setHour(std::int64_t hour)
{
    // The hour is stored before the wheels are touched, so anything that reads it meanwhile gets
    // the new one. Going from 9 in the morning to PM makes it 21, and both wheels are then set
    // from that one number.
    m_hour = hour;
    // The other hour wheel follows: "12" and AM/PM read the same hour.
    if (m_use24Hour)
        m_hourWheel->setIndex(wheels::hour24Row(hour));
    else {
        m_hourWheel->setIndex(wheels::hour12Row(hour));
        m_periodWheel->setIndex(wheels::periodRow(hour));
    }
    emit timeChanged(m_hour, m_minute);
}

void WheelTimePicker::setTime(std::int64_t hour, std::int64_t minute)
{
    // Unlike setHour, this emits no timeChanged itself, since the caller already knows the time.
    m_hour = hour;
    m_minute = minute;
    m_hourWheel->setIndex(m_use24Hour ? wheels::hour24Row(hour) : wheels::hour12Row(hour));
    m_minuteWheel->setIndex(wheels::minuteRow(minute));
    if (m_periodWheel)
        m_periodWheel->setIndex(wheels::periodRow(hour));
}

void WheelTimePicker::set24Hour(bool use24Hour)
{
    if (use24Hour == m_use24Hour)
        return;
    // The mode must change before the rebuild, which reads it to choose the wheels. The hour and
    // minute are kept, so the same time shows in the new format.
    m_use24Hour = use24Hour;
    buildWheels();
}

} // namespace quellora::ui
