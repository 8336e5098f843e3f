#include "core/engine/AlarmScheduler.h"
#include "core/guards/LaunchCalendar.h"
#include "platform/guards/SystemdUnitText.h"
#include "platform/time/QtTime.h"
#include "support/Alarms.h"
#include "support/Calendars.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <set>

using namespace quellora;
using namespace quellora::testing;
using namespace std::chrono;

namespace {

constexpr std::int64_t expectedOvernightLeadHours = 12;

// Every moment at which `systemd-analyze calendar` says one of the lines
// elapses, read from its "(in UTC)" lines, in the time zone `zone`.
std::set<TimePoint> systemdElapses(const QString& analyze, const std::vector<LaunchCalendarEntry>& entries,
                                   const std::string& zone, int iterations)
{
    QStringList arguments{QStringLiteral("calendar"), QStringLiteral("--iterations=%1").arg(iterations)};
    for (const auto& entry : entries)
        arguments << QString::fromStdString(platform::onCalendarValue(entry));
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TZ"), QString::fromStdString(zone));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(analyze, arguments);
    const bool finished = process.waitForFinished(120000);
    EXPECT_TRUE(finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        << process.readAllStandardError().toStdString();
    const QString output = QString::fromUtf8(process.readAllStandardOutput());

    std::set<TimePoint> elapses;
    static const QRegularExpression inUtc(
        QStringLiteral(R"(\(in UTC\): \w+ (\d{4})-(\d{2})-(\d{2}) (\d{2}):(\d{2}):(\d{2}) UTC)"));
    for (auto match = inUtc.globalMatch(output); match.hasNext();) {
        const auto m = match.next();
        const sys_days day = year{m.captured(1).toInt()} / m.captured(2).toInt() / m.captured(3).toInt();
        elapses.insert(time_point_cast<Millis>(day + hours(m.captured(4).toInt()) + minutes(m.captured(5).toInt())
                                               + seconds(m.captured(6).toInt())));
    }
    return elapses;
}

// The moments at which the engine needs the program started for `alarm`
// between `from` and `until`: each occurrence, its gentle start, its overnight
// start. A one-shot alarm needs no start: the program that set it rings it.
void addEngineStarts(const Alarm& alarm, TimePoint from, TimePoint until, const Calendar& calendar,
                     std::set<TimePoint>& out)
{
    if (alarm.repeatDays.empty())
        return;
    for (auto occurrence = alarm.nextFireDate(from, calendar); occurrence && *occurrence <= until;
         occurrence = alarm.nextFireDate(*occurrence, calendar)) {
        out.insert(*occurrence);
        if (alarm.gentleWake)
            out.insert(AlarmScheduler::gentleStart(alarm, *occurrence));
        out.insert(*occurrence - hours(expectedOvernightLeadHours));
    }
}

Millis utcOffset(const Calendar& calendar, TimePoint moment)
{
    const auto local = calendar.components(moment);
    const sys_days day = year{local.year} / local.month / local.day;
    return duration_cast<Millis>(day + hours(local.hour) + minutes(local.minute) + seconds(local.second) - moment);
}

// How far the clocks move within a day of `moment` (an overnight start comes
// up to 18 hours before its alarm): zero on most days.
Millis clockChangeNear(const Calendar& calendar, TimePoint moment)
{
    return abs(utcOffset(calendar, moment + hours(25)) - utcOffset(calendar, moment - hours(25)));
}

class SystemdCalendarJudge : public ::testing::TestWithParam<const char*> {};

// systemd's own reading of the timer's lines against the engine's own rules,
// over a year with both clock changes: every start the engine expects is an
// elapse of some line, to the second, or at most an hour before it where the
// clocks changed; no line elapses when the engine expects nothing.
TEST_P(SystemdCalendarJudge, EveryLineElapsesWhenTheEngineNeedsTheProgram)
{
    const auto analyze = QStandardPaths::findExecutable(QStringLiteral("systemd-analyze"));
    if (analyze.isEmpty())
        GTEST_SKIP() << "systemd-analyze is not installed";
    const std::string zoneName = GetParam();
    const auto calendar = zone(zoneName);

    auto sundayMorning = alarmAt(7, 30, {Weekday::sunday});
    sundayMorning.gentleWake = true;
    sundayMorning.gentleWakeLeadMinutes = 20;
    const std::vector<Alarm> alarms = {
        sundayMorning,
        alarmAt(2, 30, {Weekday::sunday}), // a time the spring change skips
        alarmAt(1, 30, {Weekday::sunday}), // a time the autumn change repeats
        alarmAt(23, 15, {Weekday::wednesday, Weekday::saturday}),
        alarmAt(6, 45), // one-shot: no line may elapse for it
    };

    // systemd-analyze counts from its own now: the comparison starts after it.
    const platform::SystemClock clock;
    const auto before = clock.now();
    // The timer's lines: the weekly entries, then the clock-change ones.
    auto entries = calendarEntries(alarms, expectedOvernightLeadHours);
    const auto corrections = clockChangeEntries(alarms, expectedOvernightLeadHours, before, calendar);
    entries.insert(entries.end(), corrections.begin(), corrections.end());
    const auto elapses = systemdElapses(analyze, entries, zoneName, 60);
    const auto after = clock.now() + seconds(1);
    const auto until = before + weeks(52);

    std::set<TimePoint> needed;
    for (const auto& alarm : alarms)
        addEngineStarts(alarm, before, until + weeks(1), calendar, needed);

    ASSERT_GT(elapses.size(), 300u);
    // A wall-clock line may start the program early by exactly the clock
    // change (the clocks went back in between): it is running all the same.
    for (const auto start : needed) {
        if (start <= after || start > until)
            continue;
        const auto change = clockChangeNear(calendar, start);
        const bool covered = elapses.count(start) || (change > Millis(0) && elapses.count(start - change));
        EXPECT_TRUE(covered) << zoneName << ": no line starts the program for " << json::formatDate(start);
    }
    // A line that elapses when nothing is due is a wrong line; near a clock
    // change, a wall-clock line that a dated one stands in for may come late.
    for (const auto elapse : elapses) {
        if (elapse <= after || elapse > until)
            continue;
        const auto expected = std::any_of(needed.begin(), needed.end(), [&](TimePoint start) {
            return elapse == start || abs(elapse - start) <= clockChangeNear(calendar, start);
        });
        EXPECT_TRUE(expected) << zoneName << ": a line elapses at " << json::formatDate(elapse)
                              << " when the engine needs nothing";
    }
}

INSTANTIATE_TEST_SUITE_P(Zones, SystemdCalendarJudge, ::testing::Values("Europe/Berlin", "America/New_York"));

} // namespace
