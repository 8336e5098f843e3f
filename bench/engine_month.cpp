// A month of mornings on virtual time: 50 daily alarms, each snoozed once,
// some with prayer, awake or hardcore checks. Measures the engine's own work
// (the scheduler's passes, the ring timers), nothing else.
#include "support/EngineHarness.h"

#include <benchmark/benchmark.h>

namespace {

using namespace quellora;
using namespace quellora::testing;
using Phase = RingingSession::Phase;

// Gives at most one answer per call, chosen by the current phase; a phase that follows from it is
// met on a later pass of the loop below.
void answer(EngineHarness& h)
{
    // A shared pointer of its own, so the session outlives an action that ends it.
    const auto session = h.session();
    if (!session)
        return;
    // The first ring is snoozed; after a snooze, or on a recheck, the missions are solved instead.
    // An unfinished prayer is left to run on.
    switch (session->phase()) {
    case Phase::gentle:
    case Phase::ringing:
        if (session->snoozeCount() == 0 && !session->isRecheck())
            session->actions().snooze(*session);
        else
            h.solveAll();
        break;
    case Phase::prayer:
        if (session->prayerDone())
            session->actions().amen(*session);
        break;
    case Phase::celebration:
        session->actions().startDay(*session);
        break;
    case Phase::awakeCheck:
        session->actions().awakeConfirmed(*session);
        break;
    case Phase::hardcoreCheck:
        h.idleTime.touch();
        break;
    }
}

void BM_EngineMonth(benchmark::State& state)
{
    std::int64_t rings = 0;
    for (auto _ : state) {
        EngineHarness h(mondayAt(0, 0));
        for (int i = 0; i < 50; ++i) {
            // Twenty minutes apart from 5:00: i = 4 gives 6:20, i = 49 gives 21:20.
            Alarm& alarm = h.addAlarm(5 + i / 3, (i % 3) * 20);
            alarm.snoozeMinutes = 1;
            alarm.hardcoreCheck = i % 10 == 0;
            alarm.awakeCheck = i % 10 == 5;
            if (i % 7 == 0)
                alarm.prayerMinutes = 5;
            alarm.gentleWake = i % 4 == 0;
            alarm.gentleWakeLeadMinutes = 2;
        }
        h.controller().scheduler().start();
        // The LL matters: 2,592,000,000 ms would overflow a 32-bit int.
        const auto end = mondayAt(0, 0) + Millis(30LL * 24 * 3600 * 1000);
        std::shared_ptr<const RingingSession> last;
        while (h.time.now() < end) {
            // Capped at the end, so a later timer cannot carry the clock past the month.
            h.time.advanceTo(std::min(h.time.nextDue(), end));
            // Holding the last session keeps its address from being reused, which would hide a new
            // one.
            if (h.session() && h.session() != last) {
                ++rings;
                last = h.session();
            }
            answer(h);
            h.time.runPending();
        }
    }
    // Summed over all iterations, then divided by their number.
    state.counters["sessions"] = benchmark::Counter(static_cast<double>(rings), benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_EngineMonth)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
