// Thirty mornings of three alarms on virtual time, with the user's answers,
// edits, restarts, zone changes and clock changes drawn from a fixed seed.
// Whatever the draws, every ring is checked against what the user set and
// did: no occurrence rings twice at no count, no snooze limit is passed, no
// due occurrence or snooze return is lost, and none rings for a time before
// its alarm was set. Each violation names the day, the time and what rang.
//
// How the rules read where zones and clocks make them ambiguous:
// - An occurrence is its alarm's local time on a local date: London's and
//   Berlin's 07:00 on one day are the same occurrence (a change of zone moves
//   none of the alarm's times). Every time here stays hours from midnight, so
//   the date is the same in either zone.
// - An occurrence is due when the clock reaches it in the zone then in force,
//   or steps over it forward (a clock set ahead, time the program was not
//   running): such a one rings, late if need be. A change of zone east that
//   steps over a local time does not make it due: the local clock never
//   showed it, as with a time a summer-time change skips.
// - A change of zone west during the morning would bring round again a local
//   time that already rang, which no rule settles; the user goes back west only
//   outside the morning.
// - A ring the program ended while it sounded, unanswered, may sound again
//   after the restart with the count it had.
// - A clock a day fast rings the next day's occurrences early; once it is put
//   right, they have not come, and ring again when they do.
// - A ring again after an unanswered awake check stands for an occurrence
//   that rang already, and rings it again from count 0.
#include "core/ringing/MissionArea.h"
#include "support/Alarms.h"
#include "support/Calendars.h"
#include "support/EngineHarness.h"
#include "support/SnoozedAlarm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace quellora::testing {
namespace month_scenario {
namespace {

using Phase = RingingSession::Phase;
using namespace std::chrono_literals;

const WeekdaySet daily(allWeekdays.begin(), allWeekdays.end());
constexpr int days = 30;
constexpr std::uint32_t seed = 20250303;

Millis minutes(std::int64_t count)
{
    return Millis(count * 60'000);
}

Millis seconds(std::int64_t count)
{
    return Millis(count * 1'000);
}

// What the real store does to the mark of when an alarm's schedule was set:
// switching it on, or another time or other days, set it; nothing else does.
bool setsSchedule(const Alarm& before, const Alarm& after)
{
    return (after.isEnabled && !before.isEnabled) || after.hour != before.hour || after.minute != before.minute
           || after.repeatDays != before.repeatDays;
}

// What happened to one occurrence (an alarm on a local date) so far.
struct OccurrenceRecord {
    int lastCount = -1; // the count of its last ring; -1: it has not rung
    bool ringInterrupted = false; // the program ended while that ring sounded
    std::optional<int> awaitedReturn; // the count its snooze's return must ring with
    TimePoint snoozedAt{};
    TimePoint firstRang{};
    TimePoint occurrence{};
};

struct DueOccurrence {
    std::string alarm;
    TimePoint at;
    std::string key;
    std::string zone;
};

class Month {
public:
    Month()
    {
        h = std::make_unique<EngineHarness>(mondayAt(2, 0));
        h->calendar = london;
        Alarm a = alarmAt(7, 0, daily);
        a.snoozeMinutes = 5;
        a.snoozeLimit = 3;
        a.gentleWakeLeadMinutes = 10;
        Alarm b = alarmAt(7, 4, daily);
        b.snoozeMinutes = 5;
        b.snoozeLimit = 3;
        m_a = a.id;
        m_b = b.id;
        add(a, "A");
        add(b, "B");
        h->controller().start();
        h->time.runPending();
    }

    void run()
    {
        for (m_day = 0; m_day < days; ++m_day)
            runDay();
    }

    std::vector<std::string> violations;
    // What happened on each day that broke a rule, for the failure message.
    std::map<int, std::vector<std::string>> daysWithViolations;
    struct {
        int rings = 0, snoozes = 0, restarts = 0, zoneChanges = 0, clockChanges = 0, edits = 0, earlyStarts = 0,
            letBe = 0, daysFast = 0, savesOnTheMinute = 0, awakeChecks = 0, ringsAgain = 0;
    } tally;

private:
    struct Event {
        TimePoint at;
        std::function<void()> act;
    };

    struct Answer {
        std::shared_ptr<const RingingSession> session;
        TimePoint at;
        void (RingingActions::*action)(const RingingSession&) = nullptr;
        bool solve = false;
    };

    // The day's script and the user's answers draw from streams of their own,
    // so a change in what rings leaves every day's events where they were.
    std::uint32_t below(std::uint32_t bound) { return m_script() % bound; }
    bool oneIn(std::uint32_t bound) { return below(bound) == 0; }
    std::uint32_t userBelow(std::uint32_t bound) { return m_user() % bound; }
    bool userOneIn(std::uint32_t bound) { return userBelow(bound) == 0; }
    TimePoint now() const { return h->time.now(); }
    bool inBerlin() const { return h->calendar == berlin; }

    // --- The day's script ---

    void runDay()
    {
        m_dayLog.clear();
        const auto date = std::chrono::sys_days(std::chrono::year{2025} / std::chrono::March / 3) + std::chrono::days(m_day);
        const std::chrono::year_month_day ymd(date);
        const auto at = [&](int hour, int minute) {
            return *h->calendar.moment(int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day())), hour,
                                       minute);
        };
        // Before the morning: back west from yesterday's trip, or east for the day.
        runTo(at(2, 0));
        if (inBerlin() && oneIn(2))
            changeZone(london);
        else if (!inBerlin() && oneIn(8))
            changeZone(berlin);

        const auto base = at(7, 0); // A's occurrence today, in the zone of the morning
        const auto around = [&](int fromMinutes, int toMinutes) {
            return base + minutes(fromMinutes) + seconds(below(std::uint32_t((toMinutes - fromMinutes) * 60)));
        };
        std::vector<Event> script;
        if (oneIn(2))
            script.push_back({around(-12, 40), [this] { restartAfter(oneIn(3) ? seconds(below(180)) : 0ms); }});
        if (oneIn(4))
            script.push_back({around(-5, 30), [this] { restartAfter(0ms); }});
        if (!inBerlin() && oneIn(4))
            script.push_back({around(-15, 30), [this] { changeZone(berlin); }});
        if (oneIn(4))
            script.push_back({around(-15, 30), [this] { changeClock(); }});
        if (m_clockOffset == 0ms && oneIn(6))
            script.push_back({around(-40, -20), [this, base] { runADayFast(base); }});
        if (m_c && oneIn(3)) {
            // Not once a clock change has carried the morning past it.
            const auto onTheMinute = base + minutes(below(8)) + 1500ms;
            script.push_back({onTheMinute, [this, onTheMinute] {
                                  if (now() < onTheMinute + 1min)
                                      saveOnTheMinute();
                              }});
        }
        std::stable_sort(script.begin(), script.end(), [](const Event& x, const Event& y) { return x.at < y.at; });
        script.push_back({base + 4h, [this] { checkMorning(); }});
        script.push_back({base + 5h, [this] { editAtMidday(); }});
        if (oneIn(4))
            script.push_back({base + 5h + 30min, [this] { restartAfter(0ms); }});
        if (inBerlin() || oneIn(8))
            script.push_back({base + 8h, [this] {
                                  if (inBerlin() && oneIn(2))
                                      changeZone(london);
                              }});
        // Run in order: a clock set back does not replay what was done, and
        // one set ahead does at once what it stepped over.
        for (auto& event : script) {
            if (event.at > now())
                runTo(event.at);
            event.act();
            observe();
        }
        if (daysWithViolations.count(m_day))
            daysWithViolations[m_day] = m_dayLog;
    }

    // --- Moving time, watching the screen, answering as the user ---

    // Runs to `until`, answering what rings; the occurrences the clock passes
    // meanwhile are due, as the alarms stood when the run began.
    void runTo(TimePoint until)
    {
        const auto alarms = h->store.alarmList;
        const auto calendar = h->calendar;
        const auto from = now();
        for (;;) {
            observe();
            if (m_answer && m_answer->at <= now()) {
                answer();
                continue;
            }
            auto next = h->time.nextDue();
            if (m_answer)
                next = std::min(next, m_answer->at);
            if (next > until) {
                h->time.advanceTo(std::max(until, now()));
                observe();
                break;
            }
            h->time.advanceTo(std::max(next, now()));
        }
        noteDue(alarms, calendar, from, now());
    }

    void observe()
    {
        const auto session = h->session();
        if (!session || session->isPreview())
            return;
        if (session->phase() == Phase::ringing && session != m_lastRing) {
            m_lastRing = session;
            rang(*session);
            decide(session);
        } else if (session->phase() == Phase::gentle && session != m_lastSunrise) {
            m_lastSunrise = session;
            log(m_names.at(session->alarm().id.toString()) + "'s sunrise began");
            // Now and then the user is up before the ring and starts the mission.
            if (userOneIn(3)) {
                m_answer = Answer{session, now() + seconds(userBelow(9 * 60)), &RingingActions::startMission};
                log("  will start the mission at " + when(m_answer->at));
                ++tally.earlyStarts;
            }
        } else if (session->phase() == Phase::awakeCheck && session != m_lastCheck) {
            m_lastCheck = session;
            ++tally.awakeChecks;
            log(m_names.at(session->alarm().id.toString()) + "'s awake check asks");
            // Now and then the user has gone back to sleep.
            if (userOneIn(2))
                m_answer = Answer{session, now() + seconds(5 + userBelow(60)), &RingingActions::awakeConfirmed};
        } else if (session->phase() == Phase::celebration && (!m_answer || m_answer->session != session)) {
            m_answer = Answer{session, now() + seconds(3), &RingingActions::startDay};
        }
    }

    void decide(const std::shared_ptr<const RingingSession>& session)
    {
        const auto choice = userBelow(8);
        const auto after = now() + seconds(5 + userBelow(90));
        if (choice == 0) {
            ++tally.letBe;
            log("  left to ring");
            m_answer.reset(); // left to ring until the engine gives it up
            return;
        }
        const bool maySnooze = ringing::showsSnoozePill(ringing::snoozePillInputs(*session, true));
        if (choice <= 4 && maySnooze)
            m_answer = Answer{session, after, &RingingActions::snooze};
        else
            m_answer = Answer{session, after, nullptr, true};
    }

    void answer()
    {
        const auto answer = *m_answer;
        m_answer.reset();
        const auto session = h->session();
        if (session != answer.session)
            return; // the screen moved on without the user
        if (answer.solve) {
            log("  solved");
            h->solveAll();
        } else {
            if (answer.action == &RingingActions::snooze) {
                log("  snoozed");
                ++tally.snoozes;
                if (session->occurrence()) {
                    auto& record = m_records[keyOf(session->alarm().id, *session->occurrence())];
                    record.awaitedReturn = session->snoozeCount() + 1;
                    record.snoozedAt = now();
                }
            }
            (session->actions().*answer.action)(*session);
        }
        h->time.runPending();
    }

    // --- The checks ---

    std::string keyOf(const Uuid& alarm, TimePoint occurrence) const
    {
        const auto date = h->calendar.components(occurrence);
        return m_names.at(alarm.toString()) + " " + std::to_string(date.month) + "-" + std::to_string(date.day);
    }

    std::string when(TimePoint moment) const
    {
        const auto t = h->calendar.components(moment);
        char text[64];
        std::snprintf(text, sizeof text, "%02d-%02d %02d:%02d:%02d", t.month, t.day, t.hour, t.minute, t.second);
        return text;
    }

    std::string stamp() const { return "day " + std::to_string(m_day + 1) + ", " + when(now()) + " " + h->calendar.zoneName(); }

    void violation(const std::string& what)
    {
        violations.push_back(stamp() + ": " + what);
        log("!! " + what);
        daysWithViolations[m_day] = m_dayLog;
    }

    void log(const std::string& what) { m_dayLog.push_back(when(now()) + " " + h->calendar.zoneName() + " " + what); }

    void rang(const RingingSession& session)
    {
        ++tally.rings;
        const auto name = m_names.at(session.alarm().id.toString());
        if (!session.occurrence()) {
            violation(name + " rang with no occurrence");
            return;
        }
        const auto occurrence = *session.occurrence();
        const int count = session.snoozeCount();
        const auto key = keyOf(session.alarm().id, occurrence);
        auto& record = m_records[key];
        const auto what = name + " rang for " + when(occurrence) + " at count " + std::to_string(count);
        log(what);
        if (session.alarm().snoozeLimit > 0 && count > session.alarm().snoozeLimit)
            violation(what + ", past its limit of " + std::to_string(session.alarm().snoozeLimit));
        const bool ringAgain =
            (record.ringInterrupted && record.lastCount == count) || (session.isRecheck() && count == 0);
        if (session.isRecheck() && count == 0)
            ++tally.ringsAgain;
        if (count == 0 && record.lastCount >= 0 && !ringAgain)
            violation(what + " again; it first rang at " + when(record.firstRang) + ", last at count "
                      + std::to_string(record.lastCount));
        if (count > 0 && record.awaitedReturn != count && !ringAgain)
            violation(what + ", though its last snooze "
                      + (record.awaitedReturn ? "was to return at count " + std::to_string(*record.awaitedReturn)
                                              : std::string("was answered or never was")));
        if (count == 0 && !session.isRecheck() && occurrence < m_setAt.at(session.alarm().id.toString()))
            violation(what + ", a time before its schedule was set at "
                      + when(m_setAt.at(session.alarm().id.toString())));
        if (record.lastCount < 0)
            record.firstRang = now();
        record.occurrence = occurrence;
        if (record.awaitedReturn == count)
            record.awaitedReturn.reset();
        record.lastCount = count;
        record.ringInterrupted = false;
    }

    void noteDue(const std::vector<Alarm>& alarms, const Calendar& calendar, TimePoint from, TimePoint to)
    {
        for (const auto& alarm : alarms) {
            if (!alarm.isEnabled)
                continue;
            for (auto occurrence = alarm.nextFireDate(from, calendar); occurrence && *occurrence <= to;
                 occurrence = alarm.nextFireDate(*occurrence, calendar)) {
                const auto key = keyOf(alarm.id, *occurrence);
                if (std::none_of(m_due.begin(), m_due.end(), [&](const DueOccurrence& d) { return d.key == key; }))
                    m_due.push_back({m_names.at(alarm.id.toString()), *occurrence, key, calendar.zoneName()});
                if (alarm.repeatDays.empty())
                    break;
            }
        }
    }

    // Four hours after A's time everything of the morning has rung.
    void checkMorning()
    {
        for (const auto& due : m_due) {
            if (m_records[due.key].lastCount < 0)
                violation(due.alarm + " fell due at " + when(due.at) + " (" + due.zone + ") and never rang");
        }
        m_due.clear();
        for (auto& [key, record] : m_records) {
            if (record.awaitedReturn)
                violation(key + ": snoozed at " + when(record.snoozedAt) + ", its return at count "
                          + std::to_string(*record.awaitedReturn) + " never rang");
            record.awaitedReturn.reset();
        }
    }

    // --- What changes under the engine ---

    void add(Alarm alarm, const std::string& name)
    {
        alarm.scheduleSetAt = now();
        m_setAt[alarm.id.toString()] = now();
        m_names[alarm.id.toString()] = name;
        h->store.alarmList.push_back(alarm);
        h->store.scheduleChanges.notify();
        h->time.runPending();
        ++tally.edits;
    }

    void edit(const Uuid& id, const std::function<void(Alarm&)>& change)
    {
        Alarm* stored = h->store.find(id);
        const Alarm before = *stored;
        change(*stored);
        if (setsSchedule(before, *stored)) {
            stored->scheduleSetAt = now();
            m_setAt[id.toString()] = now();
        }
        h->store.scheduleChanges.notify();
        h->time.runPending();
        ++tally.edits;
    }

    void editAtMidday()
    {
        log("edits");
        // C, a one-shot, is created, moved or switched for a morning time: its
        // next one is tomorrow's, and today's lies in a restart's look-back.
        static constexpr int cMinutes[] = {-2, 0, 2, 6, 20};
        const auto cTime = [&](Alarm& c) {
            const int minute = cMinutes[below(5)];
            c.hour = minute < 0 ? 6 : 7;
            c.minute = (minute + 60) % 60;
        };
        if (!m_c) {
            Alarm c = alarmAt(7, 0);
            c.awakeCheck = true;
            cTime(c);
            m_c = c.id;
            add(c, "C");
        } else {
            switch (below(4)) {
            case 0:
                edit(*m_c, [&](Alarm& c) {
                    cTime(c);
                    c.isEnabled = true;
                });
                break;
            case 1: edit(*m_c, [](Alarm& c) { c.isEnabled = true; }); break;
            case 2: edit(*m_c, [](Alarm& c) { c.isEnabled = false; }); break;
            default: break;
            }
        }
        if (oneIn(3))
            edit(m_a, [](Alarm& a) { a.gentleWake = !a.gentleWake; });
        if (oneIn(6))
            edit(m_b, [](Alarm& b) { b.isEnabled = !b.isEnabled; });
    }

    // The program ends; `down` later a new one starts over the same store in
    // the same zone.
    void restartAfter(Millis down)
    {
        ++tally.restarts;
        log("restart, down for " + std::to_string(down.count() / 1000) + " s");
        const auto session = h->session();
        if (session && session->phase() == Phase::ringing && session->occurrence())
            m_records[keyOf(session->alarm().id, *session->occurrence())].ringInterrupted = true;
        const auto alarms = h->store.alarmList;
        const auto from = now();
        m_answer.reset();
        m_lastRing.reset();
        m_lastSunrise.reset();
        m_lastCheck.reset();
        h = restart(*h, from + down);
        h->time.runPending();
        noteDue(alarms, h->calendar, from, now());
    }

    // The user saves C, a one-shot, for the minute the clock just entered:
    // its next one is tomorrow's, whatever the window of the next pass.
    void saveOnTheMinute()
    {
        ++tally.savesOnTheMinute;
        const auto local = h->calendar.components(now());
        log("C saved for " + when(now()) + "'s minute");
        edit(*m_c, [&](Alarm& c) {
            c.hour = local.hour;
            c.minute = local.minute;
            c.isEnabled = true;
        });
    }

    // The clock is set a day ahead before the morning: the occurrences it
    // steps over ring late, the next day's ring at their times. Once the
    // morning is over the time server puts it right: the next day's have not
    // come, and must ring when they do.
    void runADayFast(TimePoint base)
    {
        ++tally.daysFast;
        const auto alarms = h->store.alarmList;
        const auto from = now();
        h->time.shiftClockTo(from + 24h);
        log("clock set a day ahead from " + when(from));
        noteDue(alarms, h->calendar, from, now());
        runTo(base + 24h + 3h);
        const auto fast = now();
        h->time.shiftClockTo(fast - 24h);
        log("clock put right from " + when(fast));
        std::erase_if(m_records, [&](const auto& entry) { return entry.second.occurrence > now(); });
        std::erase_if(m_due, [&](const DueOccurrence& due) { return due.at > now(); });
    }

    void changeZone(const Calendar& zone)
    {
        ++tally.zoneChanges;
        h->calendar = zone;
        log("zone changed");
    }

    // The clock set an hour ahead or back, or put right again.
    void changeClock()
    {
        ++tally.clockChanges;
        const auto alarms = h->store.alarmList;
        const auto from = now();
        const Millis shift = m_clockOffset != 0ms ? -m_clockOffset : (oneIn(2) ? Millis(1h) : Millis(-1h));
        m_clockOffset += shift;
        h->time.shiftClockTo(from + shift);
        log("clock set " + std::string(shift > 0ms ? "ahead" : "back") + " from " + when(from));
        if (shift > 0ms)
            noteDue(alarms, h->calendar, from, now());
    }

    const Calendar london = zone("Europe/London");
    const Calendar berlin = zone("Europe/Berlin");
    std::mt19937 m_script{seed};
    std::mt19937 m_user{seed + 1};
    std::unique_ptr<EngineHarness> h;
    Uuid m_a, m_b;
    std::optional<Uuid> m_c;
    int m_day = 0;
    Millis m_clockOffset{0};
    std::map<std::string, std::string> m_names;
    std::map<std::string, TimePoint> m_setAt;
    std::map<std::string, OccurrenceRecord> m_records;
    std::vector<DueOccurrence> m_due;
    std::optional<Answer> m_answer;
    std::vector<std::string> m_dayLog;
    std::shared_ptr<const RingingSession> m_lastRing;
    std::shared_ptr<const RingingSession> m_lastSunrise;
    std::shared_ptr<const RingingSession> m_lastCheck;
};

TEST(MonthScenario, ThirtyMorningsOfEditsSnoozesRestartsZonesAndClocksKeepEveryRingHonest)
{
    Month month;
    month.run();
    std::ostringstream found;
    for (const auto& line : month.violations)
        found << "\n  " << line;
    for (const auto& [day, lines] : month.daysWithViolations) {
        found << "\nday " << day + 1 << ":";
        for (const auto& line : lines)
            found << "\n    " << line;
    }
    EXPECT_TRUE(month.violations.empty()) << month.violations.size() << " violations:" << found.str();

    // The draws reach what the month is for.
    const auto& t = month.tally;
    EXPECT_GE(t.rings, 60);
    EXPECT_GE(t.snoozes, 20);
    EXPECT_GE(t.restarts, 10);
    EXPECT_GE(t.zoneChanges, 6);
    EXPECT_GE(t.clockChanges, 4);
    EXPECT_GE(t.earlyStarts, 2);
    EXPECT_GE(t.letBe, 4);
    EXPECT_GE(t.daysFast, 2);
    EXPECT_GE(t.savesOnTheMinute, 3);
    EXPECT_GE(t.awakeChecks, 3);
    EXPECT_GE(t.ringsAgain, 1);
}

} // namespace
} // namespace month_scenario
} // namespace quellora::testing
