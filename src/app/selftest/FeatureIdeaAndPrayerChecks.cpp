/*
 * Checks the start of the feature-idea mail link, the reading of an alarm record that has no
 * prayer key, and the prayer's reminders, lines and countdown. Each statement runs inside holds,
 * so a throw fails that statement alone and the next still runs. The prayer lines are picked for a
 * fixed moment and fixed offsets from it, but with the machine's current calendar.
 */
#include "app/selftest/SystemAndRingGroups.h"

#include "core/engine/PrayerReminders.h"
#include "core/model/Alarm.h"
#include "core/ringing/PrayerLines.h"
#include "core/ringing/PrayerTiming.h"
#include "core/shell/AppLinks.h"
#include "core/time/Calendar.h"
#include "platform/shell/OsRelease.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <set>
#include <string>
#include <string_view>

namespace quellora::app::selftest {

namespace {

using std::chrono::seconds;

// An alarm as a version without prayer time saved it: 320 bytes, no blanks,
// none of the keys added since.
constexpr std::string_view oldAlarmRecord =
    R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","hour":7,"minute":0,"label":"","isEnabled":true,)"
    R"("repeatDays":[],"sound":{"kind":"synth","tone":"radar"},"volume":0.85,"extraLoud":false,)"
    R"("gentleWake":false,"gentleWakeLeadMinutes":5,"mission":"math","missionDifficulty":2,)"
    R"("snoozeEnabled":true,"snoozeMinutes":5,"snoozeLimit":3})";
// The adjacent raw literals join with nothing between them, so an edit that adds or drops a byte
// stops the build here.
static_assert(oldAlarmRecord.size() == 320);

// 19 October 2026, 08:53:20 UTC.
const TimePoint prayerDay{seconds(1'792'400'000)};

std::size_t characterCount(std::string_view utf8)
{
    // A UTF-8 continuation byte has the form 10xxxxxx and adds nothing. An e with an acute accent
    // is the bytes C3 A9: C3 counts, A9 does not.
    std::size_t count = 0;
    for (const char byte : utf8)
        count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

bool shows(const PrayerLines::Shown& shown, const std::string& text, double opacity)
{
    return shown.text == text && std::abs(shown.opacity - opacity) < 1e-9;
}

bool hidden(const PrayerLines::Shown& shown)
{
    return std::abs(shown.opacity) < 1e-9;
}

TimePoint afterEpoch(double secondsAfter)
{
    return TimePoint(std::chrono::milliseconds(std::llround(secondsAfter * 1000)));
}

} // namespace

void featureIdeaCheck(const Check& check)
{
    check("a feature idea opens a mail to the support address with its subject", holds([] {
              const std::string link = links::featureIdea(platform::distributionText());
              const std::string prefix =
                  "mailto:" + std::string(links::contactMail()) + "?subject=Quellora%20feature%20idea&body=";
              return link.starts_with(prefix);
          }));
}

void oldAlarmRecordCheck(const Check& check)
{
    check("an alarm saved before prayer time still reads, without it", holds([] {
              Alarm alarm;
              if (!decode(nlohmann::json::parse(oldAlarmRecord), alarm, "alarm"))
                  return false;
              // A missing value and a stored value below 1 both count as having no prayer time.
              return !alarm.prayerMinutes || *alarm.prayerMinutes < 1;
          }));
}

void prayerChecks(const Check& check)
{
    check("after prayer time the reminders grow softly for two minutes before the alarm comes back", holds([] {
              if (prayerReminders.front().at != Millis(0))
                  return false;
              // With the first reminder at 0 and steps of exactly 20 seconds, the limit below 120
              // leaves room for six at most: 0, 20, 40, 60, 80 and 100.
              for (std::size_t i = 1; i < prayerReminders.size(); ++i) {
                  const auto& before = prayerReminders[i - 1];
                  const auto& step = prayerReminders[i];
                  if (step.at - before.at != seconds(20) || !(step.volume > before.volume))
                      return false;
              }
              return prayerReminders.back().at < seconds(120) && prayerReminders.back().volume <= 1.0f;
          }));
    check("the prayer lines are many, short, unique and without long dashes", holds([] {
              const auto& lines = PrayerLines::all();
              const std::set<std::string_view> distinct(lines.begin(), lines.end());
              if (lines.size() != 120 || distinct.size() != 120)
                  return false;
              for (const std::string_view line : lines) {
                  if (characterCount(line) > 44 || line.find("\u2014") != std::string_view::npos
                      || line.find("\u2013") != std::string_view::npos)
                      return false;
              }
              return true;
          }));

    // Called inside each check rather than once here, so that a throw while picking lines is
    // caught by holds.
    const auto pickA = [] { return PrayerLines::lines(prayerDay, prayerDay, Calendar::current()); };
    check("a prayer shows three lines, the day's first, never the same twice, and each prayer its own", holds([&] {
              const auto a = pickA();
              const auto b = PrayerLines::lines(prayerDay, prayerDay + seconds(60), Calendar::current());
              // 259217 seconds is three days and 17 seconds, so both the date and the time of day
              // differ from the first prayer.
              const TimePoint later = prayerDay + seconds(259'217);
              const auto n = PrayerLines::lines(later, later, Calendar::current());
              if (a.size() != 3 || a[0] == a[1] || a[0] == a[2] || a[1] == a[2])
                  return false;
              return !b.empty() && b[0] == a[0] && b != a && !n.empty() && n[0] != a[0];
          }));
    check("each third of the prayer opens with its line, then only the light is left", holds([&] {
              const auto a = pickA();
              if (a.size() != 3)
                  return false;
              // A prayer of 300 seconds has thirds starting at 0, 100 and 200. The samples 20
              // seconds into each must show that third's line in full, while 0, 70 and 290 must
              // show nothing.
              const auto at = [&](double second) { return PrayerLines::line(second, 300, a); };
              return hidden(at(0)) && shows(at(20), a[0], 1) && hidden(at(70)) && shows(at(120), a[1], 1)
                     && shows(at(220), a[2], 1) && hidden(at(290));
          }));
    // Seconds left are expected to round up, so 299.2 reads 5:00, and a moment 5 seconds past the
    // end reads 0:00 rather than a negative time.
    check("prayer time shows the minutes and seconds left", holds([] {
              return PrayerTiming::left(afterEpoch(299.2), afterEpoch(0)) == "5:00"
                     && PrayerTiming::left(afterEpoch(61), afterEpoch(0)) == "1:01"
                     && PrayerTiming::left(afterEpoch(0), afterEpoch(5)) == "0:00";
          }));
}

} // namespace quellora::app::selftest
