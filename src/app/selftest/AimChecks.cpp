/*
 * Plays aim rounds without a screen and reports each rule of the mission as a named pass or fail.
 * The round checks build an AimRound from a fixed difficulty and seed, shoot at its targets or let
 * them expire, and compare the outcome with the tables in aimExamples or with a running count. One
 * long walk over five difficulties is played once and feeds three of the checks. aimChecks runs
 * everything in order and hands the results to the caller's Check.
 */
#include "app/selftest/GuardedOutcome.h"
#include "app/selftest/QuietSoundBank.h"
#include "app/selftest/SelfTestGroups.h"
#include "core/missions/AimExamples.h"
#include "core/missions/AimRound.h"
#include "core/model/MissionType.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace quellora::app::selftest {

namespace {

using Kind = AimRound::Shot::Kind;
using Point = AimRound::Point;

// A click outside the field.
constexpr Point outside{-50, -50};

bool levelsGrowHarder()
{
    // A level without a lifetime counts as 99, so it ranks as the most patient one. Going from no
    // limit to a limit passes; going back to no limit fails.
    const auto lifetime = [](const AimRound::Level& level) { return level.lifetime.value_or(99.0); };
    for (std::size_t i = 0; i < aimExamples::levels.size(); ++i) {
        const auto& example = aimExamples::levels[i];
        // The round's own level must equal the table's first, so the comparisons below, made on
        // table values, hold for the round too.
        if (AimRound::level(example.difficulty) != example.level)
            return false;
        if (i == 0)
            continue;
        const auto& easier = aimExamples::levels[i - 1].level;
        const auto& harder = example.level;
        // Goal and size must change strictly from level to level, while the lifetime may stay the
        // same.
        if (!(harder.goal > easier.goal && harder.diameter < easier.diameter && lifetime(harder) <= lifetime(easier)))
            return false;
    }
    return true;
}

bool togetherAndMissCostsRise()
{
    for (std::size_t i = 0; i < aimExamples::levels.size(); ++i) {
        const auto& example = aimExamples::levels[i];
        const auto level = AimRound::level(example.difficulty);
        if (level.together != example.level.together || level.missCost != example.level.missCost)
            return false;
        if (i == 0)
            continue;
        const auto& easier = aimExamples::levels[i - 1].level;
        if (level.together < easier.together || level.missCost < easier.missCost)
            return false;
    }
    return aimExamples::levels.front().level.together == 1 && aimExamples::levels.back().level.together > 1;
}

bool onlyTheTargetCounts()
{
    AimRound round(aimExamples::shotDifficulty, aimExamples::shotSeed);
    if (round.targets().empty())
        return false;
    // Read once, before the first shot: every offset in the table is measured from this opening
    // position, also after a hit.
    const Point centre = round.targets().front().point;
    int hits = 0;
    for (const auto& shot : aimExamples::shots) {
        const auto expected = shot.hits ? AimRound::Shot::hit(centre) : AimRound::Shot::miss(0);
        if (round.shoot({centre.x + shot.dx, centre.y + shot.dy}) != expected)
            return false;
        hits += shot.hits ? 1 : 0;
    }
    return round.hits() == hits && round.shots() == static_cast<int>(aimExamples::shots.size());
}

// Each flag starts true and is only ever cleared, so a single bad step anywhere in the walk stays
// visible at the end.
struct WalkFindings {
    bool inside = true;
    bool apart = true;
    bool counted = true;
};

void evaluate(const AimRound& round, WalkFindings& findings)
{
    const auto& level = round.level();
    const double r = level.diameter / 2;
    const auto& targets = round.targets();
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const Point p = targets[i].point;
        // A target that just touches the edge still counts as inside. With a diameter of 40, a
        // centre at x = 20 passes and one at 19 fails.
        if (p.x - r < 0 || p.x + r > round.field().width || p.y - r < 0 || p.y + r > round.field().height)
            findings.inside = false;
        for (std::size_t j = i + 1; j < targets.size(); ++j) {
            const Point q = targets[j].point;
            // Equal circles overlap when their centres are closer than one diameter; at exactly
            // one diameter they touch, which is allowed.
            if (std::hypot(p.x - q.x, p.y - q.y) < level.diameter)
                findings.apart = false;
        }
    }
    // The number that should show is what is left to hit, capped by the level. With a goal of 12
    // and 3 together, 5 hits want 3 targets, 10 hits want 2, 11 want 1, and 12 want none.
    const auto wanted = round.hits() < level.goal ? std::min(level.goal - round.hits(), level.together) : 0;
    if (targets.size() != static_cast<std::size_t>(wanted))
        findings.counted = false;
}

