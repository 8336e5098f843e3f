/*
 * Drives the update checker against in-memory sites and tests what it announces, when it asks
 * again and which answers it turns down. Each step sets the site's answer, starts a check at a
 * chosen time and runs the main loop until the checker reports back or the step limit passes.
 * Steps that share a checker build on its earlier state and on the site's running request count,
 * so their order matters. The last check compares the configured feed address with the one the
 * program uses.
 */
#include "app/selftest/UpdateChecks.h"

#include "app/selftest/GuardedOutcome.h"
#include "app/selftest/MainLoopRun.h"
#include "app/selftest/SelfTestGroups.h"
#include "core/shell/AppLinks.h"
#include "core/update/UpdateChecker.h"
#include "core/update/UpdateFeed.h"

#include <QObject>
#include <QTimer>

#include <memory>
#include <optional>

#ifndef QUELLORA_WEB_HOST
#error "the build names the maker's web host"
#endif

namespace quellora::app::selftest {

namespace {

using update::UpdateChecker;

constexpr const char* feedAddress = "https://updates.quellora.test/version.json";
constexpr const char* download = "https://updates.quellora.test/download";
// This address and the next each differ from the accepted download in one respect, the host here
// and the scheme below, so a refusal can be tied to that difference.
constexpr const char* downloadElsewhere = "https://mirror.elsewhere.test/download";
constexpr const char* downloadPlain = "http://updates.quellora.test/download";
constexpr std::int64_t runningBuild = 3;

// 15 January 2027, 08:00 UTC.
const TimePoint fixedNow{std::chrono::seconds(1800000000)};

// The feed's answer as our release tool writes it, with the archive's
// checksum and signature.
std::string answer(const std::string& version, std::int64_t build, const std::string& url)
{
    // The values are joined in without JSON escaping, so callers must pass text that has no quotes
    // or backslashes.
    return R"({"version":")" + version + R"(","build":)" + std::to_string(build) + R"(,"url":")" + url
           + R"(","sha256":"9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08")"
           + R"(,"sig":"AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMDEyMzQ1Njc4OTo7PD0+Pw=="})";
}

// An update site in memory: it counts the requests and answers each one on
// the main loop with what it holds at that moment (nothing: unreachable).
class FakeSite final : public update::UpdateFeed {
public:
    explicit FakeSite(bool answers) : m_answers(answers) {}

    void fetch(Done done) override
    {
        // Counted before the early return, so a request that gets no answer still shows up in the
        // total.
        ++asked;
        if (!m_answers)
            return;
        // Answers still under way when the site goes are dropped with it.
        QTimer::singleShot(0, &m_context, [done = std::move(done), body = answer] { done(body); });
    }

    // Copied when a request arrives, so changing it later affects only later requests.
    std::optional<std::string> answer;
    int asked = 0;

private:
    bool m_answers;
    QObject m_context;
};

// The checker is given the site's plain address, so the site has to outlive it.
std::unique_ptr<UpdateChecker> checkerOver(FakeSite& site, const std::optional<std::string>& feed)
{
    return std::make_unique<UpdateChecker>(feed, runningBuild, &site);
}

} // namespace

UpdateCheckSetup standardUpdateCheckSetup()
{
    return UpdateCheckSetup{.ourFeed = "https://" QUELLORA_WEB_HOST "/version.json"};
}

