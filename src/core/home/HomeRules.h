#pragma once

#include "core/model/Alarm.h"
#include "core/model/Garden.h"
#include "core/ports/Clock.h"
#include "core/time/Calendar.h"

#include <optional>
#include <string>
#include <vector>

namespace quellora::home {

// The companion's mood on the home screen.
enum class HomeMood { natural, happy, asleep };

// Night runs from 21:30 to 05:00 (fractional hours, lower bound inclusive).
bool isNight(double hour);
// The hour before night and the first hour after it.
bool isDrowsy(double hour);
HomeMood companionMood(double hour, bool hovering);
// The day tone of the screen: the hour's daylight level is above one half.
bool isDayTone(double hour);

// One line describing an alarm in the dock: label, repeat summary and how many
// other alarms are stored, joined by " · ".
std::string alarmLine(const Alarm& alarm, std::size_t storedAlarms);
// "2 active · 3 total".
std::string alarmCounts(const std::vector<Alarm>& alarms);
// The delete confirmation's message.
std::string deleteMessage(const Alarm& alarm, bool use24Hour);
// The readiness panel's heading; `nextTime` is the next alarm's short time.
std::string readinessTitle(const std::optional<std::string>& nextTime);
// "HH:mm" on the 24-hour clock, else "h:mm AM" / "h:mm PM", in `calendar`.
std::string shortTime(TimePoint moment, bool use24Hour, const Calendar& calendar);

// Sizes that follow the window (points).
struct PanelSize {
    double width = 0;
    double maxHeight = 0;
};
PanelSize alarmPanelSize(double windowWidth, double windowHeight);
double readinessPanelWidth(double windowWidth);
// The clear block under the companion: taller while the Idle Guard's chip shows.
double bottomBlock(bool idleGuardOn);
// The height of the room the companion may be thrown in.
double throwRoomHeight(double windowHeight, bool idleGuardOn);

// The week row under the companion.
enum class DayMark {
    star,   // woken that day
    today,  // today, not yet woken
    coming, // later this week
    missed, // earlier this week without a wake-up
};
struct WeekDay {
    TimePoint day; // the start of the day
    DayMark mark = DayMark::coming;
    bool operator==(const WeekDay&) const = default;
};
// Monday to Sunday of the week holding `now`.
std::vector<TimePoint> weekDates(TimePoint now, const Calendar& calendar);
std::vector<WeekDay> weekMarks(TimePoint now, const std::vector<TimePoint>& wakeHistory, const Calendar& calendar);
int wokenDays(const std::vector<WeekDay>& week);
std::string weekStarsAccessibility(int woken);

// "Stage 3 of 8".
std::string stageLine(int stage);

// The sentence under the companion's name.
struct StatusLine {
    enum class Kind { wilted, firstMorning, streak };
    Kind kind = Kind::firstMorning;
    std::string text;     // the whole line for wilted and first morning; the streak otherwise
    std::string progress; // "3 sunrises to its next form"; empty at the last stage
};
StatusLine statusLine(const Garden& garden);

// The weather chip's whole degrees.
long roundedTemperature(double celsius, bool fahrenheit);

} // namespace quellora::home

namespace quellora::home {

// The wilt sound plays once per wilt episode, keyed by the day of the last
// wake-up ("never" without one); nothing while the companion is not wilted.
std::optional<std::string> wiltEpisodeKey(const Garden& garden, const Calendar& calendar);

} // namespace quellora::home

namespace quellora::home {

// The companion's base size for a window `height` points high: from 380 pt
// at 573.6 pt and below to 620 pt at 746.4 pt and above.
double companionBase(double height);

// The home companion for a window height: its body radius and the side of the
// square its whole figure is drawn in, sized to the stage's reach so that a
// drawing filling that square has exactly this body radius. The figure may
// overflow the area that takes its presses.
struct CompanionSize {
    double body = 0;
    double canvas = 0;
    double hitWidth() const { return 4.6 * body; }
    double hitHeight() const { return 4 * body; }
    // The presses land only inside the circle the hit area holds.
    double hitDiameter() const { return hitHeight(); }
};

// Stages beyond the forms take the nearest form and reach.
CompanionSize companionSize(int stage, double height);

} // namespace quellora::home
