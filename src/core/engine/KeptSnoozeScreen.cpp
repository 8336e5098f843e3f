/*
 * Screens the snoozes kept across a restart in two passes. The first drops entries that do not fit
 * the stored alarms or the clock, and pairs the others with a copy of their alarm. The second
 * leaves one entry for each alarm and limits how far ahead it may return. The survivors stay in
 * their kept order, and drops are logged except for an occurrence already dealt with.
 */
#include "core/engine/KeptSnoozeScreen.h"

#include "core/engine/AlarmScheduler.h"
#include "core/engine/ClockReach.h"
#include "core/json/JsonDate.h"
#include "core/util/Log.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <string_view>
#include <unordered_map>

namespace quellora {

namespace {

// The index is the entry's place in the kept list: it names the entry in the log and settles ties.
struct Candidate {
    ScreenedSnooze snooze;
    std::size_t index;
};

std::string entryName(std::size_t index, const PendingSnooze& snooze)
{
    return "pendingSnoozes[" + std::to_string(index) + "] for alarm " + snooze.alarmID.toString();
}

void drop(std::size_t index, const PendingSnooze& snooze, std::string_view why)
{
    log::failure("Dropped a kept snooze", entryName(index, snooze) + ": " + std::string(why));
}

// Of two kept rings of one alarm, the one that has used more snoozes: the
// other would hand snoozes back.
bool countsMore(const Candidate& a, const Candidate& b)
{
    // A count of 2 beats a count of 1 whatever their occurrences. With equal counts the later
    // occurrence wins, and with both equal the earlier entry, so two entries never tie.
    if (a.snooze.kept.snoozeCount != b.snooze.kept.snoozeCount)
        return a.snooze.kept.snoozeCount > b.snooze.kept.snoozeCount;
    if (a.snooze.kept.occurrence != b.snooze.kept.occurrence)
        return a.snooze.kept.occurrence > b.snooze.kept.occurrence;
    return a.index < b.index;
}

Millis snoozeLength(const Alarm& alarm)
{
    // A stored length of 0 or less counts as one minute.
    return std::chrono::minutes(std::max<std::int64_t>(alarm.snoozeMinutes, 1));
}

} // namespace

std::vector<ScreenedSnooze> screenKeptSnoozes(const std::vector<PendingSnooze>& kept, const std::vector<Alarm>& alarms,
                                              TimePoint now)
{
    std::vector<Candidate> candidates;
    for (std::size_t index = 0; index < kept.size(); ++index) {
        const auto& snooze = kept[index];
        const auto alarm = std::find_if(alarms.begin(), alarms.end(),
                                        [&](const Alarm& stored) { return stored.id == snooze.alarmID; });
        if (alarm == alarms.end()) {
            drop(index, snooze, "no alarm has this id");
            continue;
        }
        if (snooze.snoozeCount < 1) {
            drop(index, snooze, "a count of " + std::to_string(snooze.snoozeCount) + ", below 1");
            continue;
        }
        // A return that is overdue by less than this span passes, and its time is left in the
        // past.
        if (snooze.returnsAt < now - AlarmScheduler::lookBack) {
            drop(index, snooze,
                 "its return at " + json::formatDate(snooze.returnsAt)
                     + " lies further back than alarms are looked for");
            continue;
        }
        if (!ClockReach::covers(snooze.occurrence, now)) {
            drop(index, snooze,
                 "its occurrence at " + json::formatDate(snooze.occurrence) + " lies ahead of the clock at "
                     + json::formatDate(now));
            continue;
        }
        // Answered meanwhile; a ring again after a check stands for an
        // occurrence that was.
        if (!snooze.isRecheck && AlarmScheduler::isHandled(*alarm, snooze.occurrence))
            continue;
        candidates.push_back(Candidate{ScreenedSnooze{snooze, *alarm}, index});
    }

    // The map points into `candidates`, which must not grow or be reordered from here on.
    std::unordered_map<Uuid, const Candidate*> best;
    for (const auto& candidate : candidates) {
        auto [it, first] = best.try_emplace(candidate.snooze.kept.alarmID, &candidate);
        if (!first && countsMore(candidate, *it->second))
            it->second = &candidate;
    }
    std::vector<ScreenedSnooze> screened;
    for (const auto& candidate : candidates) {
        // Compares addresses, not contents, so of two identical entries exactly one is kept.
        if (best.at(candidate.snooze.kept.alarmID) != &candidate) {
            drop(candidate.index, candidate.snooze.kept, "another kept snooze of the alarm counts as much or more");
            continue;
        }
        auto snooze = candidate.snooze;
        // With a snooze length of 9 minutes at 07:00 the latest return is 07:09: one kept for
        // 07:40 is brought forward to it, one for 07:05 stays. The length is the stored alarm's
        // present one, so shortening it also shortens a snooze already kept.
        const auto latest = now + snoozeLength(snooze.alarm);
        if (snooze.kept.returnsAt > latest) {
            log::failure("Brought a kept snooze's return forward",
                         entryName(candidate.index, snooze.kept) + ": " + json::formatDate(snooze.kept.returnsAt)
                             + " lies more than its snooze length ahead, it returns at " + json::formatDate(latest));
            snooze.kept.returnsAt = latest;
        }
        screened.push_back(std::move(snooze));
    }
    return screened;
}

} // namespace quellora