void updateChecks(const Check& check, const UpdateCheckSetup& setup)
{
    // One check of the checker, run to its end on the main loop.
    const auto checkThrough = [&setup](UpdateChecker& checker, bool force, TimePoint at) {
        // The flag is shared with the callback because an answer may arrive after the wait has
        // timed out and this call has returned.
        auto finished = std::make_shared<bool>(false);
        checker.check(force, at, [finished] { *finished = true; });
        // False means the step limit passed without a report. With a site that never answers, each
        // step that asks it can use up the whole limit.
        return runMainLoopUntil([finished] { return *finished; }, setup.stepLimit);
    };
    const auto offers = [](const UpdateChecker& checker, const std::string& version) {
        return checker.available() && checker.available()->version == version;
    };

    FakeSite siteA(setup.siteAnswers);
    auto checker = checkerOver(siteA, feedAddress);
    siteA.answer = answer("1.1", 4, download);

    // Build 4 against the running build 3 makes this an update. The request it causes is the first
    // of the count that the next four checks continue.
    check("a newer build on the site is announced, with its version and its download", guardedOutcome([&] {
              return checkThrough(*checker, false, fixedNow) && offers(*checker, "1.1")
                     && checker->available()->url == download;
          }));
    check("the site is not asked again within a day", guardedOutcome([&] {
              return checkThrough(*checker, false, fixedNow + std::chrono::seconds(3600)) && siteA.asked == 1;
          }));
    check("the site is asked again the next day", guardedOutcome([&] {
              // 90000 seconds are 25 hours after the first check, just over a day, while the 3600
              // seconds above are one hour.
              return checkThrough(*checker, false, fixedNow + std::chrono::seconds(90000)) && siteA.asked == 2;
          }));
    check("asking by hand asks at once", guardedOutcome([&] {
              // Only 60 seconds after the last request, so without the force flag the daily limit
              // would apply.
              return checkThrough(*checker, true, fixedNow + std::chrono::seconds(90060)) && siteA.asked == 3;
          }));
    check("an unreachable site changes nothing: the announced update stays", guardedOutcome([&] {
              // With the answer empty the request still completes, but with no body. The offer of
              // 1.1 from the first check has to survive it.
              siteA.answer.reset();
              return checkThrough(*checker, true, fixedNow) && offers(*checker, "1.1") && siteA.asked == 4;
          }));

    FakeSite siteB(setup.siteAnswers);
    checker = checkerOver(siteB, feedAddress);
    check("the same build is no news, and the site has answered", guardedOutcome([&] {
              // Build 3 equals the running build, so nothing may be offered. hasAnswer tells this
              // apart from a site that could not be reached.
              siteB.answer = answer("1.0", 3, download);
              return checkThrough(*checker, false, fixedNow) && !checker->available() && checker->hasAnswer();
          }));
    check("a download on another site than ours is never offered", guardedOutcome([&] {
              // Build 99 is far above 3, so the age of the build cannot be the reason for the
              // refusal. Forcing the check gets past the daily limit.
              siteB.answer = answer("9.9", 99, downloadElsewhere);
              return checkThrough(*checker, true, fixedNow) && !checker->available();
          }));
    check("a download that is not https is never offered", guardedOutcome([&] {
              siteB.answer = answer("9.9", 99, downloadPlain);
              return checkThrough(*checker, true, fixedNow) && !checker->available();
          }));
    check("an answer that is not the expected file is ignored", guardedOutcome([&] {
              siteB.answer = "<html>not found</html>";
              return checkThrough(*checker, true, fixedNow) && !checker->available();
          }));

    FakeSite siteC(setup.siteAnswers);
    checker = checkerOver(siteC, std::nullopt);
    check("a copy with no site of its own never asks anyone", guardedOutcome([&] {
              // The site holds an acceptable update and the check is forced, so only the absent
              // feed address can keep the count at 0. The checker must still report that it is
              // done.
              siteC.answer = answer("9.9", 99, download);
              return checkThrough(*checker, true, fixedNow) && siteC.asked == 0 && !checker->available();
          }));
    // siteB and siteC are declared after the checker and would be destroyed before it at the end
    // of the scope, so it is released while its site still exists.
    checker.reset();

    check("the update check asks our own site", links::updateFeed() == setup.ourFeed);
}

void updateChecks(const Check& check)
{
    updateChecks(check, standardUpdateCheckSetup());
}

} // namespace quellora::app::selftest
