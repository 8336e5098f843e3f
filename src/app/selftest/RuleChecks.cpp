/*
 * Runs the twelve rule-check steps in a fixed order and provides the coding that several of them
 * share. Values made by one step are passed on as arguments: the garden goes to the persistence
 * step, whose coding serves the Idle Guard round trip and, together with that step's result, the
 * saved-settings checks.
 */
#include "app/selftest/RuleChecks.h"

#include "app/selftest/RuleCheckSteps.h"
#include "core/json/JsonReader.h"
#include "core/time/Calendar.h"
#include "platform/sound/LazyAudioDecoder.h"
#include "platform/sound/PulseEffectSounds.h"
#include "platform/time/QtTime.h"

namespace quellora::app::selftest {

TimePoint currentTime()
{
    return platform::SystemClock().now();
}

std::string DocumentCoding::encode(const PersistedState& state) const
{
    return encodeStateDocument(state);
}

Result<PersistedState> DocumentCoding::decodeState(std::string_view text) const
{
    return decodeStateDocument(text);
}

std::string DocumentCoding::encode(const Settings& settings) const
{
    return json::dumpPretty(toJson(settings));
}

Result<Settings> DocumentCoding::decodeSettings(std::string_view text) const
{
    auto document = json::parse(text);
    // Broken JSON ends here with the parser's error; valid JSON with unfit fields ends at the
    // decode below with its own.
    if (!document)
        return Result<Settings>(document.error());
    Settings settings;
    if (auto status = decode(*document, settings, ""); !status)
        return Result<Settings>(status.error());
    return settings;
}

std::optional<PersistedState> DocumentCoding::roundTrip(const PersistedState& state) const
{
    return attempt([&]() -> std::optional<PersistedState> {
        // An error result and a thrown exception both come out as an empty optional, the latter
        // through attempt.
        auto decoded = decodeState(encode(state));
        if (!decoded)
            return std::nullopt;
        return std::move(decoded).value();
    });
}

void ruleChecks(const Check& check, const RuleCheckResources& resources)
{
    const Calendar run = Calendar::current();

    nextOccurrenceChecks(check, run);
    const Garden streakGarden = gardenChecks(check, run);
    const DocumentCoding coding = persistenceChecks(check, streakGarden);

    toneChecks(check);
    customSoundChecks(check, resources);

    launchCalendarChecks(check);

    idleGuardWindowChecks(check, run);
    const IdleGuardRoundTrip roundTrip = idleGuardRoundTrip(check, coding);
    idleGuardThresholdChecks(check);

    savedSettingsChecks(check, coding, roundTrip);
    wakeDayStreakChecks(check, run);
    earlyWakeChecks(check, run);
}

void ruleChecks(const Check& check)
{
    // The resources hold the decoder by reference, so it has to live until the call returns.
    platform::LazyAudioDecoder decoder;
    ruleChecks(check, RuleCheckResources{platform::installedEffectSoundsFolder(), decoder});
}

} // namespace quellora::app::selftest
