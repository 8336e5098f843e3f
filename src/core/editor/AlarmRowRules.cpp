/*
 * Derives what an alarm's list row shows, its option summary, skip badge and context menu, from
 * the alarm and the moment passed in. Nothing is stored or changed here. The menu asks the badge
 * rule first, so the badge and the "Don't skip next" item appear under the same condition.
 */
#include "core/editor/AlarmRowRules.h"

#include "core/editor/EditorRules.h"

#include "core/model/AlarmSound.h"
#include "core/store/AppState.h"

namespace quellora::editor {

std::vector<MetaItem> metaItems(const Alarm& alarm, bool showSound)
{
    std::vector<MetaItem> items;
    const auto missions = alarm.missionList();
    const MissionType first = missions.empty() ? MissionType::tap : missions.front();
    std::string title(missionTitle(first));
    // The first mission gives its name and symbol, the rest only a count: three missions starting
    // with math read "Math +2".
    if (missions.size() > 1)
        title += " +" + std::to_string(missions.size() - 1);
    items.push_back({std::string(missionSymbol(first)), title});
    if (showSound) {
        const std::string name = alarm.sound.kind == AlarmSound::Kind::custom
            ? alarm.sound.customDisplayName.value_or("Custom Sound")
            : std::string(displayName(alarm.sound.tone));
        items.push_back({"speaker.wave.2.fill", name});
    }
    if (alarm.gentleWake)
        items.push_back({"sunrise.fill", "Gentle"});
    if (alarm.extraLoud)
        items.push_back({"speaker.wave.3.fill", "Loud"});
    // Both checks share one symbol and one place, so hardcore wins should both be set.
    if (alarm.hardcoreCheck.value_or(false))
        items.push_back({"eye.fill", "Hardcore"});
    else if (alarm.awakeCheck.value_or(false))
        items.push_back({"eye.fill", "Check"});
    return items;
}

bool showsSkipBadge(const Alarm& alarm, TimePoint now)
{
    // A skip dated exactly `now` no longer counts as pending.
    return alarm.skipNextDate && *alarm.skipNextDate > now;
}

std::vector<RowMenuItem> rowMenu(const Alarm& alarm, TimePoint now, const Calendar& calendar)
{
    std::vector<RowMenuItem> items{
        {"Edit", "", RowAction::edit},
        {"Preview", "play.circle", RowAction::preview},
        {"Duplicate", "plus.square.on.square", RowAction::duplicate},
    };
    // Only repeating alarms get a skip item, and just one of the three: an existing skip must be
    // offered for removal before another is considered.
    if (!alarm.repeatDays.empty()) {
        if (showsSkipBadge(alarm, now))
            items.push_back({"Don't skip next", "", RowAction::clearSkip});
        else if (AppState::earlyWakeOccurrence(alarm, now, calendar))
            items.push_back({"I'm already up, skip today's alarm", "sun.max", RowAction::skipToday});
        else
            items.push_back({"Skip next occurrence", "", RowAction::skipNext});
    }
    items.push_back({"Delete", "trash", RowAction::remove});
    return items;
}

} // namespace quellora::editor