// Every difficulty played for 400 steps of two hits, a miss and two expiries,
// with the round's properties examined after every step that acted.
WalkFindings walkAllLevels()
{
    WalkFindings findings;
    for (int difficulty = 1; difficulty <= 5; ++difficulty) {
        // The seeds run 31, 62, up to 155, so each difficulty has a round of its own and a failure
        // repeats on the next run.
        AimRound round(difficulty, static_cast<std::uint64_t>(31 * difficulty));
        for (int step = 0; step < 400; ++step) {
            // A finished round skips its remaining steps, and so is examined for the last time
            // right after the hit that ended it.
            if (round.hits() >= round.level().goal)
                continue;
            // Where a miss costs nothing, each cycle of five wins two hits and the round ends
            // early. Where it costs two, the cycle wins nothing in the end, so a round with a goal
            // above two keeps going.
            switch (step % 5) {
            case 0:
            case 1:
                if (!round.targets().empty())
                    round.shoot(round.targets().front().point);
                break;
            case 2:
                round.shoot(outside);
                break;
            default:
                // Expires the last target while hits take the first, so both ends of the list get
                // replaced.
                if (!round.targets().empty())
                    round.expire(round.targets().back().id);
                break;
            }
            evaluate(round, findings);
        }
    }
    return findings;
}

bool endsOnceOnTheLastTarget()
{
    AimRound round(4, 3);
    int done = 0;
    // No shot here misses, so exactly as many clicks as the goal must end the round.
    for (int click = 0; click < round.level().goal; ++click) {
        if (round.targets().empty())
            return false;
        if (round.shoot(round.targets().front().point).kind == Kind::done)
            ++done;
    }
    // This extra shot must answer done again yet add no hit. It stays out of the counter, so done
    // == 1 speaks of the loop alone.
    const bool afterwards = round.shoot({10, 10}).kind == Kind::done;
    return done == 1 && afterwards && round.hits() == round.level().goal && round.targets().empty();
}

bool missesCostByLevel()
{
    for (const auto& example : aimExamples::misses) {
        AimRound round(example.difficulty, aimExamples::missSeed);
        for (int turn = 0; turn < aimExamples::missHitsFirst; ++turn) {
            if (round.targets().empty())
                return false;
            round.shoot(round.targets().front().point);
        }
        // The table gives what each miss really takes, so a capped cost is listed as capped. Three
        // hits followed by costs of 2 and 1 would leave 3 - 2 - 1 = 0.
        int hits = aimExamples::missHitsFirst;
        for (const int cost : example.costs) {
            if (round.shoot(outside) != AimRound::Shot::miss(cost))
                return false;
            hits -= cost;
        }
        if (round.hits() != hits)
            return false;
    }
    return true;
}

bool leftAloneMovesForFree()
{
    AimRound round(4, 9);
    if (round.targets().empty())
        return false;
    // One hit is won first, because with none there would be nothing to lose and a wrongly charged
    // expiry could go unnoticed.
    round.shoot(round.targets().front().point);
    if (round.targets().empty())
        return false;
    // A copy, so the old target can still be compared after expire has changed the round's list.
    const AimRound::Target left = round.targets().front();
    round.expire(left.id);
    const bool stillThere = std::any_of(round.targets().begin(), round.targets().end(),
                                        [&left](const AimRound::Target& target) { return target == left; });
    // Three targets must still show: the expired one is replaced, not merely taken away.
    return !stillThere && round.targets().size() == 3 && round.hits() == 1;
}

bool seedReplays()
{
    // Compares the opening targets of two separate rounds; later targets are not covered.
    return AimRound(4, 42).targets() == AimRound(4, 42).targets();
}

bool aimCanBePicked()
{
    return std::find(selectableMissionTypes.begin(), selectableMissionTypes.end(), MissionType::aim)
           != selectableMissionTypes.end();
}

bool hitNoteRises()
{
    QuietSoundBank sounds;
    sounds.reset();
    for (const double progress : {1.0 / 12, 6.0 / 12, 11.0 / 12})
        sounds.bank().hit(progress);
    // Worked out before the second reset, so it rests on what the three hits asked for.
    const bool rises =
        sounds.bank().asked() == std::vector<AppSound>{AppSound::right1, AppSound::right3, AppSound::right5};
    sounds.reset();
    return rises;
}

} // namespace

void aimChecks(const Check& check)
{
    check("each harder aim level has more targets, smaller ones, and less time for each",
          guardedOutcome(levelsGrowHarder));
    check("the easy levels show one target at a time, the harder ones several, and a miss costs more as it gets harder",
          guardedOutcome(togetherAndMissCostsRise));
    check("a click on the target counts, a click just beside it does not", guardedOutcome(onlyTheTargetCounts));

    // The findings start out true, so each check below also needs `walked`; otherwise a walk that
    // failed before recording anything would pass.
    WalkFindings walk;
    const bool walked = guardedOutcome([&walk] {
        walk = walkAllLevels();
        return true;
    });
    check("targets always appear whole inside the field", walked && walk.inside);
    check("two targets never overlap", walked && walk.apart);
    check("as many targets show as the level says, and the last ones come alone", walked && walk.counted);

    check("the aim mission ends on its last target, once, and nothing counts after",
          guardedOutcome(endsOnceOnTheLastTarget));
    check("a miss costs nothing on the gentlest level, one target on Easy, two on Brutal, and never more than was won",
          guardedOutcome(missesCostByLevel));
    check("a target left alone moves elsewhere and that costs nothing", guardedOutcome(leftAloneMovesForFree));
    check("the same seed gives the same round", guardedOutcome(seedReplays));
    check("can be picked for an alarm", guardedOutcome(aimCanBePicked));
    check("in the aim mission the note rises with how far along the round is", guardedOutcome(hitNoteRises));
}

} // namespace quellora::app::selftest
