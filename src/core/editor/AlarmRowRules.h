#pragma once

#include "core/model/Alarm.h"
#include "core/model/MissionType.h"
#include "core/time/Calendar.h"

#include <string>
#include <vector>

namespace quellora::editor {

// One item of a row's option summary.
struct MetaItem {
    std::string symbol;
    std::string text;
    bool operator==(const MetaItem&) const = default;
};
// Missions, sound (when asked), gentle wake, extra loud, then the check.
std::vector<MetaItem> metaItems(const Alarm& alarm, bool showSound);

// A pending skip of a coming occurrence shows as a badge.
bool showsSkipBadge(const Alarm& alarm, TimePoint now);

enum class RowAction { edit, preview, duplicate, clearSkip, skipToday, skipNext, remove };
struct RowMenuItem {
    std::string text;
    std::string symbol; // empty: text only
    RowAction action;
    bool operator==(const RowMenuItem&) const = default;
};
// The row's context menu, in order; a divider stands before the last item.
std::vector<RowMenuItem> rowMenu(const Alarm& alarm, TimePoint now, const Calendar& calendar);

} // namespace quellora::editor
